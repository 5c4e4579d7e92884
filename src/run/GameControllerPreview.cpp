/*
 * Plays out on the live board what selecting a card does during the turn, and takes it back on
 * deselection. CoUpdateTurnPreview expects the card to be in selectedCards already; it applies
 * burn, items, hits, energy cost and abilities in a fixed order while selectionJournal takes
 * notes. CoUpdateTurnPreviewAfterDeselect plays the notes back, or revokes the effects record by
 * record if there are none. After a selection, CoUpdateNextTurnPreview predicts damage and
 * statuses for the cards that could follow, using a hidden copy, and CoUpateTreasureHighlight sets
 * the glow of treasure cards.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "abilities/AbilityActionTable.h"
#include "abilities/AbilityRun.h"
#include "abilities/CardAbilityController.h"
#include "abilities/actions/ActionFamilies.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "data/TreasureEvent.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "platform/ObjectPool.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/TavernQuestController.h"
#include "shell/AudioManager.h"
#include "view/CardStatusIcon.h"
#include "view/CardUI.h"
#include "view/Floater.h"
#include "view/UIController.h"

namespace {

using Trigger = CardAbility::AbilityTrigger;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using Item = Equipment::EquipmentItem;
using DamageType = DamageRecievedThisTurn::DamageType;
using IconType = CardStatusIcon::CardStatusIconType;
using CardName = Card::CardName;

// Whether other is the target's half of the effect whose actor half is record: the same
// ability's effect on the same card in the same selection, on the same ability of the card (one
// growth writes a pair for each ability it grows). The halves may differ in what only one of
// them notes, as whether the target may take the effect back.
bool IsHalfOf(const AffectedCardData& other, const AffectedCardData& record) {
    return other.affectingCard.Get() == record.affectingCard.Get() &&
           other.targetCard.Get() == record.targetCard.Get() &&
           other.triggerType == record.triggerType && other.actionType == record.actionType &&
           other.abilityIndex == record.abilityIndex &&
           other.targetAbilityIndex == record.targetAbilityIndex &&
           other.selectionStep == record.selectionStep;
}

// The path particles of the preview's reactions take the colours the cards' texts give them.
platform::Color TagColor(std::string_view colorTag) {
    return AbilityRun::ColorOfTag(colorTag);
}

// The hidden copy of a candidate carries this id, so its registry entries can be told apart.
constexpr std::int32_t kPreviewCardID = 9999;
// Far off the board, where the hidden copy is never seen.
constexpr platform::Vector3 kPreviewCardPosition{5000, 0, 0};

// Compares pointers, so two cards of the same name stay distinct and the hidden copy is not
// mistaken for its candidate.
bool Contains(const std::vector<Card*>& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

bool HasFilter(const CardAbility& ability, Filter filter) {
    const auto& filters = ability.abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

// Looks at the action alone and ignores the trigger; callers that care about the trigger have to
// test it themselves.
bool HasAction(const Card& card, Action action) {
    if (!card.cardAbilities) {
        return false;
    }
    return std::any_of(
        card.cardAbilities->begin(), card.cardAbilities->end(),
        [action](const CardAbility& ability) { return ability.abilityActionType == action; });
}

// The pointer leads into the card's own ability list, so it must not be kept across a change to
// that list. Null means no such ability or no list.
const CardAbility* FirstAbilityWithAction(const Card& card, Action action) {
    if (!card.cardAbilities) {
        return nullptr;
    }
    for (const CardAbility& ability : *card.cardAbilities) {
        if (ability.abilityActionType == action) {
            return &ability;
        }
    }
    return nullptr;
}

// Tells whether the item is equipped. Whether it has already reacted is a separate question,
// answered by its entry in the registry.
bool Worn(Item item) {
    return EquipmentAbilityController::IsEquipped(item);
}

// A small shake of an anchor's local position that always comes back to where it started. The
// pose follows the frame count, so that it is the same on any frame, however many frames were
// skipped before it.
platform::Routine CoShake(float magnitude, float duration, platform::SceneObject* anchor) {
    if (!anchor) {
        co_return;
    }
    const platform::Vector3 rest = anchor->localPosition;
    const std::int64_t firstFrame = platform::Time::frameCount();
    const double end = platform::Time::time() + duration;
    while (!platform::Time::Reached(end)) {
        // The sign flips with each frame counted from the start. With magnitude 8 the anchor
        // stands at +8, -4 on even frames and at -8, +4 on odd ones.
        const float sign = (platform::Time::frameCount() - firstFrame) % 2 == 0 ? 1.0f : -1.0f;
        anchor->localPosition = {rest.x + sign * magnitude, rest.y - sign * magnitude * 0.5f,
                                 rest.z};
        co_await platform::NextAnimationFrame{end};
    }
    // The loop may end on a displaced frame, so the rest position is written back explicitly.
    anchor->localPosition = rest;
}

// Marks the selection step being previewed for as long as the preview runs (a stopped
// preview leaves it too).
class SelectionStepScope {
public:
    SelectionStepScope(GameController& controller, std::int32_t step) : game(controller) {
        game.selectionStepInProgress = step;
    }
    // Writes 0, which stands for no selection in progress, and not the earlier value; scopes of
    // this kind must therefore not be nested.
    ~SelectionStepScope() { game.selectionStepInProgress = 0; }
    SelectionStepScope(const SelectionStepScope&) = delete;
    SelectionStepScope& operator=(const SelectionStepScope&) = delete;

private:
    GameController& game;
};

// The order of this table fixes the layout of the list that TaskCountersOf makes and
// SetTaskCounters reads: these 22 counters take places 0 to 21. A counter missing here would keep
// its value when a saved list is put back.
constexpr std::array kTaskCounters{
    &EquipmentTaskController::amountOfMonstersWithBleedThisTurn,
    &EquipmentTaskController::amountOfMonstersDefeatedWithBleed,
    &EquipmentTaskController::amountOfHealthReplenishedByDefeatedMonstersWithBleed,
    &EquipmentTaskController::amountOfMonsterWithBleedOnTurnStart,
    &EquipmentTaskController::amountOfCardsBurned,
    &EquipmentTaskController::amountOfFireDamageFromBurn,
    &EquipmentTaskController::amountOfEnergyFromBurnedCards,
    &EquipmentTaskController::amountOfMonstersDefeatedByBurn,
    &EquipmentTaskController::amountOfMonstersSelectedWithFreezeThatDidNotDie,
    &EquipmentTaskController::amountOfEnergyReplenishedByGainingItFromFrozenMonsters,
    &EquipmentTaskController::amountOfMonsterDefeatedThatAreFrozen,
    &EquipmentTaskController::amountOfMonstersFrozenWithoutCards,
    &EquipmentTaskController::amountOfEnergyGainedThisTurn,
    &EquipmentTaskController::amountOfLightningDamageDealed,
    &EquipmentTaskController::amountOfEnemiesDiscardedWithShock,
    &EquipmentTaskController::amountOfDamageByHealing,
    &EquipmentTaskController::amountOfHealthLostThroughEnergyDrain,
    &EquipmentTaskController::amountOfEnergyGainedThroughAttacks,
    &EquipmentTaskController::amountOfSacrificesUsed,
    &EquipmentTaskController::amountOfCurses,
    &EquipmentTaskController::amountOfEnemiesWithCurseDefeated,
    &EquipmentTaskController::amountOfHealthRepenishedThroughAllies,
};
// These follow the task counters in the list, at places 22 to 24.
constexpr std::array kQuestCounters{
    &TavernQuestController::amountOfHealthLostFromEnergyInOneTurn,
    &TavernQuestController::amountOfHealthLostFromEnergy,
    &TavernQuestController::amountOfHealthHealed,
};

}  // namespace

// Reads the counters into one flat list. A missing controller gives zeros, not a shorter list, so
// the length stays 25 and SetTaskCounters accepts it.
std::vector<std::int32_t> GameController::TaskCountersOf() const {
    std::vector<std::int32_t> values;
    values.reserve(kTaskCounters.size() + kQuestCounters.size());
    for (auto counter : kTaskCounters) {
        values.push_back(equipmentTaskController ? equipmentTaskController->*counter : 0);
    }
    for (auto counter : kQuestCounters) {
        values.push_back(tavernQuestController ? tavernQuestController->*counter : 0);
    }
    return values;
}

// The reverse of TaskCountersOf. A list of another length is ignored as a whole, since its places
// could not be matched to the counters.
void GameController::SetTaskCounters(const std::vector<std::int32_t>& values) {
    if (values.size() != kTaskCounters.size() + kQuestCounters.size()) {
        return;
    }
    std::size_t n = 0;
    for (auto counter : kTaskCounters) {
        if (equipmentTaskController) {
            equipmentTaskController->*counter = values[n];
        }
        // Advanced even when the controller is missing; otherwise the quest counters would be read
        // from the wrong places.
        ++n;
    }
    for (auto counter : kQuestCounters) {
        if (tavernQuestController) {
            tavernQuestController->*counter = values[n];
        }
        ++n;
    }
}

// Applies the newly selected card's effects to the live cards step by step. The order is part of
// the result: a later step sees the health, statuses and records that the earlier ones left. A
// null card changes nothing.
platform::Routine GameController::CoUpdateTurnPreview(Card* lastSelectedCard) {
    Card* C = lastSelectedCard;
    if (!C) {
        co_return;
    }
    EquipmentAbilityController* registry = equipmentAbilityController;
    // Also true without a registry, which is why the calls below test the registry first.
    auto noEntryOf = [registry](Item item) {
        return !registry || !registry->HasActiveEquipmentEffect(item);
    };
    auto fire = [](Card* card, Trigger trigger, Card* triggeredBy) -> platform::Routine {
        if (card->cardAbilityController) {
            co_await card->cardAbilityController->CoTriggerAbility(trigger, triggeredBy, true,
                                                                   nullptr, 0);
        }
    };
    // Looks at the path when called and not when defined, so it answers for the path as it stands
    // at that step.
    auto isFirstOfPath = [this, C] { return !selectedCards.empty() && selectedCards.front() == C; };
    // With at most one card selected a new path begins, and notes of an earlier path must not be
    // played back into it.
    if (selectedCards.size() <= 1) {
        selectionJournal.Clear();
    }
    // Everything the preview changes from here on is taken back by playing these notes.
    selectionJournal.Open(*this, C);
    // Every record written from here to the end of this preview carries its step: the undo
    // rows pair the two halves of an effect by it.
    const std::int32_t step = ++lastSelectionStep;
    // Resets the step when the routine's frame goes, so an early end does not leave later records
    // marked with this selection.
    const SelectionStepScope stepScope(*this, step);

    // 1. The card's own previews go: it is now part of the path.
    if (C->cardUI) {
        if (C->cardUI->hasDamagePreview) {
            C->cardUI->ToggleDamagePreview(false, 0);
        }
        if (C->cardUI->hasStatusPreview) {
            C->cardUI->RemoveStatusPreview();
        }
    }

    // 2. A burning card burns the player, unless a fire stone takes the burn.
    if (C->hasBurn) {
        // The first stone takes the burn in the player's place. The second and third react as well
        // but do not clear this flag, so with those two alone the player is still burnt. The third
        // is asked for each burning card, with no test for an earlier entry.
        bool playerIsBurnt = true;
        if (registry && Worn(Item::FireStone1) && noEntryOf(Item::FireStone1)) {
            co_await registry->CoFireStone1(C);
            playerIsBurnt = false;
        }
        if (registry && Worn(Item::FireStone2) && noEntryOf(Item::FireStone2)) {
            co_await registry->CoFireStone2(C);
        }
        if (registry && Worn(Item::FireStone3)) {
            co_await registry->CoFireStone3(C);
        }
        if (playerIsBurnt) {
            if (equipmentTaskController) {
                // Counted at selection, so a deselection has to take it off again. The undo
                // without notes does this with the same fire stone condition.
                equipmentTaskController->amountOfFireDamageFromBurn += 1;
            }
            if (C->cardAbilityController && playerCard) {
                // The one point of fire damage is dealt through the selected card's own
                // controller, so it counts as that card's attack on the player and is taken back
                // along with its other attacks.
                co_await C->cardAbilityController->CoTriggerAttackOtherCard(
                    playerCard, 1, Trigger::OnSelect, false, DamageType::fire, false);
            }
        }
    }

    // 3. Item reactions, each seeing the board as the earlier ones left it.
    if (registry && Worn(Item::RageGem) && noEntryOf(Item::RageGem)) {
        // An item tested with noEntryOf stays quiet while it has an active entry, whichever card
        // set it off. The gloves below have no such test here and are asked at each selection.
        co_await registry->CoRageGem(C);
    }
    if (registry && Worn(Item::IronBoots) && noEntryOf(Item::IronBoots)) {
        co_await registry->CoIronBoots(C);
    }
    if (registry && Worn(Item::BlacksmithGloves)) {
        co_await registry->CoBlackSmithGloves(C);
    }
    // The path test asks for the first card, so the second and later cards of a path do not set
    // this item off.
    if (registry && Worn(Item::FrostMatrix1) && noEntryOf(Item::FrostMatrix1) && isFirstOfPath()) {
        co_await registry->CoFrostMatrix1(C);
    }
    if (registry && Worn(Item::FrostMatrix4) && C->isFrozen && noEntryOf(Item::FrostMatrix4) &&
        C->IsMonsterOrObstacle()) {
        co_await registry->CoFrostMatrix4(C);
    }
    if (registry && Worn(Item::Battery1) && noEntryOf(Item::Battery1) && C->isShocked) {
        co_await registry->CoBattery1(C);
    }

    // 4. Pre-selection, gated by an aura check.
    if (HasAction(*C, Action::AuraCheck)) {
        // Runs before the card's health is looked at for the hit reaction, so what the
        // pre-selection changes is already counted there.
        co_await fire(C, Trigger::PreSelect, nullptr);
    }

    // 5.
    const bool cardWasAlreadyDead = C->currentHealth() < 1;

    // 6. Earlier path cards whose selection abilities now reach the new card fire again; the
    // engine skips the targets they already affect.
    const std::vector<Card*> path = selectedCards;
    for (Card* P : path) {
        // Skipped are the new card itself, cards without a selection ability, shocked cards, and
        // cards that are used up unless they are permanent.
        if (P == C || !P->HasAbilityWithTrigger(Trigger::OnSelect) || P->isShocked ||
            !(P->isPermanent || P->CheckIfCardCurrentValueIsAboveZero())) {
            continue;
        }
        bool reachesC = false;
        for (const CardAbility& ability : *P->cardAbilities) {
            if (ability.abilityTrigger != Trigger::OnSelect) {
                continue;
            }
            // Asks the same target filter the engine uses, over the whole board. One ability that
            // reaches the new card is enough.
            if (P->cardAbilityController &&
                Contains(P->cardAbilityController->GetFilteredTargetCards(cards, ability,
                                                                          Trigger::OnSelect, false),
                         C)) {
                reachesC = true;
            }
        }
        if (reachesC) {
            // Fired once for the card, however many of its abilities reach the new one, because
            // the trigger runs them together.
            co_await fire(P, Trigger::OnSelect, nullptr);
        }
    }

    // 7. The hit reaction.
    if (C->GetDamageRecievedThisTurn(true) >= 1 && !C->isInvulnerable) {
        // cardWasAlreadyDead was read before the earlier path cards fired again. A card that their
        // hits bring down still reacts, while one that had no health left before them does not.
        if (!cardWasAlreadyDead && C->HasAbilityWithTrigger(Trigger::OnHit)) {
            // The card itself stands in as the attacker when its damage log is empty or the last
            // hitter is no longer on the board.
            Card* attacker = C;
            if (!C->damageRecievedThisTurn.empty()) {
                // The last log entry is the latest hit. It holds a card ID and not a pointer, so
                // the board has to be searched for it.
                const std::int32_t attackerID = C->damageRecievedThisTurn.back().cardID;
                for (Card* card : cards) {
                    if (card && card->cardID == attackerID) {
                        attacker = card;
                        break;
                    }
                }
            }
            co_await fire(C, Trigger::OnHit, attacker);
        }
        // Read again, because the hit reaction may have changed the damage. If nothing is left, no
        // slash, floater or shake is shown.
        const std::int32_t damage = C->GetDamageRecievedThisTurn(true);
        if (damage > 0) {
            const DamageType topType = C->GetTopDamageType();
            if (C->cardUI) {
                C->cardUI->UpdateUI();
            }
            if (GameAnchor) {
                // Started on the anchor and not awaited, so the preview goes on while the shake
                // runs.
                GameAnchor->StartRoutine(CoShake(8, 0.1f, GameAnchor));
            }
            CreateSlashParticle(C, C->position(), topType, true);
            CreateFloaterWithIcon(std::to_string(damage), Floater::FloaterTypeOf(topType), C);
            if (C->cardUI) {
                C->cardUI->StartRoutine(C->cardUI->CoShakeHeart());
            }
        }
    }

    // 8. A card that went down withdraws its aura.
    if (!C->CheckIfCardCurrentValueIsAboveZero() && C->HasAbilityWithTrigger(Trigger::Aura)) {
        // Comes after the hits, which may have brought the card down, and before the cost and its
        // own abilities, so that these no longer meet an aura that is gone.
        co_await C->CoRevokeAuraAbility(C);
    }

    // 9. The energy cost; what the player lacks is drained from the player's health.
    const std::int32_t cost = C->energy;
    // With cost 3 and 1 energy available, the shortfall is 2: the player takes 2 damage and the
    // energy log receives 1. With enough energy the whole cost is logged and health is untouched.
    // Cards costing 0 skip the step.
    if (cost > 0 && playerCard) {
        const std::int32_t available = playerCard->currentEnergy();
        std::int32_t paid = cost;
        if (available >= cost) {
            CreateFloaterWithIcon("-" + std::to_string(cost), Floater::FloaterType::energy,
                                  PlayerPortraitAnchor);
        } else {
            const std::int32_t shortfall = cost - available;
            if (C->cardAbilityController) {
                co_await C->cardAbilityController->CoTriggerAttackOtherCard(
                    playerCard, shortfall, Trigger::OnSelect, true, DamageType::physical, false);
            }
            // Reacts to the shortfall, so it is not asked when the energy covers the cost.
            if (registry && Worn(Item::CultistRobe2)) {
                co_await registry->CoCultistRobe2(C, shortfall);
            }
            paid = available;
        }
        // The entry carries the card's ID, so the payment can be traced back to the card that
        // caused it. With no energy available an entry of 0 is still written.
        playerCard->energyChangedThisTurn.emplace_back(paid, false, C->cardID);
        if (uiController) {
            uiController->UpdateUI();
        }
    }

    // 10. The card's own selection abilities.
    if (C->HasAbilityWithTrigger(Trigger::OnSelect) &&
        (C->isPermanent || C->CheckIfCardCurrentValueIsAboveZero())) {
        // Runs after the cost is settled, so abilities that look at the player's energy or health
        // find them as the payment left them.
        co_await fire(C, Trigger::OnSelect, nullptr);
    }

    // 11 to 14. The board's reactions; the list holds the path cards too, the new one included.
    const std::vector<Card*> board = cards;
    // Tested when a card's turn comes and not in advance: a card shocked by an earlier reaction
    // stays quiet.
    auto reacts = [](const Card* card, Trigger trigger) {
        return card && !card->isShocked && card->HasAbilityWithTrigger(trigger);
    };
    // The burn reactions get the selected card as their trigger card, and the three kinds below
    // pass null. The undo without notes depends on this: it finds burn records by their trigger
    // card, and the others by being the latest of their kind.
    if (C->hasBurn) {
        for (Card* B : board) {
            if (reacts(B, Trigger::OnSelectCardWithBurn)) {
                CreatePathParticle(C, B, TagColor("#ColorFireDamage"));
                co_await fire(B, Trigger::OnSelectCardWithBurn, C);
            }
        }
    }
    if (C->cardClass == Card::CardClass::Monster) {
        // The kinds run in a fixed order: monster, spell, then any card. The undo without notes
        // goes through these three from the last to the first.
        for (Card* B : board) {
            if (reacts(B, Trigger::OnSelectMonsterCard)) {
                if (NameContains(B->cardName, "ChargedGauntlet")) {
                    CreatePathParticle(C, B, TagColor("#ColorLightningDamage"));
                }
                co_await fire(B, Trigger::OnSelectMonsterCard, nullptr);
            }
        }
    }
    if (C->cardType == Card::CardType::Spell) {
        for (Card* B : board) {
            if (reacts(B, Trigger::OnSelectSpell)) {
                // The name tests stand side by side and do not exclude one another; they choose
                // particles and have no effect on the ability that fires below.
                if (NameContains(B->cardName, "FireWand")) {
                    CreatePathParticle(C, B, TagColor("#ColorFireDamage"));
                }
                if (NameContains(B->cardName, "Staff")) {
                    CreatePathParticle(C, B, TagColor("#ColorWhite"));
                }
                if (NameContains(B->cardName, "Apprentice")) {
                    CreatePathParticle(C, B, TagColor("#ColorPhysicalDamage"));
                }
                co_await fire(B, Trigger::OnSelectSpell, nullptr);
            }
        }
    }
    // Has no condition on the selected card, so it runs for each selection. A card with several of
    // these triggers can react once in each loop.
    for (Card* B : board) {
        if (reacts(B, Trigger::OnSelectCard)) {
            if (NameContains(B->cardName, "ChargedGauntlet")) {
                CreatePathParticle(C, B, TagColor("#ColorLightningDamage"));
            }
            co_await fire(B, Trigger::OnSelectCard, nullptr);
        }
    }

    // 15. The next cards' preview writes no records of this selection.
    selectionStepInProgress = 0;
    // Closed before the next cards' preview, whose work on the hidden copy is no part of this
    // selection and must not be played back with it.
    selectionJournal.Close();
    co_await CoUpdateNextTurnPreview();
    co_await CoUpateTreasureHighlight();
}

namespace {

// Takes back a selection that has no notes through the undo rows of its effects, from the
// records the card and the board hold.
platform::Routine CoRevokeSelectionWithoutNotes(GameController& game, Card* D) {
    // Takes the target's half of this very pair off the target's list; D's other records on
    // the target (its aura, its reactions to earlier selections) stay with their effects.
    auto dropTargetHalf = [](const std::shared_ptr<AffectedCardData>& record) {
        Card* target = record->targetCard.Get();
        if (!target) {
            return;
        }
        auto& targetList = target->affectedByCards;
        // Searched from the back, so that of several matching halves the latest goes. The two
        // lists may hold the same record or two separate halves; both cases match.
        auto pair = std::find_if(targetList.rbegin(), targetList.rend(), [&](const auto& other) {
            return other == record || IsHalfOf(*other, *record);
        });
        if (pair != targetList.rend()) {
            // Turns the reverse iterator into a forward one for the same element: in a list of
            // three, a match on the last gives position 2.
            targetList.erase(std::next(pair).base());
        }
    };
    // The record is taken by value, which keeps it alive while the undo runs, even if a list drops
    // it meanwhile. Without a card or controller to work through, nothing is undone.
    auto revoke = [](Card* through, std::shared_ptr<AffectedCardData> record) -> platform::Routine {
        if (through && through->cardAbilityController) {
            co_await through->cardAbilityController->CoRevokeAbility(std::move(record), false);
        }
    };
    auto reacts = [](const Card* card, Trigger trigger) {
        return card && !card->isShocked && card->HasAbilityWithTrigger(trigger);
    };
    // The reactions of B that D set off with this trigger are revoked; each target loses its
    // first matching record.
    auto revokeTriggeredBy = [&](Card* B, Trigger trigger) -> platform::Routine {
        // Collected before the first undo, because an undo may change the list being read.
        Card::AffectedCardList matching;
        for (const auto& record : B->affectedCards) {
            if (record->triggerType == trigger && record->cardThatTriggeredThisAbility.Get() == D) {
                matching.push_back(record);
            }
        }
        for (const auto& record : matching) {
            // An earlier undo in this loop may already have removed the record; undoing it twice
            // would take its effect off twice.
            if (!StillHolds(B->affectedCards, record)) {
                continue;
            }
            co_await revoke(B, record);
            if (Card* target = record->targetCard.Get()) {
                auto& list = target->affectedByCards;
                auto found = std::find_if(list.begin(), list.end(), [&](const auto& other) {
                    return other->triggerType == trigger &&
                           other->cardThatTriggeredThisAbility.Get() == D;
                });
                if (found != list.end()) {
                    list.erase(found);
                }
            }
        }
        std::erase_if(B->affectedCards, [&](const auto& record) {
            return std::find(matching.begin(), matching.end(), record) != matching.end();
        });
    };
    // B's latest record of the trigger is revoked; its target loses its latest such record.
    auto revokeLatestRecord = [&](Card* B, Trigger trigger) -> platform::Routine {
        // A reference to the live list. The loop leaves after the first match, so no index is used
        // again after the wait.
        auto& list = B->affectedCards;
        for (std::size_t n = list.size(); n-- > 0;) {
            if (list[n]->triggerType != trigger) {
                continue;
            }
            // A copy of the shared pointer, since the list entry may be gone by the time the undo
            // returns.
            const std::shared_ptr<AffectedCardData> record = list[n];
            co_await revoke(B, record);
            if (Card* target = record->targetCard.Get()) {
                auto& targetList = target->affectedByCards;
                for (std::size_t m = targetList.size(); m-- > 0;) {
                    if (targetList[m]->triggerType == trigger) {
                        targetList.erase(targetList.begin() + static_cast<std::ptrdiff_t>(m));
                        break;
                    }
                }
            }
            std::erase(B->affectedCards, record);
            break;
        }
    };
    // With triggeredBySelf set, records of this trigger stay if another card set them off; without
    // it they go regardless of which card did.
    auto dropOwnRecords = [D](Trigger trigger, bool triggeredBySelf) {
        std::erase_if(D->affectedCards, [&](const auto& record) {
            return record->triggerType == trigger &&
                   (!triggeredBySelf || record->cardThatTriggeredThisAbility.Get() == D);
        });
    };

    // 2 and 3. Reactions to the card's burn and block.
    const std::vector<Card*> board = game.cards;
    if (D->hasBurn) {
        // The burn that reached the player is counted at selection; a burn taken back must not
        // count, or selecting and deselecting one card would run the task up.
        const bool burnWasTaken =
            game.equipmentAbilityController &&
            game.equipmentAbilityController->CheckIfCardHasActiveEquipmentEffect(D,
                                                                                 Item::FireStone1);
        // The registry is asked at this point because step 6 below revokes the card's equipment
        // effects, after which the fire stone's part could no longer be told.
        if (game.equipmentTaskController && !burnWasTaken) {
            game.equipmentTaskController->amountOfFireDamageFromBurn -= 1;
        }
        for (Card* B : board) {
            if (reacts(B, Trigger::OnSelectCardWithBurn)) {
                co_await revokeTriggeredBy(B, Trigger::OnSelectCardWithBurn);
            }
        }
        dropOwnRecords(Trigger::OnSelectCardWithBurn, true);
    }
    // Block reactions are found by their trigger card in the same way as the burn reactions above.
    if (D->isBlocked) {
        for (Card* B : board) {
            if (reacts(B, Trigger::OnCardBlocked)) {
                co_await revokeTriggeredBy(B, Trigger::OnCardBlocked);
            }
        }
    }

    // Attack records are left out here because step 7 takes back the card's attacks together;
    // undoing them here too would count them twice. Records without an action have nothing to give
    // back.
    auto isSelectionRecord = [](const AffectedCardData& record, std::initializer_list<Trigger> of) {
        if (record.actionType == Action::None || record.actionType == Action::AttackOtherCard) {
            return false;
        }
        return std::find(of.begin(), of.end(), record.triggerType) != of.end();
    };

    // 4. The card's own selection effects, newest first: each undo gives back the card as it
    // was before its effect (two heals of one target, say, each put back the value before it).
    {
        Card::AffectedCardList marked;
        // Say a target went from 3 to 5 and then to 6. Newest first restores 5 and then 3; the
        // other way round would restore 3 and then leave it at 5.
        for (const std::shared_ptr<AffectedCardData>& record : NewestFirst(D->affectedCards)) {
            if (!StillHolds(D->affectedCards, record) ||
                !isSelectionRecord(
                    *record, {Trigger::OnSelect, Trigger::OnSelectCard, Trigger::PreSelect})) {
                continue;
            }
            co_await revoke(D, record);
            // Noted and erased from the card's list after the loop, so that the list is not
            // changed by this code between two undos.
            marked.push_back(record);
            // If another card attached the ability, the target loses the records that carry this
            // attacher. Otherwise just the half belonging to this record is dropped.
            if (Card* attacher = record->cardThatAttachedAbility.Get()) {
                if (Card* target = record->targetCard.Get()) {
                    std::erase_if(target->affectedByCards, [&](const auto& other) {
                        return other->cardThatAttachedAbility.Get() == attacher;
                    });
                }
            } else {
                dropTargetHalf(record);
            }
        }
        std::erase_if(D->affectedCards, [&](const auto& record) {
            return std::find(marked.begin(), marked.end(), record) != marked.end();
        });
    }

    // 5. Other cards' selection effects on the card, where the card may undo them, newest
    // first.
    {
        Card::AffectedCardList marked;
        // The mirror of step 4, reading what was done to the card. It takes no PreSelect records,
        // and it leaves those whose effect the target may not take back.
        for (const std::shared_ptr<AffectedCardData>& record : NewestFirst(D->affectedByCards)) {
            if (!StillHolds(D->affectedByCards, record) ||
                !isSelectionRecord(*record, {Trigger::OnSelectCard, Trigger::OnSelect}) ||
                !record->targetCardCanRevokeEffect) {
                continue;
            }
            Card* affecting = record->affectingCard.Get();
            co_await revoke(affecting, record);
            marked.push_back(record);
            if (affecting) {
                // The affecting card's list is matched by target and ability index, so its effects
                // on other cards and those of its other abilities stay.
                std::erase_if(affecting->affectedCards, [&](const auto& other) {
                    return other->targetCard.Get() == D &&
                           other->abilityIndex == record->abilityIndex;
                });
            }
        }
        std::erase_if(D->affectedByCards, [&](const auto& record) {
            return std::find(marked.begin(), marked.end(), record) != marked.end();
        });
    }

    // 6 and 7. Equipment reactions, then every attack the card made.
    co_await game.CoRevokeActiveEquipmentForCard(D, false);
    // Done after the effects are undone, so the attacks are given back last among the card's own
    // doings and before its life is tested for the aura below.
    if (!D->otherAttackedCards.empty() && D->cardAbilityController) {
        co_await D->cardAbilityController->CoRevokeAttackOtherCard(nullptr);
    }

    // 8. A living aura comes back.
    if (D->CheckIfCardCurrentValueIsAboveZero() && D->HasAbilityWithTrigger(Trigger::Aura) &&
        D->cardAbilityController) {
        // Selecting withdraws the aura of a card that went down. With hits and effects taken back
        // the card may be alive again, so its aura is triggered anew.
        co_await D->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true, nullptr,
                                                            0);
    }

    // 9 to 11. One reaction per reacting card, its latest, from the board's end: the
    // selection set them off kind by kind, each kind in board order.
    const std::vector<Card*> boardFromTheEnd(board.rbegin(), board.rend());
    // If cards 1 to 3 reacted in that order, 3 is undone first and 1 last, so each undo meets the
    // state its reaction left.
    for (Card* B : boardFromTheEnd) {
        if (reacts(B, Trigger::OnSelectCard)) {
            co_await revokeLatestRecord(B, Trigger::OnSelectCard);
        }
        dropOwnRecords(Trigger::OnSelectCard, false);
    }
    // Spell and monster reactions are undone under the same conditions on the card that set them
    // off at selection.
    if (D->cardType == Card::CardType::Spell) {
        for (Card* B : boardFromTheEnd) {
            if (reacts(B, Trigger::OnSelectSpell)) {
                co_await revokeLatestRecord(B, Trigger::OnSelectSpell);
            }
        }
        dropOwnRecords(Trigger::OnSelectSpell, false);
    }
    if (D->cardClass == Card::CardClass::Monster) {
        for (Card* B : boardFromTheEnd) {
            if (reacts(B, Trigger::OnSelectMonsterCard)) {
                co_await revokeLatestRecord(B, Trigger::OnSelectMonsterCard);
            }
        }
        dropOwnRecords(Trigger::OnSelectMonsterCard, false);
    }

    // 12.
    D->activatedAbilityIDs.clear();
}

}  // namespace

// Takes back what selecting this card did and redraws the counters and active items afterwards,
// once the values are settled. A null card is ignored.
platform::Routine GameController::CoUpdateTurnPreviewAfterDeselect(Card* deselectedCard) {
    Card* D = deselectedCard;
    if (!D) {
        co_return;
    }
    currentDeselectedCard = D;
    // Every selection in play leaves notes; a card selected without a preview has none and is
    // taken back by the undo rows of its effects.
    if (!selectionJournal.PlayBack(*this, D)) {
        co_await CoRevokeSelectionWithoutNotes(*this, D);
    }
    if (uiController) {
        uiController->UpdateUI();
    }
    if (playerEquipmentInventoryUIController) {
        playerEquipmentInventoryUIController->UpdateActiveItemsUI();
    }
}

namespace {

// While it lives, the candidate carries the statuses its hidden copy has reached, so that a
// later ability of the path that asks for a status (a strike on a bleeding card) finds what an
// earlier one of the same path gives it, as the turn will. Only the filters are asked in
// between; the candidate gets its own statuses back at once.
class StatusesOfTheCopy {
public:
    // The candidate's statuses are saved before the body overwrites them. The order of the list,
    // bleed, burn, freeze, shock, curse, is the one the destructor relies on.
    StatusesOfTheCopy(Card& candidate, const Card& copy)
        : card(candidate),
          saved{candidate.hasBleed, candidate.hasBurn, candidate.isFrozen, candidate.isShocked,
                candidate.hasCurse} {
        card.hasBleed = copy.hasBleed;
        card.hasBurn = copy.hasBurn;
        card.isFrozen = copy.isFrozen;
        card.isShocked = copy.isShocked;
        card.hasCurse = copy.hasCurse;
    }
    // Puts the five back by position; a new status has to be added here, in the constructor and to
    // the array's size.
    ~StatusesOfTheCopy() {
        card.hasBleed = saved[0];
        card.hasBurn = saved[1];
        card.isFrozen = saved[2];
        card.isShocked = saved[3];
        card.hasCurse = saved[4];
    }
    StatusesOfTheCopy(const StatusesOfTheCopy&) = delete;
    StatusesOfTheCopy& operator=(const StatusesOfTheCopy&) = delete;

private:
    Card& card;
    std::array<bool, 5> saved;
};

// Whether the ability, asked as the path's turn would ask it, reaches the candidate as its
// hidden copy stands now.
bool ReachesAsTheCopyStands(CardAbilityController& engine, const std::vector<Card*>& cards,
                            const CardAbility& ability, Card& candidate, const Card& copy) {
    // Stays alive until the return value has been worked out, so the filter sees the copy's
    // statuses and the candidate has its own back when the caller goes on. There is no wait in
    // between.
    const StatusesOfTheCopy statuses(candidate, copy);
    return Contains(engine.GetFilteredTargetCards(cards, ability, Trigger::OnSelect, false),
                    &candidate);
}

// Takes down both previews. The flags are tested first, so a card showing nothing is left
// untouched.
void ClearPreviews(Card& card) {
    if (!card.cardUI) {
        return;
    }
    if (card.cardUI->hasDamagePreview) {
        card.cardUI->ToggleDamagePreview(false, 0);
    }
    if (card.cardUI->hasStatusPreview) {
        card.cardUI->RemoveStatusPreview();
    }
}

// Sets the flag along with the icon; without it ClearPreviews would not know that there is an icon
// to take down.
void AddPreviewIcon(Card& card, IconType type) {
    if (card.cardUI) {
        card.cardUI->AddCardStatusIcon(type, true);
        card.cardUI->hasStatusPreview = true;
    }
}

// The same condition under which a path card fires its selection abilities in CoUpdateTurnPreview,
// so the prediction asks the cards that would act.
bool CanActOnSelection(const Card& card) {
    return card.HasAbilityWithTrigger(Trigger::OnSelect) && !card.isShocked &&
           (card.isPermanent || card.CheckIfCardCurrentValueIsAboveZero());
}

}  // namespace

// Finds the cards that could join the path, then plays the path's abilities for one candidate
// after another on a hidden copy. The real candidate shows the outcome as icons and a damage
// number; its health and damage log are not changed here.
platform::Routine GameController::CoUpdateNextTurnPreview() {
    // The candidates: the cards that could join the path next.
    std::vector<Card*> nextSelectableCards;
    // With an empty path there are no candidates, and the loop below clears the previews of the
    // whole board.
    if (!selectedCards.empty()) {
        const Card* last = selectedCards.back();
        const bool canLeap = interactionController && interactionController->canLeap;
        // A last card marked this way ends the path, so nothing can follow it, even when leaping
        // is allowed.
        if (!last->isLastSelectable) {
            for (Card* card : cards) {
                if (!card || Contains(selectedCards, card) || card->isEtheral) {
                    continue;
                }
                const bool adjacent =
                    interactionController &&
                    interactionController->CheckIfSelectedCardIsAdjacent(last, card);
                // When leaping, distance does not count; cards already on the path and ethereal
                // ones stay excluded by the test above.
                if (canLeap || adjacent) {
                    nextSelectableCards.push_back(card);
                }
            }
        }
    }
    for (Card* card : cards) {
        // Candidates keep their previews for now. Icons that no longer apply are removed further
        // down, and the damage number is set anew.
        if (card && !Contains(nextSelectableCards, card)) {
            ClearPreviews(*card);
        }
    }

    EquipmentAbilityController* registry = equipmentAbilityController;
    // Asks about one card, while anyEntry below asks whether the item has an entry for any card at
    // all. Items limited to one use along the path need the second.
    auto hasEntry = [registry](const Card* card, Item item) {
        return registry && registry->CheckIfCardHasActiveEquipmentEffect(card, item);
    };
    auto anyEntry = [registry](Item item) {
        return registry && registry->HasActiveEquipmentEffect(item);
    };
    // The hidden copy on which each candidate's damage is worked out: a bare card, never on
    // the board, made on first use under this controller and set up anew for every candidate.
    static platform::ObjectRef<Card> previewCopy;
    Card* previewCard = previewCopy.Get();
    // The copy is kept across calls. One that belongs to another controller is not used, and a new
    // one is made under this controller.
    if (previewCard && previewCard->parent() != this) {
        previewCard = nullptr;
    }
    // Created when there is a candidate and no copy yet, so the loop below, which runs for
    // candidates alone, can use the pointer without testing it.
    if (!previewCard && !nextSelectableCards.empty()) {
        previewCard = CreateChild<Card>();
        // Never seen: it does without a view, and so without redraws.
        platform::Destroy(previewCard->cardUI);
        // Cleared as well as destroyed, so that tests of cardUI on the copy find no view.
        previewCard->cardUI = nullptr;
        previewCard->SetActive(false);
        previewCard->SetPosition(kPreviewCardPosition);
        previewCopy = platform::ObjectRef<Card>(previewCard);
    }

    for (Card* K : nextSelectableCards) {
        // The candidate joins the path for the length of the prediction, so that filters asking
        // about path position or neighbours answer as if it had been selected. It must be taken
        // off again before the next candidate, or the path would grow.
        selectedCards.push_back(K);
        // Nothing of the last candidate may carry over: the set-up keeps the aura records.
        previewCard->affectedByCards.clear();
        previewCard->affectedCards.clear();
        // Taken from the candidate's current data; a candidate without data gives a blank copy.
        const CardData copy = K->currentCardData ? *K->currentCardData : CardData{};
        previewCard->currentCardData = copy;
        co_await previewCard->CoSetup(copy, true, false);
        previewCard->cardID = kPreviewCardID;
        previewCard->name = "Preview Card of " + K->name;
        previewCard->immunityTypes = K->immunityTypes;
        // The five flags gather what the path would do. They decide below which preview icons stay
        // and whether a damage number is shown.
        bool isDamageTarget = false;
        bool isFreezeTarget = false;
        bool isBleedTarget = false;
        bool isShockTarget = false;
        bool isCurseTarget = false;

        // The boots kick the card as it joins the path, before the path's abilities reach it,
        // so their strike goes on the copy first: the hits below then see the card's health,
        // bleed and whetstone entry as the boots leave them. It counts only where the path
        // itself damages the card.
        if (Worn(Item::IronBoots) && !anyEntry(Item::IronBoots) && K->IsMonsterOrObstacle() &&
            K->CheckIfCardValueIsAboveZero()) {
            // With both whetstones and the cap worn, an unbled monster of health 5 takes 1 for the
            // kick, 1 more because the first stone makes it bleed, and 3 because its health is
            // above 4: 5 in all.
            std::int32_t kick = 1;
            if (Worn(Item::Whetstone1) && !anyEntry(Item::Whetstone1) && !previewCard->hasBleed &&
                previewCard->cardClass == Card::CardClass::Monster) {
                previewCard->hasBleed = true;
            }
            if (Worn(Item::Whetstone2) && previewCard->hasBleed &&
                !hasEntry(previewCard, Item::Whetstone2) && registry) {
                // Entered for the copy, so a later hit of the same path finds the stone already
                // used on it. The entry is removed at the end of this candidate's turn.
                registry->RegisterActiveEquipmentEffect(previewCard, Item::Whetstone2);
                kick += 1;
            }
            if (Worn(Item::FocusCap) && previewCard->currentHealth() > 4) {
                kick += 3;
            }
            DamageRecievedThisTurn strike(kick, DamageType::physical);
            strike.wasStrikeAttack = true;
            // Goes into the log without setting isDamageTarget. If no path ability damages the
            // card, the number stays hidden.
            previewCard->damageRecievedThisTurn.push_back(strike);
        }

        const std::vector<Card*> path = selectedCards;
        // Path order matters: a card that bleeds or freezes the candidate changes what the filters
        // of the cards after it find. The candidate comes last, with its own abilities.
        for (Card* S : path) {
            if (!CanActOnSelection(*S)) {
                continue;
            }
            CardAbilityController* engine = S->cardAbilityController;
            const std::vector<CardAbility>& abilities = *S->cardAbilities;
            // The controller is tested in the loop condition, so a card without one passes with no
            // turn of the loop.
            for (std::size_t index = 0; engine && index < abilities.size(); ++index) {
                const CardAbility& A = abilities[index];
                const auto abilityIndex = static_cast<std::int32_t>(index);
                bool previewsDamage = false;
                if (ReachesAsTheCopyStands(*engine, cards, A, *K, *previewCard)) {
                    switch (A.abilityActionType) {
                        case Action::DealDamage:
                        case Action::DealRandomDamage:
                            isDamageTarget = true;
                            // The amount is worked out after the switch, by the same routine for
                            // fixed and random damage.
                            previewsDamage = true;
                            break;
                        case Action::ChangeValue:
                            // A negative change aimed at the card after counts as a drain: an
                            // amount of -2 is logged as 2 damage of type energyDrain. Changes
                            // aimed at the acting card itself are left out.
                            if (A.abilityActionAmount < 0 && !HasFilter(A, Filter::Specific_Self) &&
                                HasFilter(A, Filter::Specific_After)) {
                                isDamageTarget = true;
                                DamageRecievedThisTurn drain(std::abs(A.abilityActionAmount),
                                                             DamageType::energyDrain);
                                drain.cardID = S->cardID;
                                drain.abilityIndex = abilityIndex;
                                previewCard->damageRecievedThisTurn.push_back(drain);
                            }
                            break;
                        case Action::Bleed:
                            // A status the copy already has gives no new icon, and its flag stays
                            // unset. This also keeps a second bleed on the path from adding the
                            // curse of the whetstone again.
                            if (!previewCard->hasBleed) {
                                isBleedTarget = true;
                                previewCard->hasBleed = true;
                                AddPreviewIcon(*K, IconType::Bleed);
                                if (Worn(Item::Whetstone4) &&
                                    !hasEntry(previewCard, Item::Whetstone4) &&
                                    !previewCard->hasCurse) {
                                    isCurseTarget = true;
                                    previewCard->hasCurse = true;
                                    AddPreviewIcon(*K, IconType::Curse);
                                }
                            }
                            break;
                        case Action::Freeze:
                            // Marked on the copy as well as in the flag, because the filters of
                            // later abilities read the copy's status.
                            if (!previewCard->isFrozen) {
                                isFreezeTarget = true;
                                previewCard->isFrozen = true;
                                AddPreviewIcon(*K, IconType::Freeze);
                            }
                            break;
                        case Action::Burn:
                            // No icon of its own, but a later strike of the path that spares
                            // the burned must find the copy burned, as the turn will.
                            previewCard->hasBurn = true;
                            break;
                        case Action::Cursed:
                            if (!previewCard->hasCurse) {
                                isCurseTarget = true;
                                previewCard->hasCurse = true;
                                AddPreviewIcon(*K, IconType::Curse);
                                // The sigil's extra point of damage needs a living monster,
                                // obstacle or ally that was not cursed before and has no entry for
                                // this item. It makes the card a damage target even if nothing
                                // else on the path hits it.
                                const bool canBleed = K->IsMonsterOrObstacle() ||
                                                      K->cardClass == Card::CardClass::Ally;
                                if (Worn(Item::BoneSigil2) && !hasEntry(K, Item::BoneSigil2) &&
                                    canBleed && K->CheckIfCardValueIsAboveZero()) {
                                    isDamageTarget = true;
                                    previewCard->damageRecievedThisTurn.emplace_back(
                                        1, DamageType::physical);
                                }
                            }
                            break;
                        default:
                            break;
                    }
                }
                if (previewsDamage) {
                    // The damage number is read from the copy's log below. The routine is made
                    // before it is awaited: a callback built inside an awaited call is not kept
                    // alive reliably by the compiler.
                    auto flags = std::make_shared<std::array<bool, 3>>();
                    platform::Routine damage = engine->CoGetDamageAmount(
                        [flags](std::int32_t, bool bleed, bool shock, bool curse) {
                            *flags = {bleed, shock, curse};
                        },
                        previewCard, A, K);
                    // The flags are filled while this runs, so they must not be read before it has
                    // returned.
                    co_await damage;
                    // Joined with or, so that a status given by an earlier ability is not lost
                    // when a later one does not give it.
                    isBleedTarget = isBleedTarget || (*flags)[0];
                    isShockTarget = isShockTarget || (*flags)[1];
                    isCurseTarget = isCurseTarget || (*flags)[2];
                }
                // A freeze or burn given in passes: each pass asks the filter again, as the
                // turn does, so a later strike gated on the status sees what they leave.
                const bool freezesInPasses =
                    A.abilityActionType == Action::FreezeWithAmount && !previewCard->isFrozen;
                const bool burnsInPasses =
                    A.abilityActionType == Action::BurnWithAmount && !previewCard->hasBurn;
                // The two cases cannot both hold, since an ability has one action type. Other
                // abilities get 0 passes and skip the loop.
                const std::int32_t passes = freezesInPasses ? A.abilityActionAmount
                                            : burnsInPasses ? BurnPasses(A)
                                                            : 0;
                for (std::int32_t n = 0; n < passes; ++n) {
                    // A miss goes on to the next pass, which may reach the candidate. With three
                    // passes, a miss and then a hit set the status on the second and the third is
                    // not asked.
                    if (!ReachesAsTheCopyStands(*engine, cards, A, *K, *previewCard)) {
                        continue;
                    }
                    if (freezesInPasses) {
                        isFreezeTarget = true;
                        previewCard->isFrozen = true;
                        AddPreviewIcon(*K, IconType::Freeze);
                    } else {
                        previewCard->hasBurn = true;
                    }
                    // One hit is enough: the card is then frozen or burned, and more passes would
                    // change nothing in the preview.
                    break;
                }
                // Whether the copy is already shocked is asked once, before the passes; after a
                // hit the remaining passes ask the filter with the copy shocked.
                if (A.abilityActionType == Action::ShockWithAmount && !previewCard->isShocked) {
                    // Each shock may pick another target, so the filter is asked every time.
                    for (std::int32_t n = 0; n < A.abilityActionAmount; ++n) {
                        if (ReachesAsTheCopyStands(*engine, cards, A, *K, *previewCard)) {
                            isShockTarget = true;
                            previewCard->isShocked = true;
                            AddPreviewIcon(*K, IconType::Shock);
                        }
                    }
                }
            }
        }
        // Undoes the push at the top of the loop. From here on selectedCards holds the real path
        // again, which the attacker count below relies on.
        selectedCards.pop_back();

        // Preview icons of statuses the path no longer gives.
        if (K->cardUI) {
            // A copy of the list, because the removals started in the loop may change the view's
            // own list.
            const std::vector<CardStatusIcon*> icons = K->cardUI->cardStatusIcons;
            for (const CardStatusIcon* icon : icons) {
                if (!icon || !icon->isPreview) {
                    continue;
                }
                // Compares the icon's kind with its flag. Example: a freeze icon from an earlier
                // path goes when this path leaves isFreezeTarget unset. Real status icons are not
                // previews and were skipped above.
                const bool stale = (icon->type == IconType::Freeze && !isFreezeTarget) ||
                                   (icon->type == IconType::Bleed && !isBleedTarget) ||
                                   (icon->type == IconType::Shock && !isShockTarget) ||
                                   (icon->type == IconType::Curse && !isCurseTarget);
                if (stale) {
                    K->cardUI->StartRoutine(K->cardUI->CoRemoveCardStatusIcon(icon->type, true));
                }
            }
        }

        if (isDamageTarget) {
            // Looks for the card's own prevention outside auras; prevention by aura is handled
            // separately below through the records of other cards.
            const bool ownPrevention =
                K->cardAbilities &&
                std::any_of(K->cardAbilities->begin(), K->cardAbilities->end(),
                            [](const CardAbility& ability) {
                                return ability.abilityActionType == Action::PreventDamageAmount &&
                                       ability.abilityTrigger != Trigger::Aura;
                            });
            if (previewCard->cardAbilities && !K->isShocked && ownPrevention) {
                const CardAbility* prevent =
                    FirstAbilityWithAction(*K, Action::PreventDamageAmount);
                // The pointer cannot be null here, because ownPrevention has already found an
                // ability with this action.
                previewCard->damagePreventedThisTurn.emplace_back(
                    prevent->abilityActionAmount,
                    CardAbilityController::GetDamageTypeFromTargetFilter(*prevent));
            }
            const bool auraPrevention = std::any_of(
                K->affectedByCards.begin(), K->affectedByCards.end(), [](const auto& record) {
                    return record->triggerType == Trigger::Aura &&
                           record->actionType == Action::PreventDamageAmount;
                });
            if (!K->isShocked && auraPrevention) {
                // An assignment, so the candidate's list takes the place of the copy's and is not
                // added to it.
                previewCard->damagePreventedThisTurn = K->damagePreventedThisTurn;
            }
            const CardAbility* Q = FirstAbilityWithAction(*K, Action::PreventAttacksAmount);
            if (previewCard->cardAbilities && !K->isShocked && Q) {
                // The path's attackers, first seen first; the prevention holds only when it
                // covers every one of them.
                std::vector<std::int32_t> attackers;
                // Collects IDs without repeats and leaves out entries whose card is not on the
                // path, so two hits by one card count as one attacker.
                auto collect = [&](const std::vector<DamageRecievedThisTurn>& log) {
                    for (const DamageRecievedThisTurn& entry : log) {
                        const bool onPath = std::any_of(
                            selectedCards.begin(), selectedCards.end(),
                            [&](const Card* card) { return card->cardID == entry.cardID; });
                        if (onPath && std::find(attackers.begin(), attackers.end(), entry.cardID) ==
                                          attackers.end()) {
                            attackers.push_back(entry.cardID);
                        }
                    }
                };
                // Hits already taken count as well as predicted ones, since both use up the same
                // prevention.
                collect(K->damageRecievedThisTurn);
                collect(previewCard->damageRecievedThisTurn);
                // With an amount of 2 and attackers 7 and 9 the prevention holds and their entries
                // go. A third attacker makes 2 fall short of 3, and the damage of all three is
                // shown.
                if (Q->abilityActionAmount >= static_cast<std::int32_t>(attackers.size())) {
                    for (const Card* card : selectedCards) {
                        const bool dealsDamage = HasAction(*card, Action::DealDamage) ||
                                                 HasAction(*card, Action::DealRandomDamage);
                        const bool collected = std::find(attackers.begin(), attackers.end(),
                                                         card->cardID) != attackers.end();
                        // Entries of path cards that merely drain stay in the log, because those
                        // cards have no damage action.
                        if (dealsDamage && collected) {
                            std::erase_if(previewCard->damageRecievedThisTurn,
                                          [card](const DamageRecievedThisTurn& entry) {
                                              return entry.cardID == card->cardID;
                                          });
                        }
                    }
                }
            }
        }

        // A bleeding card that the path leaves on the board (frozen, held or a boss) is still
        // there at the turn's end, where its bleed takes one more: the stone counts it.
        const bool staysOnBoard =
            previewCard->isFrozen || K->cantDiscard || K->cardType == Card::CardType::Boss;
        // Asked of the copy after the hits are in its log: a card that the path would bring down
        // gets no extra bleed. With 2 damage predicted on a frozen, bleeding card of health 5,
        // this makes it 3.
        if (isDamageTarget && previewCard->hasBleed && !K->bleedDamageInflictedThisTurn &&
            staysOnBoard && previewCard->CheckIfCardCurrentValueIsAboveZero()) {
            previewCard->damageRecievedThisTurn.emplace_back(1, DamageType::physical);
        }

        const std::int32_t predicted = previewCard->GetDamageRecievedThisTurn(false);
        if (K->cardUI) {
            // A prediction of 0 shows no number, and neither does a card whose current value is
            // already used up.
            if (isDamageTarget && predicted > 0 && K->CheckIfCardCurrentValueIsAboveZero()) {
                K->cardUI->ToggleDamagePreview(true, predicted);
            } else {
                K->cardUI->ToggleDamagePreview(false, 0);
            }
        }
        if (registry) {
            // The same copy serves the next candidate. An entry left behind, such as the second
            // whetstone's, would make that candidate look as if the item had already been used on
            // it.
            registry->RemoveCardFromActiveEffects(previewCard);
        }
    }
    co_await platform::NextFrame{};
}

namespace {

using EventType = TreasureEvent::TreasureEventType;

// The direction from a path card to the card selected just before it; -1 when that card is
// no neighbour.
int StepDirection(const Card& card, const Card& previous) {
    // For a card at 2, 2 the previous card at 3, 2 gives 1, at 1, 2 gives 3, at 2, 3 gives 2 and
    // at 2, 1 gives 0. A diagonal or distant card matches none of them, which can happen after a
    // leap.
    if (previous.x == card.x + 1 && previous.y == card.y) {
        return 1;
    }
    if (previous.x == card.x - 1 && previous.y == card.y) {
        return 3;
    }
    if (previous.x == card.x && previous.y == card.y + 1) {
        return 2;
    }
    if (previous.x == card.x && previous.y == card.y - 1) {
        return 0;
    }
    return -1;
}

// The return after the switch covers a value outside the listed ones and gives the same card as
// the key event.
CardName TreasureCardOf(EventType type) {
    switch (type) {
        case EventType::KeyFragments:
            return CardName::KeyChest;
        case EventType::MapFragments:
            return CardName::Chest;
        case EventType::MechnicalLockChest:
            return CardName::MechanicalChest;
        case EventType::NumberLockChest:
            return CardName::CursedNumberChest;
        case EventType::SacrificeChest:
            return CardName::AncientAltar;
        case EventType::TreasureImp:
            return CardName::TreasureImp;
        case EventType::HiddenSymbolChest:
            return CardName::HiddenSymbolChest;
        case EventType::SoulChest:
            return CardName::SoulChest;
    }
    return CardName::KeyChest;
}

// Keeps the order of the given list, so applied to selectedCards it yields path order. Null
// entries are skipped.
std::vector<Card*> Named(const std::vector<Card*>& list, CardName cardName) {
    std::vector<Card*> found;
    for (Card* card : list) {
        if (card && card->cardName == cardName) {
            found.push_back(card);
        }
    }
    return found;
}

// Does not test for null; it is given lists made by Named, which holds none.
std::vector<Card*> Unshocked(const std::vector<Card*>& list) {
    std::vector<Card*> found;
    for (Card* card : list) {
        if (!card->isShocked) {
            found.push_back(card);
        }
    }
    return found;
}

// The -1 for a missing ability fits the callers: it is rejected as a lock index and cannot equal
// the number of selected cards.
std::int32_t FirstAmount(const Card& card, Action action) {
    const CardAbility* ability = FirstAbilityWithAction(card, action);
    return ability ? ability->abilityActionAmount : -1;
}

// The lock that the path turned springs open: full size, a burst, and a shake of its scale.
platform::Routine CoOpenMechanicalLock(platform::Sprite* lock) {
    lock->localScale = platform::Vector3::One();
    // Held through a reference that is asked again after the shake, since the burst may be gone by
    // then. Without a burst the lock still shakes.
    platform::ObjectRef<> burstRef;
    if (platform::SceneObject* burst =
            platform::ObjectPool::Get("Game").Spawn("ChestOpenParticle")) {
        burst->SetPosition(lock->position());
        burst->sortingOrder = lock->sortingOrder + 1;
        burstRef = platform::ObjectRef<>(burst);
    }
    constexpr float kShakeTime = 0.7f;
    constexpr float kStrength = 0.2f;
    const double start = platform::Time::time();
    const std::int64_t firstFrame = platform::Time::frameCount();
    const double end = start + kShakeTime;
    while (!platform::Time::Reached(end)) {
        const auto elapsed = static_cast<float>(platform::Time::time() - start);
        // Falls from 1 to 0 over the shake. Halfway, at 0.35 seconds, the offset is 0.1, so the
        // scale swings between 1.1 by 0.9 and 0.9 by 1.1.
        const float fade = 1.0f - elapsed / kShakeTime;
        const float sign = (platform::Time::frameCount() - firstFrame) % 2 == 0 ? 1.0f : -1.0f;
        const float offset = sign * kStrength * fade;
        lock->localScale = {1 + offset, 1 - offset, 1};
        co_await platform::NextAnimationFrame{end};
    }
    // The last frame may leave a stretched scale, so full size is set again at the end.
    lock->localScale = platform::Vector3::One();
    if (platform::SceneObject* burst = burstRef.Get()) {
        platform::ObjectPool::Get("Game").Despawn(burst);
    }
}

}  // namespace

// Compares the path with the rule of the tavern's treasure event and sets the glow of the cards
// involved. It changes the view and not the game state, and plays the sound when a glow is newly
// lit or a thief takes an open chest.
platform::Routine GameController::CoUpateTreasureHighlight() {
    bool newlyLit = false;
    // Notes a change from dark to lit, so a card that keeps its glow from the previous selection
    // does not bring the sound again.
    auto light = [&newlyLit](Card* card) {
        if (card && card->cardUI && !card->cardUI->treasureHighlight) {
            card->cardUI->ToggleTreasureHighlight(true);
            newlyLit = true;
        }
    };
    auto darken = [](Card* card) {
        if (card && card->cardUI && card->cardUI->treasureHighlight) {
            card->cardUI->ToggleTreasureHighlight(false);
        }
    };
    auto inPath = [this](const Card* card) { return Contains(selectedCards, card); };
    // Gives the path's length for a card that is not on it, so callers make sure of that first.
    auto pathIndex = [this](const Card* card) {
        return std::find(selectedCards.begin(), selectedCards.end(), card) - selectedCards.begin();
    };
    auto finish = [](bool withSound) -> platform::Routine {
        if (withSound) {
            AudioManager::Play(AudioManager::SoundEvent::TreasureActivated);
        }
        co_await platform::NextFrame{};
    };

    // The tutorial and taverns without a treasure event follow the key fragment rule.
    EventType type = EventType::KeyFragments;
    if (!isTutorial) {
        const Tavern* tavern = TavernQuestController::GetCurrentTavern();
        if (tavern && tavern->treasureEvent) {
            type = tavern->treasureEvent->treasureEventType;
        }
    }

    // A thief on the path takes a chest that is already open: no glow changes.
    if (!Named(selectedCards, CardName::Thief).empty()) {
        const std::vector<Card*> targets = Named(selectedCards, TreasureCardOf(type));
        // The chest has to be on the path, unlocked and free of shock. If one of these fails, the
        // ordinary rules below decide.
        if (!targets.empty() && targets.front()->isUnlocked && !targets.front()->isShocked) {
            co_await finish(true);
            co_return;
        }
    }

    if (type == EventType::KeyFragments) {
        const std::vector<Card*> fragments = Named(cards, CardName::KeyFragment);
        // With any other number on the board the fragments are left as they are. With two, both
        // have to be selected and unshocked, and they light or darken together.
        if (fragments.size() == 2) {
            if (Unshocked(Named(selectedCards, CardName::KeyFragment)).size() == 2) {
                light(fragments[0]);
                light(fragments[1]);
            } else {
                darken(fragments[0]);
                darken(fragments[1]);
            }
        }
        const std::vector<Card*> chests = Named(cards, CardName::KeyChest);
        const std::vector<Card*> keys = Named(cards, CardName::AssembledKey);
        if (!Unshocked(chests).empty() && !Unshocked(keys).empty()) {
            Card* chest = chests.front();
            Card* key = keys.front();
            // The key has to come earlier on the path: key at place 1 and chest at place 3 light
            // both, the reverse order darkens both.
            if (inPath(chest) && inPath(key) && pathIndex(key) < pathIndex(chest)) {
                light(chest);
                light(key);
            } else {
                darken(chest);
                darken(key);
            }
        }
        co_await finish(newlyLit);
        co_return;
    }

    if (type == EventType::MapFragments) {
        const std::vector<Card*> fragments = Named(cards, CardName::MapFragment);
        if (!fragments.empty()) {
            const std::vector<Card*> selected = Named(selectedCards, CardName::MapFragment);
            // The matches are gathered first and the glow set in a second loop, so a fragment's
            // state is decided once its whole ability list has been read.
            std::vector<bool> matches(selected.size(), false);
            for (std::size_t n = 0; n < selected.size(); ++n) {
                Card* fragment = selected[n];
                const auto index = static_cast<std::size_t>(pathIndex(fragment));
                // The first card of the path has no predecessor and so no direction. Its match
                // stays false, and skipping it here also keeps the index below from going under 0.
                if (index == 0) {
                    for (Card* other : selected) {
                        darken(other);
                    }
                    continue;
                }
                const int direction = StepDirection(*fragment, *selectedCards[index - 1]);
                if (fragment->cardAbilities && !fragment->isShocked) {
                    for (const CardAbility& ability : *fragment->cardAbilities) {
                        // The amount names the side the previous card must lie on: a fragment with
                        // 3 matches when the card selected before it lies at x - 1. One matching
                        // ability is enough.
                        if (ability.abilityActionType == Action::CheckSelectedDirectionForCombine &&
                            ability.abilityActionAmount == direction) {
                            matches[n] = true;
                        }
                    }
                }
            }
            for (std::size_t n = 0; n < selected.size(); ++n) {
                if (matches[n]) {
                    light(selected[n]);
                } else {
                    darken(selected[n]);
                }
            }
            // Fragments that left the path were not in the selected list above, so their glow is
            // taken away here.
            for (Card* fragment : fragments) {
                if (!inPath(fragment)) {
                    darken(fragment);
                }
            }
        }
        const std::vector<Card*> chests = Named(cards, CardName::Chest);
        if (!Unshocked(chests).empty()) {
            if (inPath(chests.front())) {
                light(chests.front());
            } else {
                darken(chests.front());
            }
        }
        co_await finish(newlyLit);
        co_return;
    }

    if (type == EventType::TreasureImp || type == EventType::SoulChest) {
        // These two events have no glow rule, so no glow changes and no sound plays.
        co_await finish(false);
        co_return;
    }

    // The single-chest events share one guard.
    const CardName chestName = TreasureCardOf(type);
    const std::vector<Card*> chests = Named(cards, chestName);
    // After this guard the list holds at least one chest, so front can be used. If the chests are
    // all shocked but none is selected, the routine goes on and may darken the first.
    if (Unshocked(chests).empty() && (chests.empty() || !Named(selectedCards, chestName).empty())) {
        co_await finish(false);
        co_return;
    }
    Card* chest = chests.front();
    const bool isLast = !selectedCards.empty() && selectedCards.back() == chest;
    bool opens = false;
    int direction = -1;
    // This chest may stand anywhere on the path, while the lock and number chests must be the last
    // card and the altar the first.
    if (type == EventType::HiddenSymbolChest) {
        opens = inPath(chest) && CardAbilityController::GetHiddenSymbol(
                                     FirstAmount(*chest, Action::CheckSymbolForUnlock));
    } else if (type == EventType::MechnicalLockChest) {
        const std::int32_t lockIndex = FirstAmount(*chest, Action::CheckSelectedDirectionForUnlock);
        const auto& locks = chest->unlockDirectionsForMechanicalChest;
        // A chest on its own has no previous card to take a direction from, and the index must
        // fall inside the lock list. Example: with index 1 and a stored direction of 3 there, the
        // previous card must lie at x - 1.
        if (isLast && selectedCards.size() > 1 && lockIndex >= 0 &&
            static_cast<std::size_t>(lockIndex) < locks.size()) {
            direction = StepDirection(*chest, *selectedCards[selectedCards.size() - 2]);
            opens = direction == locks[static_cast<std::size_t>(lockIndex)];
        }
    } else if (type == EventType::NumberLockChest) {
        // The count includes the chest itself: an amount of 4 opens when the chest is the fourth
        // card selected.
        opens = isLast && static_cast<std::int32_t>(selectedCards.size()) ==
                              FirstAmount(*chest, Action::CheckSelectedCardsAmountForUnlock);
    } else if (type == EventType::SacrificeChest) {
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        bool holdsOwnCard = false;
        if (progress && progress->currentPlayerDeck) {
            for (const Card* card : selectedCards) {
                for (const auto& own : progress->currentPlayerDeck->cards) {
                    // Compared by name, so a path card counts if the player's deck holds a card of
                    // the same name.
                    holdsOwnCard = holdsOwnCard || own.card.cardName == card->cardName;
                }
            }
        }
        opens = !selectedCards.empty() && selectedCards.front() == chest && holdsOwnCard;
    }
    if (!opens) {
        darken(chest);
        co_await finish(false);
        co_return;
    }
    // Asked before the chest is lit below, because afterwards the answer would be no.
    const bool isNewlyLit = chest->cardUI && !chest->cardUI->treasureHighlight;
    // The direction serves as the index of the lock to animate, so -1 must not get through. A
    // chest that already glows does not repeat the animation.
    if (isNewlyLit && type == EventType::MechnicalLockChest && direction >= 0) {
        if (platform::Sprite* lock = chest->cardUI->mLocks[static_cast<std::size_t>(direction)]) {
            chest->cardUI->StartRoutine(CoOpenMechanicalLock(lock));
        }
    }
    light(chest);
    co_await finish(newlyLit);
}
