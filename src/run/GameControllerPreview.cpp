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

// One ability of one card, as an undo finds it.
struct AbilityAt {
    const Card* card = nullptr;
    std::int32_t index = -1;
    bool operator==(const AbilityAt&) const = default;
};

// The ability whose amount, as it is at undo time, the record's undo takes off its target:
// a raise of damage gives back the raising ability's amount, not what it added.
std::optional<AbilityAt> AmountItsUndoReads(const AffectedCardData& record) {
    if (record.actionType == Action::IncreaseDamageAmount) {
        return AbilityAt{record.affectingCard.Get(), record.abilityIndex};
    }
    return std::nullopt;
}

// The ability whose amount the record's effect moved by what it noted.
std::optional<AbilityAt> AmountItMoved(const AffectedCardData& record) {
    const AbilityActionTable::Row& row = AbilityActionTable::Get().Find(record.actionType);
    if (row.family != AbilityActionTable::Family::Modifiers ||
        record.actionType == Action::MultiplyAbilityActionAmount ||
        record.actionType == Action::ChangeAbilitySelectionToAll ||
        record.actionType == Action::RemoveAbilitySpecificFilter ||
        !record.targetFiltersBefore.empty() || record.abilityAmountChange == 0) {
        return std::nullopt;
    }
    return AbilityAt{record.targetCard.Get(), record.targetAbilityIndex};
}

// Whether taking back one record before the other changes what an undo finds: one of them
// reads an ability's amount that the other moved.
bool MeetOnAnAmount(const AffectedCardData& one, const AffectedCardData& other) {
    const auto readsMoved = [](const AffectedCardData& reader, const AffectedCardData& mover) {
        const auto read = AmountItsUndoReads(reader);
        const auto moved = AmountItMoved(mover);
        return read && moved && read->card && *read == *moved;
    };
    return readsMoved(one, other) || readsMoved(other, one);
}

// The path particles of the preview's reactions take the colours the cards' texts give them.
platform::Color TagColor(std::string_view colorTag) {
    return AbilityRun::ColorOfTag(colorTag);
}

// The hidden copy of a candidate carries this id, so its registry entries can be told apart.
constexpr std::int32_t kPreviewCardID = 9999;
// Far off the board, where the hidden copy is never seen.
constexpr platform::Vector3 kPreviewCardPosition{5000, 0, 0};

bool Contains(const std::vector<Card*>& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

bool HasFilter(const CardAbility& ability, Filter filter) {
    const auto& filters = ability.abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

bool HasAction(const Card& card, Action action) {
    if (!card.cardAbilities) {
        return false;
    }
    return std::any_of(
        card.cardAbilities->begin(), card.cardAbilities->end(),
        [action](const CardAbility& ability) { return ability.abilityActionType == action; });
}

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

bool Worn(Item item) {
    return EquipmentAbilityController::IsEquipped(item);
}

// Every record on the board cards and the player's card, both lists.
std::vector<std::shared_ptr<AffectedCardData>> AllRecords(const std::vector<Card*>& cards,
                                                          const Card* player) {
    std::vector<std::shared_ptr<AffectedCardData>> records;
    auto add = [&records](const Card* card) {
        if (!card) {
            return;
        }
        records.insert(records.end(), card->affectedCards.begin(), card->affectedCards.end());
        records.insert(records.end(), card->affectedByCards.begin(), card->affectedByCards.end());
    };
    for (const Card* card : cards) {
        add(card);
    }
    add(player);
    return records;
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
        const float sign = (platform::Time::frameCount() - firstFrame) % 2 == 0 ? 1.0f : -1.0f;
        anchor->localPosition = {rest.x + sign * magnitude, rest.y - sign * magnitude * 0.5f,
                                 rest.z};
        co_await platform::NextAnimationFrame{end};
    }
    anchor->localPosition = rest;
}

// Marks the selection step being previewed for as long as the preview runs (a stopped
// preview leaves it too).
// Names the selection step a deselection takes back, for as long as it runs.
class StepTakenBackScope {
public:
    StepTakenBackScope(GameController& controller, std::int32_t step)
        : game(controller), previous(controller.selectionStepBeingTakenBack) {
        game.selectionStepBeingTakenBack = step;
    }
    ~StepTakenBackScope() { game.selectionStepBeingTakenBack = previous; }
    StepTakenBackScope(const StepTakenBackScope&) = delete;
    StepTakenBackScope& operator=(const StepTakenBackScope&) = delete;

private:
    GameController& game;
    std::int32_t previous = 0;
};

class SelectionStepScope {
public:
    SelectionStepScope(GameController& controller, std::int32_t step) : game(controller) {
        game.selectionStepInProgress = step;
    }
    ~SelectionStepScope() { game.selectionStepInProgress = 0; }
    SelectionStepScope(const SelectionStepScope&) = delete;
    SelectionStepScope& operator=(const SelectionStepScope&) = delete;

private:
    GameController& game;
};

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
constexpr std::array kQuestCounters{
    &TavernQuestController::amountOfHealthLostFromEnergyInOneTurn,
    &TavernQuestController::amountOfHealthLostFromEnergy,
    &TavernQuestController::amountOfHealthHealed,
};

}  // namespace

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

void GameController::SetTaskCounters(const std::vector<std::int32_t>& values) {
    if (values.size() != kTaskCounters.size() + kQuestCounters.size()) {
        return;
    }
    std::size_t n = 0;
    for (auto counter : kTaskCounters) {
        if (equipmentTaskController) {
            equipmentTaskController->*counter = values[n];
        }
        ++n;
    }
    for (auto counter : kQuestCounters) {
        if (tavernQuestController) {
            tavernQuestController->*counter = values[n];
        }
        ++n;
    }
}

platform::Routine GameController::CoUpdateTurnPreview(Card* lastSelectedCard) {
    Card* C = lastSelectedCard;
    if (!C) {
        co_return;
    }
    EquipmentAbilityController* registry = equipmentAbilityController;
    auto noEntryOf = [registry](Item item) {
        return !registry || !registry->HasActiveEquipmentEffect(item);
    };
    auto fire = [](Card* card, Trigger trigger, Card* triggeredBy) -> platform::Routine {
        if (card->cardAbilityController) {
            co_await card->cardAbilityController->CoTriggerAbility(trigger, triggeredBy, true,
                                                                   nullptr, 0);
        }
    };
    auto isFirstOfPath = [this, C] { return !selectedCards.empty() && selectedCards.front() == C; };
    if (selectedCards.size() <= 1) {
        selectionReactions.clear();
        selectionFootprints.clear();
        stepActivations.clear();
        auraWithdrawals.Clear();
    }
    // Every record written from here to the end of this preview carries its step.
    const std::int32_t step = ++lastSelectionStep;
    const SelectionStepScope stepScope(*this, step);
    const std::vector<std::int32_t> activatedBefore = C->activatedAbilityIDs;
    const bool wasActivatedBefore = C->wasActivated;
    const std::vector<std::int32_t> countersBefore = TaskCountersOf();
    std::vector<std::pair<platform::ObjectRef<Card>, bool>> marksBefore;
    for (Card* card : cards) {
        marksBefore.emplace_back(card, card->wasActivated);
    }
    if (playerCard) {
        marksBefore.emplace_back(playerCard, playerCard->wasActivated);
    }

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
                equipmentTaskController->amountOfFireDamageFromBurn += 1;
            }
            if (C->cardAbilityController && playerCard) {
                co_await C->cardAbilityController->CoTriggerAttackOtherCard(
                    playerCard, 1, Trigger::OnSelect, false, DamageType::fire, false);
            }
        }
    }

    // 3. Item reactions, each seeing the board as the earlier ones left it.
    if (registry && Worn(Item::RageGem) && noEntryOf(Item::RageGem)) {
        co_await registry->CoRageGem(C);
    }
    if (registry && Worn(Item::IronBoots) && noEntryOf(Item::IronBoots)) {
        co_await registry->CoIronBoots(C);
    }
    if (registry && Worn(Item::BlacksmithGloves)) {
        co_await registry->CoBlackSmithGloves(C);
    }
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
        co_await fire(C, Trigger::PreSelect, nullptr);
    }

    // 5.
    const bool cardWasAlreadyDead = C->currentHealth() < 1;

    // 6. Earlier path cards whose selection abilities now reach the new card fire again; the
    // engine skips the targets they already affect.
    const std::vector<Card*> path = selectedCards;
    for (Card* P : path) {
        if (P == C || !P->HasAbilityWithTrigger(Trigger::OnSelect) || P->isShocked ||
            !(P->isPermanent || P->CheckIfCardCurrentValueIsAboveZero())) {
            continue;
        }
        bool reachesC = false;
        for (const CardAbility& ability : *P->cardAbilities) {
            if (ability.abilityTrigger != Trigger::OnSelect) {
                continue;
            }
            if (P->cardAbilityController &&
                Contains(P->cardAbilityController->GetFilteredTargetCards(cards, ability,
                                                                          Trigger::OnSelect, false),
                         C)) {
                reachesC = true;
            }
        }
        if (reachesC) {
            co_await fire(P, Trigger::OnSelect, nullptr);
        }
    }

    // 7. The hit reaction.
    if (C->GetDamageRecievedThisTurn(true) >= 1 && !C->isInvulnerable) {
        if (!cardWasAlreadyDead && C->HasAbilityWithTrigger(Trigger::OnHit)) {
            Card* attacker = C;
            if (!C->damageRecievedThisTurn.empty()) {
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
        const std::int32_t damage = C->GetDamageRecievedThisTurn(true);
        if (damage > 0) {
            const DamageType topType = C->GetTopDamageType();
            if (C->cardUI) {
                C->cardUI->UpdateUI();
            }
            if (GameAnchor) {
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
        co_await C->CoRevokeAuraAbility(C);
    }

    // 9. The energy cost; what the player lacks is drained from the player's health.
    const std::int32_t cost = C->energy;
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
            if (registry && Worn(Item::CultistRobe2)) {
                co_await registry->CoCultistRobe2(C, shortfall);
            }
            paid = available;
        }
        playerCard->energyChangedThisTurn.emplace_back(paid, false, C->cardID);
        if (uiController) {
            uiController->UpdateUI();
        }
    }

    // 10. The card's own selection abilities.
    if (C->HasAbilityWithTrigger(Trigger::OnSelect) &&
        (C->isPermanent || C->CheckIfCardCurrentValueIsAboveZero())) {
        co_await fire(C, Trigger::OnSelect, nullptr);
    }

    // 11 to 14. The board's reactions; the list holds the path cards too, the new one included.
    // Each reaction's records are noted, so that a deselection can take all of them back.
    auto react = [this, C, &fire](Card* B, Trigger trigger,
                                  Card* triggeredBy) -> platform::Routine {
        const Card::AffectedCardList before = B->affectedCards;
        co_await fire(B, trigger, triggeredBy);
        selectionReactions.push_back({C, B, trigger, nullptr});
        for (const auto& record : B->affectedCards) {
            if (record->triggerType == trigger &&
                std::find(before.begin(), before.end(), record) == before.end()) {
                selectionReactions.push_back({C, B, trigger, record});
            }
        }
    };
    const std::vector<Card*> board = cards;
    auto reacts = [](const Card* card, Trigger trigger) {
        return card && !card->isShocked && card->HasAbilityWithTrigger(trigger);
    };
    if (C->hasBurn) {
        for (Card* B : board) {
            if (reacts(B, Trigger::OnSelectCardWithBurn)) {
                CreatePathParticle(C, B, TagColor("#ColorFireDamage"));
                co_await fire(B, Trigger::OnSelectCardWithBurn, C);
            }
        }
    }
    if (C->cardClass == Card::CardClass::Monster) {
        for (Card* B : board) {
            if (reacts(B, Trigger::OnSelectMonsterCard)) {
                if (NameContains(B->cardName, "ChargedGauntlet")) {
                    CreatePathParticle(C, B, TagColor("#ColorLightningDamage"));
                }
                co_await react(B, Trigger::OnSelectMonsterCard, nullptr);
            }
        }
    }
    if (C->cardType == Card::CardType::Spell) {
        for (Card* B : board) {
            if (reacts(B, Trigger::OnSelectSpell)) {
                if (NameContains(B->cardName, "FireWand")) {
                    CreatePathParticle(C, B, TagColor("#ColorFireDamage"));
                }
                if (NameContains(B->cardName, "Staff")) {
                    CreatePathParticle(C, B, TagColor("#ColorWhite"));
                }
                if (NameContains(B->cardName, "Apprentice")) {
                    CreatePathParticle(C, B, TagColor("#ColorPhysicalDamage"));
                }
                co_await react(B, Trigger::OnSelectSpell, nullptr);
            }
        }
    }
    for (Card* B : board) {
        if (reacts(B, Trigger::OnSelectCard)) {
            if (NameContains(B->cardName, "ChargedGauntlet")) {
                CreatePathParticle(C, B, TagColor("#ColorLightningDamage"));
            }
            co_await react(B, Trigger::OnSelectCard, nullptr);
        }
    }

    // What this selection added, so that its deselection takes back exactly that.
    SelectionFootprint& footprint = selectionFootprints.emplace_back();
    footprint.selectedCard = platform::ObjectRef<Card>(C);
    footprint.step = step;
    footprint.activatedAbilityIDsBefore = activatedBefore;
    footprint.wasActivatedBefore = wasActivatedBefore;
    footprint.activationMarksBefore = std::move(marksBefore);
    const std::vector<std::int32_t> countersAfter = TaskCountersOf();
    for (std::size_t n = 0; n < countersAfter.size(); ++n) {
        footprint.taskCounterMoves.push_back(countersAfter[n] - countersBefore[n]);
    }
    for (const auto& record : AllRecords(cards, playerCard)) {
        if (record->selectionStep == step) {
            footprint.records.push_back(record);
        }
    }

    // 15. The next cards' preview writes no records of this selection.
    selectionStepInProgress = 0;
    co_await CoUpdateNextTurnPreview();
    co_await CoUpateTreasureHighlight();
}

platform::Routine GameController::CoUpdateTurnPreviewAfterDeselect(Card* deselectedCard) {
    Card* D = deselectedCard;
    if (!D) {
        co_return;
    }
    currentDeselectedCard = D;
    // The records D's selection made. The steps below take back only those: a record an
    // earlier selection made belongs to the board as it was before D joined the path. Without
    // a note (a resumed run) every record a step names is taken as D's.
    bool hasFootprint = false;
    std::int32_t madeStep = 0;
    std::vector<std::shared_ptr<AffectedCardData>> madeRecords;
    std::vector<std::int32_t> activatedBefore;
    bool wasActivatedBefore = false;
    std::vector<std::int32_t> counterMoves;
    std::vector<std::pair<platform::ObjectRef<Card>, bool>> marksBefore;
    for (auto it = selectionFootprints.rbegin(); it != selectionFootprints.rend(); ++it) {
        if (it->selectedCard.Get() == D) {
            hasFootprint = true;
            madeStep = it->step;
            madeRecords = it->records;
            activatedBefore = it->activatedAbilityIDsBefore;
            wasActivatedBefore = it->wasActivatedBefore;
            counterMoves = it->taskCounterMoves;
            marksBefore = it->activationMarksBefore;
            break;
        }
    }
    const std::vector<std::int32_t> countersAtStart = TaskCountersOf();
    // With the selection's notes, its attacks alone are taken back, what its auras'
    // withdrawals took is put back from the journal at the end, and no aura fires meanwhile.
    const StepTakenBackScope takenBack(*this, hasFootprint ? madeStep : 0);
    auto madeByD = [&](const std::shared_ptr<AffectedCardData>& record) {
        return !hasFootprint || record->selectionStep == madeStep;
    };
    // Takes the target's half of this very pair off the target's list; D's other records on
    // the target (its aura, its reactions to earlier selections) stay with their effects.
    auto dropTargetHalf = [&](const std::shared_ptr<AffectedCardData>& record) {
        Card* target = record->targetCard.Get();
        if (!target) {
            return;
        }
        auto& targetList = target->affectedByCards;
        auto pair = std::find_if(targetList.rbegin(), targetList.rend(), [&](const auto& other) {
            return other == record || (madeByD(other) && IsHalfOf(*other, *record));
        });
        if (pair != targetList.rend()) {
            targetList.erase(std::next(pair).base());
        }
    };
    // What the selection made, newest first.
    Card::AffectedCardList setOff;
    Card::AffectedCardList reactionRecords;
    if (hasFootprint) {
        setOff = madeRecords;
        std::stable_sort(setOff.begin(), setOff.end(),
                         [](const auto& a, const auto& b) { return a->madeOrder > b->madeOrder; });
        for (const SelectionReaction& reaction : selectionReactions) {
            if (reaction.selectedCard.Get() == D && reaction.record) {
                reactionRecords.push_back(reaction.record);
            }
        }
    }
    // One record of the selection taken back with both its halves, unless it is gone already
    // or its target may not undo it.
    std::function<platform::Routine(std::shared_ptr<AffectedCardData>)> takeBackOne;
    // What was taken back so far: a step takes its records out of the lists only once its walk
    // is over.
    Card::AffectedCardList revokedSoFar;
    // An undo that reads an ability's amount as it is now gives back the board only when the
    // amount is what it was when the effect was made: before a record goes, what the
    // selection made after it that moved the amount it reads, or that read the amount it
    // moved, goes first, newest first. The steps below keep their order otherwise.
    std::function<platform::Routine(Card*, std::shared_ptr<AffectedCardData>)> revoke =
        [&](Card* through, std::shared_ptr<AffectedCardData> record) -> platform::Routine {
        if (record) {
            revokedSoFar.push_back(record);
        }
        if (hasFootprint && record && madeByD(record)) {
            for (const std::shared_ptr<AffectedCardData>& later : setOff) {
                if (later->madeOrder <= record->madeOrder) {
                    break;
                }
                if (MeetOnAnAmount(*record, *later)) {
                    co_await takeBackOne(later);
                }
            }
        }
        if (through && through->cardAbilityController) {
            co_await through->cardAbilityController->CoRevokeAbility(std::move(record), false);
        }
    };
    takeBackOne = [&](std::shared_ptr<AffectedCardData> record) -> platform::Routine {
        Card* owner = record->affectingCard.Get();
        if (!owner || record->actionType == Action::None ||
            record->actionType == Action::AttackOtherCard ||
            (!record->targetCardCanRevokeEffect && owner != D) ||
            !StillHolds(owner->affectedCards, record) || StillHolds(revokedSoFar, record)) {
            co_return;
        }
        co_await revoke(owner, record);
        dropTargetHalf(record);
        std::erase(owner->affectedCards, record);
    };
    auto reacts = [](const Card* card, Trigger trigger) {
        return card && !card->isShocked && card->HasAbilityWithTrigger(trigger);
    };
    // A card that reacted to D's selection gives its reaction back even when its shock has
    // changed since (an item passed a shock on and has given it back).
    auto reacted = [&](const Card* B, Trigger trigger) {
        if (reacts(B, trigger)) {
            return true;
        }
        return B && hasFootprint &&
               std::any_of(madeRecords.begin(), madeRecords.end(), [&](const auto& record) {
                   return record->affectingCard.Get() == B && record->triggerType == trigger;
               });
    };
    // The reactions of B that D set off with this trigger are revoked; each target loses its
    // first matching record.
    auto revokeTriggeredBy = [&](Card* B, Trigger trigger) -> platform::Routine {
        Card::AffectedCardList matching;
        for (const auto& record : B->affectedCards) {
            if (record->triggerType == trigger && record->cardThatTriggeredThisAbility.Get() == D &&
                madeByD(record)) {
                matching.push_back(record);
            }
        }
        for (const auto& record : matching) {
            if (!StillHolds(B->affectedCards, record)) {
                continue;
            }
            co_await revoke(B, record);
            if (Card* target = record->targetCard.Get()) {
                auto& list = target->affectedByCards;
                auto found = std::find_if(list.begin(), list.end(), [&](const auto& other) {
                    return other->triggerType == trigger &&
                           other->cardThatTriggeredThisAbility.Get() == D && madeByD(other);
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
        auto& list = B->affectedCards;
        for (std::size_t n = list.size(); n-- > 0;) {
            if (list[n]->triggerType != trigger) {
                continue;
            }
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
    // What the selection set off that no step takes back by its own rules: an earlier path
    // card that came back above zero fired its selection abilities again, at every target it
    // reaches and not just at D, or D's own hit reaction, or a card that checks its auras
    // answered a hit. Those records go newest first; effects the target may not undo stay, as
    // in step 5. With after set, only those made after that record go: a reaction is taken
    // back only once what was set off after it is gone (a hit's answer raised the damage that
    // a multiplier made before it, say, so the raise goes before the division).
    auto takeBackSetOff = [&](std::uint64_t after) -> platform::Routine {
        const Card::AffectedCardList records = setOff;
        for (const std::shared_ptr<AffectedCardData>& record : records) {
            if (record->madeOrder <= after) {
                break;
            }
            Card* owner = record->affectingCard.Get();
            if (!owner || record->actionType == Action::None ||
                record->actionType == Action::AttackOtherCard ||
                !record->targetCardCanRevokeEffect) {
                continue;
            }
            if (after != 0 && StillHolds(reactionRecords, record)) {
                continue;
            }
            if (!StillHolds(owner->affectedCards, record)) {
                continue;
            }
            co_await revoke(owner, record);
            dropTargetHalf(record);
            std::erase(owner->affectedCards, record);
        }
    };
    // B's whole reaction to D's selection, newest record first. A reaction made before its
    // records were noted (a resumed run) gives back B's latest record of the trigger.
    // When D's selection was noted and B is not among its reactions, B did not react (it was
    // shocked then, say, and its shock has been given back since): its latest record is a
    // reaction to an earlier card of the path and stays.
    auto revokeLatestReaction = [&](Card* B, Trigger trigger) -> platform::Routine {
        bool noted = false;
        Card::AffectedCardList records;
        for (const SelectionReaction& reaction : selectionReactions) {
            if (reaction.selectedCard.Get() != D || reaction.reactingCard.Get() != B ||
                reaction.trigger != trigger) {
                continue;
            }
            noted = true;
            const auto& list = B->affectedCards;
            if (reaction.record &&
                std::find(list.begin(), list.end(), reaction.record) != list.end()) {
                records.push_back(reaction.record);
            }
        }
        if (!noted) {
            if (!hasFootprint) {
                co_await revokeLatestRecord(B, trigger);
            }
            co_return;
        }
        for (auto record = records.rbegin(); record != records.rend(); ++record) {
            if (!StillHolds(B->affectedCards, *record)) {
                continue;
            }
            co_await takeBackSetOff((*record)->madeOrder);
            co_await revoke(B, *record);
            if (Card* target = (*record)->targetCard.Get()) {
                auto& targetList = target->affectedByCards;
                auto same = std::find(targetList.begin(), targetList.end(), *record);
                if (same == targetList.end()) {
                    for (auto other = targetList.rbegin(); other != targetList.rend(); ++other) {
                        if ((*other)->triggerType == trigger &&
                            (*other)->affectingCard.Get() == B &&
                            (*other)->abilityIndex == (*record)->abilityIndex) {
                            same = std::next(other).base();
                            break;
                        }
                    }
                }
                if (same != targetList.end()) {
                    targetList.erase(same);
                }
            }
            std::erase(B->affectedCards, *record);
        }
    };
    auto dropOwnRecords = [D, &madeByD](Trigger trigger, bool triggeredBySelf) {
        std::erase_if(D->affectedCards, [&](const auto& record) {
            return record->triggerType == trigger && madeByD(record) &&
                   (!triggeredBySelf || record->cardThatTriggeredThisAbility.Get() == D);
        });
    };

    // 2 and 3. Reactions to the card's burn and block.
    const std::vector<Card*> board = cards;
    if (D->hasBurn) {
        // The burn that reached the player is counted at selection; a burn taken back must not
        // count, or selecting and deselecting one card would run the task up. With the
        // selection's notes the counters come back from them at the end instead.
        const bool burnWasTaken =
            equipmentAbilityController &&
            equipmentAbilityController->CheckIfCardHasActiveEquipmentEffect(D, Item::FireStone1);
        if (equipmentTaskController && !burnWasTaken && !hasFootprint) {
            equipmentTaskController->amountOfFireDamageFromBurn -= 1;
        }
        for (Card* B : board) {
            if (reacted(B, Trigger::OnSelectCardWithBurn)) {
                co_await revokeTriggeredBy(B, Trigger::OnSelectCardWithBurn);
            }
        }
        dropOwnRecords(Trigger::OnSelectCardWithBurn, true);
    }
    if (D->isBlocked) {
        for (Card* B : board) {
            if (reacted(B, Trigger::OnCardBlocked)) {
                co_await revokeTriggeredBy(B, Trigger::OnCardBlocked);
            }
        }
    }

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
        for (const std::shared_ptr<AffectedCardData>& record : NewestFirst(D->affectedCards)) {
            if (!StillHolds(D->affectedCards, record) ||
                !isSelectionRecord(
                    *record, {Trigger::OnSelect, Trigger::OnSelectCard, Trigger::PreSelect}) ||
                !madeByD(record)) {
                continue;
            }
            co_await revoke(D, record);
            marked.push_back(record);
            if (Card* attacher = record->cardThatAttachedAbility.Get()) {
                if (Card* target = record->targetCard.Get()) {
                    std::erase_if(target->affectedByCards, [&](const auto& other) {
                        return other->cardThatAttachedAbility.Get() == attacher && madeByD(other);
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
        for (const std::shared_ptr<AffectedCardData>& record : NewestFirst(D->affectedByCards)) {
            if (!StillHolds(D->affectedByCards, record) ||
                !isSelectionRecord(*record, {Trigger::OnSelectCard, Trigger::OnSelect}) ||
                !record->targetCardCanRevokeEffect || !madeByD(record)) {
                continue;
            }
            Card* affecting = record->affectingCard.Get();
            co_await revoke(affecting, record);
            marked.push_back(record);
            if (affecting) {
                std::erase_if(affecting->affectedCards, [&](const auto& other) {
                    return other->targetCard.Get() == D &&
                           other->abilityIndex == record->abilityIndex && madeByD(other);
                });
            }
        }
        std::erase_if(D->affectedByCards, [&](const auto& record) {
            return std::find(marked.begin(), marked.end(), record) != marked.end();
        });
    }

    // 6 and 7. Equipment reactions, then every attack the card made.
    co_await CoRevokeActiveEquipmentForCard(D, false, hasFootprint ? madeStep : 0);
    if (!D->otherAttackedCards.empty() && D->cardAbilityController) {
        co_await D->cardAbilityController->CoRevokeAttackOtherCard(nullptr);
    }

    // 8. A living aura comes back.
    if (D->CheckIfCardCurrentValueIsAboveZero() && D->HasAbilityWithTrigger(Trigger::Aura) &&
        D->cardAbilityController) {
        co_await D->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true, nullptr,
                                                            0);
    }

    // 9 to 11. One reaction per reacting card, its latest: cards leave the path newest first.
    // The reactions go back newest first as well: the selection set them off kind by kind
    // (monster, spell, any card), each kind in board order, so they are taken back the other
    // way round, from the board's end. An undo that puts back what its effect found (the
    // filter lists of a card's abilities) gives back the board only in that order.
    const std::vector<Card*> boardFromTheEnd(board.rbegin(), board.rend());
    for (Card* B : boardFromTheEnd) {
        if (reacted(B, Trigger::OnSelectCard)) {
            co_await revokeLatestReaction(B, Trigger::OnSelectCard);
        }
        dropOwnRecords(Trigger::OnSelectCard, false);
    }
    if (D->cardType == Card::CardType::Spell) {
        for (Card* B : boardFromTheEnd) {
            if (reacted(B, Trigger::OnSelectSpell)) {
                co_await revokeLatestReaction(B, Trigger::OnSelectSpell);
            }
        }
        dropOwnRecords(Trigger::OnSelectSpell, false);
    }
    if (D->cardClass == Card::CardClass::Monster) {
        for (Card* B : boardFromTheEnd) {
            if (reacted(B, Trigger::OnSelectMonsterCard)) {
                co_await revokeLatestReaction(B, Trigger::OnSelectMonsterCard);
            }
        }
        dropOwnRecords(Trigger::OnSelectMonsterCard, false);
    }

    // What the selection set off that no step above takes back.
    co_await takeBackSetOff(0);

    if (hasFootprint) {
        auraWithdrawals.Restore(madeStep);
        // The counters come back by what the selection moved them: the undos above lower some
        // of them by their own rules (an attack of a burning card on the player, say, counts
        // once more than its selection did), and the notes know what was moved.
        std::vector<std::int32_t> counters = countersAtStart;
        for (std::size_t n = 0; n < counters.size() && n < counterMoves.size(); ++n) {
            counters[n] -= counterMoves[n];
        }
        SetTaskCounters(counters);
    }

    // 12.
    std::erase_if(selectionReactions, [D](const SelectionReaction& reaction) {
        return reaction.selectedCard.Get() == D || !reaction.selectedCard.Get();
    });
    std::erase_if(selectionFootprints, [D](const SelectionFootprint& footprint) {
        return footprint.selectedCard.Get() == D || !footprint.selectedCard.Get();
    });
    // The activations D had before it joined the path come back; those of its selection go,
    // on the other cards too where no record stood for them.
    if (hasFootprint) {
        for (const StepActivation& activation : stepActivations) {
            Card* card = activation.card.Get();
            if (activation.step != madeStep || !card || card == D) {
                continue;
            }
            auto& ids = card->activatedAbilityIDs;
            const auto found = std::find(ids.rbegin(), ids.rend(), activation.abilityIndex);
            if (found != ids.rend()) {
                ids.erase(std::next(found).base());
            }
            if (ids.empty()) {
                card->wasActivated = false;
            }
        }
        std::erase_if(stepActivations, [madeStep](const StepActivation& activation) {
            return activation.step == madeStep;
        });
        for (const auto& [ref, mark] : marksBefore) {
            if (Card* card = ref.Get(); card && card != D) {
                card->wasActivated = mark || !card->activatedAbilityIDs.empty();
            }
        }
        D->activatedAbilityIDs = activatedBefore;
        D->wasActivated = wasActivatedBefore || !activatedBefore.empty();
    } else {
        D->activatedAbilityIDs.clear();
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
    const StatusesOfTheCopy statuses(candidate, copy);
    return Contains(engine.GetFilteredTargetCards(cards, ability, Trigger::OnSelect, false),
                    &candidate);
}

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

void AddPreviewIcon(Card& card, IconType type) {
    if (card.cardUI) {
        card.cardUI->AddCardStatusIcon(type, true);
        card.cardUI->hasStatusPreview = true;
    }
}

bool CanActOnSelection(const Card& card) {
    return card.HasAbilityWithTrigger(Trigger::OnSelect) && !card.isShocked &&
           (card.isPermanent || card.CheckIfCardCurrentValueIsAboveZero());
}

}  // namespace

platform::Routine GameController::CoUpdateNextTurnPreview() {
    // The candidates: the cards that could join the path next.
    std::vector<Card*> nextSelectableCards;
    if (!selectedCards.empty()) {
        const Card* last = selectedCards.back();
        const bool canLeap = interactionController && interactionController->canLeap;
        if (!last->isLastSelectable) {
            for (Card* card : cards) {
                if (!card || Contains(selectedCards, card) || card->isEtheral) {
                    continue;
                }
                const bool adjacent =
                    interactionController &&
                    interactionController->CheckIfSelectedCardIsAdjacent(last, card);
                if (canLeap || adjacent) {
                    nextSelectableCards.push_back(card);
                }
            }
        }
    }
    for (Card* card : cards) {
        if (card && !Contains(nextSelectableCards, card)) {
            ClearPreviews(*card);
        }
    }

    EquipmentAbilityController* registry = equipmentAbilityController;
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
    if (previewCard && previewCard->parent() != this) {
        previewCard = nullptr;
    }
    if (!previewCard && !nextSelectableCards.empty()) {
        previewCard = CreateChild<Card>();
        // Never seen: it does without a view, and so without redraws.
        platform::Destroy(previewCard->cardUI);
        previewCard->cardUI = nullptr;
        previewCard->SetActive(false);
        previewCard->SetPosition(kPreviewCardPosition);
        previewCopy = platform::ObjectRef<Card>(previewCard);
    }

    for (Card* K : nextSelectableCards) {
        selectedCards.push_back(K);
        // Nothing of the last candidate may carry over: the set-up keeps the aura records.
        previewCard->affectedByCards.clear();
        previewCard->affectedCards.clear();
        const CardData copy = K->currentCardData ? *K->currentCardData : CardData{};
        previewCard->currentCardData = copy;
        co_await previewCard->CoSetup(copy, true, false);
        previewCard->cardID = kPreviewCardID;
        previewCard->name = "Preview Card of " + K->name;
        previewCard->immunityTypes = K->immunityTypes;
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
            std::int32_t kick = 1;
            if (Worn(Item::Whetstone1) && !anyEntry(Item::Whetstone1) && !previewCard->hasBleed &&
                previewCard->cardClass == Card::CardClass::Monster) {
                previewCard->hasBleed = true;
            }
            if (Worn(Item::Whetstone2) && previewCard->hasBleed &&
                !hasEntry(previewCard, Item::Whetstone2) && registry) {
                registry->RegisterActiveEquipmentEffect(previewCard, Item::Whetstone2);
                kick += 1;
            }
            if (Worn(Item::FocusCap) && previewCard->currentHealth() > 4) {
                kick += 3;
            }
            DamageRecievedThisTurn strike(kick, DamageType::physical);
            strike.wasStrikeAttack = true;
            previewCard->damageRecievedThisTurn.push_back(strike);
        }

        const std::vector<Card*> path = selectedCards;
        for (Card* S : path) {
            if (!CanActOnSelection(*S)) {
                continue;
            }
            CardAbilityController* engine = S->cardAbilityController;
            const std::vector<CardAbility>& abilities = *S->cardAbilities;
            for (std::size_t index = 0; engine && index < abilities.size(); ++index) {
                const CardAbility& A = abilities[index];
                const auto abilityIndex = static_cast<std::int32_t>(index);
                bool previewsDamage = false;
                if (ReachesAsTheCopyStands(*engine, cards, A, *K, *previewCard)) {
                    switch (A.abilityActionType) {
                        case Action::DealDamage:
                        case Action::DealRandomDamage:
                            isDamageTarget = true;
                            previewsDamage = true;
                            break;
                        case Action::ChangeValue:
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
                            if (!previewCard->isFrozen) {
                                isFreezeTarget = true;
                                previewCard->isFrozen = true;
                                AddPreviewIcon(*K, IconType::Freeze);
                            }
                            break;
                        case Action::Cursed:
                            if (!previewCard->hasCurse) {
                                isCurseTarget = true;
                                previewCard->hasCurse = true;
                                AddPreviewIcon(*K, IconType::Curse);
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
                    co_await damage;
                    isBleedTarget = isBleedTarget || (*flags)[0];
                    isShockTarget = isShockTarget || (*flags)[1];
                    isCurseTarget = isCurseTarget || (*flags)[2];
                }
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
        selectedCards.pop_back();

        // Preview icons of statuses the path no longer gives.
        if (K->cardUI) {
            const std::vector<CardStatusIcon*> icons = K->cardUI->cardStatusIcons;
            for (const CardStatusIcon* icon : icons) {
                if (!icon || !icon->isPreview) {
                    continue;
                }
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
                previewCard->damagePreventedThisTurn = K->damagePreventedThisTurn;
            }
            const CardAbility* Q = FirstAbilityWithAction(*K, Action::PreventAttacksAmount);
            if (previewCard->cardAbilities && !K->isShocked && Q) {
                // The path's attackers, first seen first; the prevention holds only when it
                // covers every one of them.
                std::vector<std::int32_t> attackers;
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
                collect(K->damageRecievedThisTurn);
                collect(previewCard->damageRecievedThisTurn);
                if (Q->abilityActionAmount >= static_cast<std::int32_t>(attackers.size())) {
                    for (const Card* card : selectedCards) {
                        const bool dealsDamage = HasAction(*card, Action::DealDamage) ||
                                                 HasAction(*card, Action::DealRandomDamage);
                        const bool collected = std::find(attackers.begin(), attackers.end(),
                                                         card->cardID) != attackers.end();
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

        const std::int32_t predicted = previewCard->GetDamageRecievedThisTurn(false);
        if (K->cardUI) {
            if (isDamageTarget && predicted > 0 && K->CheckIfCardCurrentValueIsAboveZero()) {
                K->cardUI->ToggleDamagePreview(true, predicted);
            } else {
                K->cardUI->ToggleDamagePreview(false, 0);
            }
        }
        if (registry) {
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

std::vector<Card*> Named(const std::vector<Card*>& list, CardName cardName) {
    std::vector<Card*> found;
    for (Card* card : list) {
        if (card && card->cardName == cardName) {
            found.push_back(card);
        }
    }
    return found;
}

std::vector<Card*> Unshocked(const std::vector<Card*>& list) {
    std::vector<Card*> found;
    for (Card* card : list) {
        if (!card->isShocked) {
            found.push_back(card);
        }
    }
    return found;
}

std::int32_t FirstAmount(const Card& card, Action action) {
    const CardAbility* ability = FirstAbilityWithAction(card, action);
    return ability ? ability->abilityActionAmount : -1;
}

// The lock that the path turned springs open: full size, a burst, and a shake of its scale.
platform::Routine CoOpenMechanicalLock(platform::Sprite* lock) {
    lock->localScale = platform::Vector3::One();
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
        const float fade = 1.0f - elapsed / kShakeTime;
        const float sign = (platform::Time::frameCount() - firstFrame) % 2 == 0 ? 1.0f : -1.0f;
        const float offset = sign * kStrength * fade;
        lock->localScale = {1 + offset, 1 - offset, 1};
        co_await platform::NextAnimationFrame{end};
    }
    lock->localScale = platform::Vector3::One();
    if (platform::SceneObject* burst = burstRef.Get()) {
        platform::ObjectPool::Get("Game").Despawn(burst);
    }
}

}  // namespace

platform::Routine GameController::CoUpateTreasureHighlight() {
    bool newlyLit = false;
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
    auto pathIndex = [this](const Card* card) {
        return std::find(selectedCards.begin(), selectedCards.end(), card) - selectedCards.begin();
    };
    auto finish = [](bool withSound) -> platform::Routine {
        if (withSound) {
            AudioManager::Play(AudioManager::SoundEvent::TreasureActivated);
        }
        co_await platform::NextFrame{};
    };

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
        if (!targets.empty() && targets.front()->isUnlocked && !targets.front()->isShocked) {
            co_await finish(true);
            co_return;
        }
    }

    if (type == EventType::KeyFragments) {
        const std::vector<Card*> fragments = Named(cards, CardName::KeyFragment);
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
            std::vector<bool> matches(selected.size(), false);
            for (std::size_t n = 0; n < selected.size(); ++n) {
                Card* fragment = selected[n];
                const auto index = static_cast<std::size_t>(pathIndex(fragment));
                if (index == 0) {
                    for (Card* other : selected) {
                        darken(other);
                    }
                    continue;
                }
                const int direction = StepDirection(*fragment, *selectedCards[index - 1]);
                if (fragment->cardAbilities && !fragment->isShocked) {
                    for (const CardAbility& ability : *fragment->cardAbilities) {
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
        co_await finish(false);
        co_return;
    }

    // The single-chest events share one guard.
    const CardName chestName = TreasureCardOf(type);
    const std::vector<Card*> chests = Named(cards, chestName);
    if (Unshocked(chests).empty() && (chests.empty() || !Named(selectedCards, chestName).empty())) {
        co_await finish(false);
        co_return;
    }
    Card* chest = chests.front();
    const bool isLast = !selectedCards.empty() && selectedCards.back() == chest;
    bool opens = false;
    int direction = -1;
    if (type == EventType::HiddenSymbolChest) {
        opens = inPath(chest) && CardAbilityController::GetHiddenSymbol(
                                     FirstAmount(*chest, Action::CheckSymbolForUnlock));
    } else if (type == EventType::MechnicalLockChest) {
        const std::int32_t lockIndex = FirstAmount(*chest, Action::CheckSelectedDirectionForUnlock);
        const auto& locks = chest->unlockDirectionsForMechanicalChest;
        if (isLast && selectedCards.size() > 1 && lockIndex >= 0 &&
            static_cast<std::size_t>(lockIndex) < locks.size()) {
            direction = StepDirection(*chest, *selectedCards[selectedCards.size() - 2]);
            opens = direction == locks[static_cast<std::size_t>(lockIndex)];
        }
    } else if (type == EventType::NumberLockChest) {
        opens = isLast && static_cast<std::int32_t>(selectedCards.size()) ==
                              FirstAmount(*chest, Action::CheckSelectedCardsAmountForUnlock);
    } else if (type == EventType::SacrificeChest) {
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        bool holdsOwnCard = false;
        if (progress && progress->currentPlayerDeck) {
            for (const Card* card : selectedCards) {
                for (const auto& own : progress->currentPlayerDeck->cards) {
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
    const bool isNewlyLit = chest->cardUI && !chest->cardUI->treasureHighlight;
    if (isNewlyLit && type == EventType::MechnicalLockChest && direction >= 0) {
        if (platform::Sprite* lock = chest->cardUI->mLocks[static_cast<std::size_t>(direction)]) {
            chest->cardUI->StartRoutine(CoOpenMechanicalLock(lock));
        }
    }
    light(chest);
    co_await finish(newlyLit);
}
