// Damage actions: hits on cards and the player, reflected hits, leeching hits and the blast of a
// destroyed card's health.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "abilities/actions/ActionFamilies.h"
#include "board/Card.h"
#include "data/ExtensionMethods.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "platform/Log.h"
#include "run/GameFeedbackHooks.h"
#include "run/TavernQuestController.h"
#include "view/CardUI.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {

using Action = CardAbility::AbilityActionType;
using Trigger = CardAbility::AbilityTrigger;
using Filter = CardAbility::AbilityTargetFilter;
using Item = Equipment::EquipmentItem;
using DamageType = DamageRecievedThisTurn::DamageType;
using QuestType = TavernQuest::TavernQuestType;

bool Worn(Item item) {
    return EquipmentAbilityController::IsEquipped(item);
}

bool HasFilter(const CardAbility& ability, Filter filter) {
    const auto& filters = ability.abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

bool HasAction(const Card& card, Action action) {
    return card.cardAbilities && std::any_of(card.cardAbilities->begin(), card.cardAbilities->end(),
                                             [action](const CardAbility& ability) {
                                                 return ability.abilityActionType == action;
                                             });
}

EquipmentAbilityController* Registry() {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    return game ? game->equipmentAbilityController : nullptr;
}

// Answers false when there is no registry as well as when the card has no entry. Callers that act
// on a missing entry therefore test the registry too, since !HasEntry alone would let them through
// with a null registry.
bool HasEntry(const Card* card, Item item) {
    EquipmentAbilityController* registry = Registry();
    return registry && registry->CheckIfCardHasActiveEquipmentEffect(card, item);
}

// Shows an item's part in a hit on the equipment panel; not waited for.
void ShowInteraction(Item item, const Card& at) {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (game && game->playerEquipmentInventoryUIController) {
        PlayerEquipmentInventoryUIController* panel = game->playerEquipmentInventoryUIController;
        panel->StartRoutine(panel->CoDisplayEquipmentInteraction(item, at.position()));
    }
}

// Every board card that answers a blocked card runs its OnCardBlocked abilities.
platform::Routine CoBlockedReaction(AbilityRun& run) {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (!game) {
        co_return;
    }
    // The board list is copied because each nested run is awaited and may add or remove cards;
    // iterating game->cards itself could leave the loop with an invalid iterator.
    const std::vector<Card*> board = game->cards;
    for (Card* card : board) {
        if (!card || card->isShocked || !card->HasAbilityWithTrigger(Trigger::OnCardBlocked)) {
            continue;
        }
        game->CreatePathParticle(run.card, card,
                                 CardAbilityController::DamageColor(DamageType::physical));
        co_await run.CoTriggerNested(card, Trigger::OnCardBlocked, run.card, nullptr, 0);
    }
}

// The hit of one target: dodge, cover, the roll, the items, armour, the entry and the
// reactions, then the record pair (written for 0 as well).
platform::Routine CoStrike(AbilityRun& run, Card* target) {
    Card* acting = run.card;
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    EquipmentAbilityController* registry = Registry();
    const bool logging = platform::Log::IsEnabled();

    // The answer arrives through a callback, so it is kept in a shared bool that both the callback
    // and this routine own across the wait. A dodge ends the strike before any damage entry,
    // reaction or record pair is made, unlike a hit reduced to 0, which is still recorded.
    if (target->cardType == Card::CardType::Player && registry) {
        auto playerCanDodge = std::make_shared<bool>(false);
        // Made before it is awaited: a callback built inside an awaited call is not kept
        // alive reliably by the compiler.
        platform::Routine check = registry->CoCheckPlayerAttack(
            [playerCanDodge](bool dodge) { *playerCanDodge = dodge; }, acting, false);
        co_await check;
        if (logging) {
            platform::Log::Message("Player can Dodge attack: {}", *playerCanDodge);
        }
        if (*playerCanDodge) {
            co_return;
        }
    }
    // From here hit is the card that takes the damage, while target stays the card first aimed at.
    // An ally in the selection steps in only for an OnSelect ability aimed at the player, and only
    // if its value is above zero and this run has not affected it yet. The item rules for the
    // player below test hit, so they follow this redirection, and the record pair names hit too.
    Card* hit = target;
    if (target->cardType == Card::CardType::Player && run.trigger == Trigger::OnSelect) {
        Card* ally = CardAbilityController::CheckIfAllyIsInSelection();
        if (ally && ally->CheckIfCardCurrentValueIsAboveZero() && !run.IsAlreadyAffected(ally)) {
            hit = ally;
        }
    }
    // Gives the target's aura check a chance to run before the roll and the immunity test.
    // CoAuraCheck can withdraw an aura and clear immunityTypes, so running it later would judge
    // this hit by an immunity that no longer holds.
    if (HasAction(*target, Action::AuraCheck)) {
        co_await run.CoTriggerNested(target, Trigger::PreSelect, nullptr, nullptr, 0);
    }
    // Looked up only after the nested run, which may have changed the acting card's abilities; if
    // the ability is gone the strike ends with no record. It is then copied, so that the filters
    // and amount stay the same through the awaits that follow.
    const CardAbility* live = run.Ability();
    if (!live) {
        co_return;
    }
    const CardAbility ability = *live;
    const bool isLightning = HasFilter(ability, Filter::DamageType_Lightning);

    // Held apart: the fire charm's callback doubles it.
    auto damageAmount = std::make_shared<std::int32_t>(0);
    // With Battery2 worn, random lightning damage on a shocked card skips the roll and uses
    // abilityActionAmount as it stands. All other hits go through RollDamage.
    if (ability.abilityActionType == Action::DealRandomDamage && isLightning &&
        Worn(Item::Battery2) && hit->isShocked && registry) {
        co_await registry->CoBattery2(hit);
        *damageAmount = ability.abilityActionAmount;
    } else {
        *damageAmount = CardAbilityController::RollDamage(ability, *hit);
    }
    if (ability.abilityActionType == Action::DealRandomDamage && isLightning && game &&
        game->equipmentTaskController) {
        game->equipmentTaskController->amountOfLightningDamageDealed += *damageAmount;
    }

    if (Worn(Item::Whetstone1) && registry) {
        const auto& immunities = hit->immunityTypes;
        const bool immune =
            std::find(immunities.begin(), immunities.end(),
                      CardAbilityController::GetFilterImmunityType(ability)) != immunities.end();
        // Without BoneSigil4, an immunity to this ability's type keeps the bleed away. With it, a
        // curse on the card overrides the immunity: an immune, cursed card bleeds when the sigil
        // is worn and does not when it is not. A roll of 0 gives no bleed either way, even if a
        // later bonus raises the damage.
        const bool gateOpen = Worn(Item::BoneSigil4) ? (hit->hasCurse || !immune) : !immune;
        if (gateOpen && *damageAmount > 0) {
            platform::Routine bleed = registry->CoWhetstone1(hit, acting, ability, false);
            co_await bleed;
        }
    }
    // The order of these bonuses matters, since factors and additions mix. Take a roll of 2 by the
    // Pickaxe on a bleeding obstacle with health above 4 and no item entries yet: ThievesGloves
    // make it 4, FocusCap 7, the Pickaxe 21 and Whetstone2 22. Moving FocusCap below the Pickaxe
    // would give 16 instead.
    if (Worn(Item::ThievesGloves) && hit->cardClass == Card::CardClass::Obstacle) {
        ShowInteraction(Item::ThievesGloves, *hit);
        *damageAmount *= 2;
    }
    // The entry registered here makes the bonus a single one per card: a second hit finds it and
    // gets nothing. CoRevokeDealDamage removes the entry again through its hook table, which makes
    // the bonus available once more.
    if (hit->cardType != Card::CardType::Player && Worn(Item::FocusCap) &&
        hit->currentHealth() > 4 && !HasEntry(hit, Item::FocusCap) && registry) {
        registry->RegisterActiveEquipmentEffect(hit, Item::FocusCap);
        *damageAmount += 3;
        ShowInteraction(Item::FocusCap, *hit);
    }
    if (acting->cardName == Card::CardName::Pickaxe &&
        target->cardClass == Card::CardClass::Obstacle) {
        *damageAmount *= 3;
    }
    // hasBleed is read after the Whetstone1 step, so a bleed given by this same hit can already
    // count here.
    if (Worn(Item::Whetstone2) && hit->hasBleed && !HasEntry(hit, Item::Whetstone2) && registry) {
        if (logging) {
            platform::Log::Message("WHESTONE 2: {}", hit->name);
        }
        co_await registry->CoWhetstone2(hit, false);
        *damageAmount += 1;
    }
    // These entries are looked up on the attacker, not on the player. The reductions add up and
    // may pass below zero: a hit of 4 with both IronHelmet and ReflectingArmor becomes -1, which
    // the clamp below turns into 0. The clamp has to come before the test for damage above 0.
    if (hit->cardType == Card::CardType::Player) {
        if (Worn(Item::IronHelmet) && HasEntry(acting, Item::IronHelmet)) {
            *damageAmount -= 3;
        }
        if (Worn(Item::ReflectingArmor) && HasEntry(acting, Item::ReflectingArmor)) {
            *damageAmount -= 2;
        }
        if (Worn(Item::SwiftShoes) && HasEntry(acting, Item::SwiftShoes)) {
            *damageAmount = 0;
        }
    }
    *damageAmount = std::max(0, *damageAmount);
    DamageType damageType = DamageType::physical;

    // A hit of 0 skips this whole block, so it leaves no damage entry, wakes no OnHit ability and
    // shows nothing. It still reaches the record pair at the end.
    if (*damageAmount > 0) {
        damageType = CardAbilityController::GetFilterDamageType(ability);
        if (Worn(Item::FireDamageDoubleDamage) && damageType == DamageType::fire && registry) {
            platform::Routine doubling = registry->CoDoubleFireDamageWithBurn(
                [damageAmount](bool doubles) {
                    if (doubles) {
                        *damageAmount <<= 1;
                    }
                },
                hit);
            co_await doubling;
        }
        // Read only after the doubling has been awaited, so a fire hit of 5 that doubles is 10
        // here. The damage does not change after this point, which keeps the logged entry, the
        // floaters and the record in agreement.
        const std::int32_t amount = *damageAmount;
        if (logging) {
            platform::Log::Message("ATTACK DOES: {}", amount);
        }
        // Down before this hit: its OnHit abilities stay quiet.
        const bool canUseAbility = hit->currentHealth() < 1;
        // A hit with Specific_After still logs its damage and still sets off the item effects
        // further down, but it wakes no OnHit ability, withdraws no aura and skips the shake and
        // slash on the struck card.
        const bool isAfter = HasFilter(ability, Filter::Specific_After);
        DamageRecievedThisTurn entry(amount, damageType);
        // The attacker's cardID and the ability index are the key by which CoRevokeDealDamage
        // finds this entry again, with the amount telling repeated hits apart. The entry is pushed
        // before the reactions so that the damage totals they read include it.
        entry.cardID = acting->cardID;
        entry.abilityIndex = run.abilityIndex;
        entry.wasStrikeAttack = !isAfter;
        hit->damageRecievedThisTurn.push_back(entry);
        if (logging) {
            platform::Log::Message("Card current health: {}", hit->currentHealth());
        }
        TavernQuestController* quest = game ? game->tavernQuestController : nullptr;
        if (quest && hit->IsMonsterOrObstacle()) {
            const std::int32_t dealt = hit->GetDamageRecievedThisTurn(false);
            const QuestType questType = quest->GetCurrentTavernQuestType();
            // Keeps the highest total that a single card has taken, not a sum over cards. With 3
            // stored, a monster that has now taken 5 raises it to 5, and another that has taken 4
            // leaves it there. It moves only while one of the two damage quests is current.
            if (quest->amountOfDamageDealtinATurn < dealt &&
                (questType == QuestType::Deal5DamageInOneTurn ||
                 questType == QuestType::Deal7DamageInOneTurn)) {
                quest->amountOfDamageDealtinATurn = dealt;
            }
        }

        if (!isAfter && hit->GetDamageRecievedThisTurn(false) >= 1) {
            // Despite its name, canUseAbility is true for a card that was already below 1 health
            // before this hit, so the negation admits cards that were still standing. A card
            // brought down by this very hit therefore still answers it.
            if (!canUseAbility && hit->HasAbilityWithTrigger(Trigger::OnHit)) {
                co_await run.CoTriggerNested(hit, Trigger::OnHit, acting, nullptr, 0);
            }
            // Tested after the OnHit abilities have finished, because they may have changed the
            // card's value. A fallen card loses its aura here, and CoRevokeDealDamage fires it
            // again if undoing the hit brings the card back above zero.
            if (!hit->CheckIfCardCurrentValueIsAboveZero() &&
                hit->HasAbilityWithTrigger(Trigger::Aura)) {
                co_await hit->CoRevokeAuraAbility(hit);
            }
            // The total is asked for again because an OnHit ability or the aura's withdrawal may
            // have removed the damage in the meantime. The colour comes from the card's top damage
            // type, which can differ from the type of this hit, while the number shown is this
            // hit's own.
            if (hit->GetDamageRecievedThisTurn(false) >= 1 && game) {
                hit->UpdateCard();
                if (game->GameAnchor) {
                    game->GameAnchor->StartRoutine(UIUtility::CoShake(8, 0.1f, game->GameAnchor));
                }
                if (hit->cardUI) {
                    hit->cardUI->StartRoutine(hit->cardUI->CoShakeHeart());
                }
                const DamageType topType = hit->GetTopDamageType();
                game->CreateSlashParticle(hit, hit->position(), topType, true);
                game->CreateFloaterWithIcon(std::to_string(amount), Floater::FloaterTypeOf(topType),
                                            hit);
            }
        }

        if (registry) {
            if (Worn(Item::CurseOnDamage)) {
                co_await registry->CoCurseOnDamage(hit);
            }
            // This effect is handed the attacker, whereas its neighbours are handed the struck
            // card. The hook table in CoRevokeDealDamage marks the same difference with
            // onActingCard, and the two must stay in step.
            if (Worn(Item::IceDamageFreeze) && damageType == DamageType::ice) {
                co_await registry->CoFreezeOnIceAttack(acting);
            }
            if (Worn(Item::LightningDamageAdjacentDamage) && damageType == DamageType::lightning) {
                co_await registry->CoAdjacentLightDamage(hit);
            }
            // Goes by the physical total and not by this hit alone: two hits of 2 reach 4, so the
            // second sets off the bleed though neither would by itself.
            if (Worn(Item::PhysicalDamageBleed) &&
                hit->GetDamageRecievedThisTurnByType(DamageType::physical, false) > 2) {
                co_await registry->CoBleedOnPhysicalDamage(hit);
            }
        }

        if (hit->cardType == Card::CardType::Player && game) {
            if (Worn(Item::CultistRobe3) && registry) {
                co_await registry->CoCultistRobe3(acting);
            }
            // The effects are drawn at the portrait anchor when there is one and otherwise at the
            // player's card, with hit standing in if the game has no playerCard set.
            Card* player = game->playerCard ? game->playerCard : hit;
            const platform::Vector3 portrait = game->PlayerPortraitAnchor
                                                   ? game->PlayerPortraitAnchor->position()
                                                   : player->position();
            game->CreatePathParticle(acting->position(), portrait,
                                     CardAbilityController::DamageColor(damageType));
            game->CreateSlashParticle(player, portrait, damageType, true);
            game->CreateFloaterWithIcon(std::to_string(amount), Floater::FloaterTypeOf(damageType),
                                        game->PlayerPortraitAnchor);
            if (game->uiController) {
                game->uiController->UpdateUI();
            }
        }
    }

    const std::int32_t finalDamage = *damageAmount;
    // The pair is written against hit, so a covering ally and not the player carries the record.
    // Its damage is what the undo compares with the log. The attacker is stored as the triggering
    // card, which means that a strike made in answer to another hit names the answering card
    // itself.
    const AbilityRun::RecordPair pair = run.WriteRecordPair(hit);
    pair.Both([&](AffectedCardData& record) {
        record.damage = finalDamage;
        record.cardThatTriggeredThisAbility = acting;
    });
    run.Activate();
    AbilityRun::Redraw(acting);
}

// DealDamage and DealRandomDamage.
platform::Routine CoDealDamage(AbilityRun& run) {
    // Goes by index and reads the size anew on each pass, since a strike is awaited and may change
    // the target list. A target that is null, permanent, invulnerable or already affected is
    // passed over without a record.
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        Card* acting = run.card;
        if (!acting) {
            co_return;
        }
        const bool struck = target && !run.IsAlreadyAffected(target) &&
                            acting->CheckCardAttackStatus(false) && !target->isPermanent &&
                            !target->isInvulnerable;
        if (struck) {
            co_await CoStrike(run, target);
        } else if (platform::Log::IsEnabled() && !acting->CheckCardAttackStatus(false)) {
            platform::Log::Message("BLOCKED: {}", acting->name);
        }
        // Stands inside the loop, so a blocked card sets off the chainmail and the OnCardBlocked
        // answers once for each entry in the target list, even for entries that were passed over.
        // The chainmail acts only when the blocked damage is above 0.
        if (acting->isBlocked) {
            if (Worn(Item::MithrilChainmail)) {
                const std::int32_t blocked =
                    CardAbilityController::GetDamageFromCardAbility(acting, true);
                if (platform::Log::IsEnabled()) {
                    platform::Log::Message("Damage amount blocked: {}", blocked);
                }
                if (blocked > 0) {
                    if (EquipmentAbilityController* registry = Registry()) {
                        co_await registry->CoMithrilChainmail(acting);
                    }
                }
            }
            co_await CoBlockedReaction(run);
        }
    }
}

// Whether the card's entry of the item was registered by another selection than the one that
// wrote the record: a hit of a later selection that found the entry there set nothing off.
bool RegisteredByAnotherSelection(const EquipmentAbilityController& registry, const Card& card,
                                  Item item, const AffectedCardData& record) {
    const auto& entries = registry.activeEquipmentEffects;
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const ActiveEquipmentEffect& e) {
        return e.cardID == card.cardID && e.itemType == item;
    });
    // A step of 0 on either side counts as unknown and never as another selection, so such an
    // entry is taken back with the hit. An entry of step 3 against a record of step 5 gives true
    // and stays; an entry of step 0 against the same record gives false and goes.
    return entry != entries.end() && entry->selectionStep != 0 && record.selectionStep != 0 &&
           entry->selectionStep != record.selectionStep;
}

// Whether the attacker's entry of the item on the struck card came from the hit of the record:
// the same selection step wrote both.
bool MadeByThisHit(const EquipmentAbilityController& registry, const Card& acting,
                   const Card& target, Item item, const AffectedCardData& record) {
    const auto& entries = registry.activeEquipmentEffects;
    // Stricter than the check above: attacker, item, struck card and step must all match, and a
    // step of 0 matches only another 0.
    return std::any_of(entries.begin(), entries.end(), [&](const ActiveEquipmentEffect& e) {
        return e.cardID == acting.cardID && e.itemType == item && e.targetCardID == target.cardID &&
               e.selectionStep == record.selectionStep;
    });
}

// Takes back one hit: its entries, the counters and item effects it set off, the target's
// answers to it; the target's aura applies again.
platform::Routine CoRevokeDealDamage(CardAbilityController& controller,
                                     std::shared_ptr<AffectedCardData> record, bool) {
    Card* acting = controller.card;
    Card* target = record ? record->targetCard.Get() : nullptr;
    if (!acting || !target || !acting->cardAbilities) {
        co_return;
    }
    const auto index = static_cast<std::size_t>(record->abilityIndex);
    // A negative index wraps to a huge value in the cast above, but the sign is tested first, so
    // it never reaches the list. Comparing the action type catches a list that still has this
    // position but holds a different ability there.
    if (record->abilityIndex < 0 || index >= acting->cardAbilities->size() ||
        (*acting->cardAbilities)[index].abilityActionType != record->actionType) {
        // The card's abilities changed since the hit: nothing of it is known any more.
        co_return;
    }
    // Two cards that answer each other's hits would take back each other's answers for ever:
    // a hit already being taken back further up is left to that undo.
    static std::vector<const AffectedCardData*> inProgress;
    // Records are compared by address, so two equal records of separate hits do not block each
    // other. The list is static because the nested undo runs through another card's controller and
    // must see the same entries.
    if (std::find(inProgress.begin(), inProgress.end(), record.get()) != inProgress.end()) {
        co_return;
    }
    // Removes the record from the list on every way out, including an early co_return or an
    // exception, and lives in the routine's frame across its awaits. It is made after the search
    // above, which would otherwise find this call's own record. Copying is barred because a copy's
    // destructor would remove the record too early.
    struct InProgress {
        const AffectedCardData* record;
        explicit InProgress(const AffectedCardData* r) : record(r) { inProgress.push_back(r); }
        ~InProgress() { std::erase(inProgress, record); }
        InProgress(const InProgress&) = delete;
        InProgress& operator=(const InProgress&) = delete;
    };
    const InProgress guard(record.get());
    const CardAbility ability = (*acting->cardAbilities)[index];
    const Card* affecting = record->affectingCard.Get();
    const std::int32_t affectingID = affecting ? affecting->cardID : acting->cardID;
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    EquipmentAbilityController* registry = Registry();

    // One record stands for one hit: only its own entry goes (the newest of this ability with
    // the record's damage), so that taking back a second hit of the same ability on the card
    // leaves the first.
    auto& log = target->damageRecievedThisTurn;
    auto isThisHit = [&](const DamageRecievedThisTurn& entry) {
        return entry.cardID == affectingID && entry.abilityIndex == record->abilityIndex;
    };
    // Searches from the newest entry back. If one ability hit for 2 and then for 5, a record with
    // damage 2 passes the 5 and finds the older entry.
    auto hit = std::find_if(log.rbegin(), log.rend(), [&](const DamageRecievedThisTurn& entry) {
        return isThisHit(entry) && entry.amount == record->damage;
    });
    // With no entry of the recorded amount, the newest entry of the same card and ability is taken
    // instead, whatever its amount.
    if (hit == log.rend()) {
        hit = std::find_if(log.rbegin(), log.rend(), isThisHit);
    }
    if (hit != log.rend()) {
        if (acting->cardClass != Card::CardClass::Monster &&
            HasFilter(ability, Filter::DamageType_Lightning) && game &&
            game->equipmentTaskController) {
            game->equipmentTaskController->amountOfLightningDamageDealed -= hit->amount;
        }
        // A reverse iterator's base lies one element past the one it refers to, so it is advanced
        // before base() is taken. For the entry at position 1, base() alone would give position 2
        // and erase its neighbour.
        log.erase(std::next(hit).base());
    }

    if (registry) {
        if (target->cardClass == Card::CardClass::Player && Worn(Item::CultistRobe3) &&
            registry->HasActiveEquipmentEffect(Item::CultistRobe3)) {
            co_await registry->CoRevokeActiveEquipmentEffect(acting, Item::CultistRobe3, false);
        }
        struct Hook {
            Item item;
            bool onActingCard;
        };
        // Says for each item whose card holds the entry, matching the card that CoStrike registers
        // it on or passes to the item's routine. An item added to CoStrike that leaves an entry
        // per hit needs a row here, or its effect outlasts the undo of the hit.
        static constexpr Hook kHooks[] = {
            {Item::CurseOnDamage, false},
            {Item::IceDamageFreeze, true},
            {Item::FireDamageDoubleDamage, false},
            {Item::LightningDamageAdjacentDamage, false},
            {Item::PhysicalDamageBleed, false},
            {Item::Whetstone2, false},
            {Item::FocusCap, false},
        };
        for (const Hook& hook : kHooks) {
            Card* holder = hook.onActingCard ? acting : target;
            if (Worn(hook.item) &&
                registry->CheckIfCardHasActiveEquipmentEffect(holder, hook.item) &&
                !RegisteredByAnotherSelection(*registry, *holder, hook.item, *record)) {
                co_await registry->CoRevokeActiveEquipmentEffect(holder, hook.item, false);
            }
        }
        // The bleed (and its curse) this hit gave: held by the attacker, so a hit that a later
        // card's selection set off would otherwise outlive that card's deselection.
        for (Item item : {Item::Whetstone4, Item::Whetstone1}) {
            if (MadeByThisHit(*registry, *acting, *target, item, *record)) {
                co_await registry->CoRevokeEffectOnTarget(target, item, record->selectionStep,
                                                          acting);
            }
        }
    }
    target->UpdateCard();
    if (Card* source = record->affectingCard.Get()) {
        source->UpdateCard();
    }
    if (game && game->uiController) {
        game->uiController->UpdateUI();
    }

    // The target's answers to this hit, newest first.
    const bool answersHits =
        target->cardAbilities &&
        std::any_of(target->cardAbilities->begin(), target->cardAbilities->end(),
                    [](const CardAbility& a) {
                        return a.abilityTrigger == Trigger::OnHit &&
                               !HasFilter(a, Filter::Specific_TriggeredAbility);
                    });
    if (answersHits && target->cardAbilityController) {
        std::vector<std::shared_ptr<AffectedCardData>> answered;
        for (const std::shared_ptr<AffectedCardData>& reaction :
             NewestFirst(target->affectedCards)) {
            // Undoing one answer is awaited and may remove further records, so each one is looked
            // up in the live list before it is undone.
            if (!StillHolds(target->affectedCards, reaction)) {
                continue;
            }
            const Card* cause = reaction->cardThatTriggeredThisAbility.Get();
            // An answer another selection made (to an earlier hit of the same card) stays
            // until that selection is taken back.
            const bool sameSelection =
                record->selectionStep == 0 || reaction->selectionStep == record->selectionStep;
            // An answer counts as belonging to this hit if its cause is unknown, is the attacker,
            // or is the target itself. The last case is needed for targets that strike back,
            // because CoStrike names the striking card as the triggering one. A record with step 0
            // accepts answers of every selection.
            const bool qualifies =
                reaction->triggerType == Trigger::OnHit && sameSelection &&
                (!cause || cause->cardID == acting->cardID || cause->cardID == target->cardID);
            if (!qualifies) {
                continue;
            }
            const Action reactionAction = reaction->actionType;
            platform::Routine undo =
                target->cardAbilityController->CoRevokeAbility(reaction, false);
            co_await undo;
            // This action's records are left as its own undo leaves them: neither the half on the
            // other card nor the target's own record is removed by this loop.
            if (reactionAction == Action::TriggerAbilityWithAmount) {
                continue;
            }
            answered.push_back(reaction);
            // The answer's own half goes; the target's other records of the card (its aura,
            // say) stay with their effects.
            if (Card* reactionTarget = reaction->targetCard.Get()) {
                auto& list = reactionTarget->affectedByCards;
                // The two halves of a pair may be one shared record or two separate ones, as
                // CoReflect writes them. Identity is tried first; failing that, the newest record
                // with the same card, trigger, action, ability index and selection step is taken.
                auto half = std::find(list.rbegin(), list.rend(), reaction);
                if (half == list.rend()) {
                    half = std::find_if(list.rbegin(), list.rend(), [&](const auto& other) {
                        return other->affectingCard.Get() == target &&
                               other->triggerType == Trigger::OnHit &&
                               other->actionType == reaction->actionType &&
                               other->abilityIndex == reaction->abilityIndex &&
                               other->selectionStep == reaction->selectionStep;
                    });
                }
                if (half != list.rend()) {
                    list.erase(std::next(half).base());
                }
            }
        }
        for (const auto& done : answered) {
            std::erase(target->affectedCards, done);
        }
    }
    // Undoes the aura withdrawal of a strike that brought the target down. If other hits still
    // hold it at zero or below, the aura stays off.
    if (target->CheckIfCardCurrentValueIsAboveZero() &&
        target->HasAbilityWithTrigger(Trigger::Aura) && target->cardAbilityController) {
        co_await target->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true,
                                                                 nullptr, 0);
    }
}

// The triggering card's damage to the player comes back on itself, as a drain.
platform::Routine CoReflect(AbilityRun& run) {
    Card* source = run.cardThatTriggeredAbility;
    if (!source) {
        co_return;
    }
    const std::int32_t damage = CardAbilityController::GetDamageFromCardAbility(source, true);
    if (platform::Log::IsEnabled()) {
        platform::Log::Message("REFLECT: {} from {}", damage, source->name);
    }
    // With nothing to reflect the ability does not activate and writes no records.
    if (damage < 1) {
        co_return;
    }
    run.Activate();
    DamageType type = DamageType::physical;
    if (source->cardAbilities) {
        // Looks through all abilities of the source, and the first match in the order fire, ice,
        // lightning wins. A card with both ice and fire filters gets its damage back as fire; one
        // with none of the three gets physical.
        auto anyHas = [&](Filter filter) {
            return std::any_of(source->cardAbilities->begin(), source->cardAbilities->end(),
                               [filter](const CardAbility& a) { return HasFilter(a, filter); });
        };
        if (anyHas(Filter::DamageType_Fire)) {
            type = DamageType::fire;
        } else if (anyHas(Filter::DamageType_Ice)) {
            type = DamageType::ice;
        } else if (anyHas(Filter::DamageType_Lightning)) {
            type = DamageType::lightning;
        }
    }
    if (source->cardAbilityController) {
        co_await source->cardAbilityController->CoTriggerAttackOtherCard(
            source, damage, Trigger::OnSelect, true, type, false);
    }
    // The pair names the triggering card as target, with no damage on it.
    Card* acting = run.card;
    // Fetched after the attack has been awaited, since the list may have changed by then; Reflect
    // stands in when the ability is gone.
    const CardAbility* ability = run.Ability();
    const Action action = ability ? ability->abilityActionType : Action::Reflect;
    source->affectedByCards.push_back(std::make_shared<AffectedCardData>(
        acting, source, run.trigger, action, run.abilityIndex, true));
    acting->affectedCards.push_back(std::make_shared<AffectedCardData>(
        acting, source, run.trigger, action, run.abilityIndex, true));
}

// Each target takes 1; the acting card gains the health the target has left.
platform::Routine CoDealDamageAndGainHealth(AbilityRun& run) {
    Card* acting = run.card;
    // Unlike CoDealDamage, a blocked card is answered once for the whole run and deals nothing at
    // all. Without targets there was nothing to block, so no answer is given.
    if (acting->isBlocked && !run.filteredTargetCards.empty()) {
        co_await CoBlockedReaction(run);
        co_return;
    }
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        if (acting->cardAbilityController) {
            co_await acting->cardAbilityController->CoTriggerAttackOtherCard(
                target, 1, Trigger::OnTurnStart, false, DamageType::physical, true);
        }
        // Checks the target's damage total after the attack, so a target without damage yields no
        // health. One that had 5 and took the 1 has 4 left, and the acting card gains 4; one left
        // at 0 gives nothing.
        if (target->GetDamageRecievedThisTurn(false) >= 1) {
            const std::int32_t gain = target->currentHealth();
            if (gain != 0) {
                acting->health += gain;
                if (game) {
                    game->CreateFloaterWithIcon(std::to_string(gain), Floater::FloaterType::health,
                                                acting);
                }
                acting->UpdateCard();
            }
        }
        co_await acting->CoClearStates(false, true);
    }
}

// The last unaffected target is given up; its health strikes the other living enemies, one
// per repetition, in a shuffled order seeded by the turn.
platform::Routine CoDestroyAndDealHealthAsDamage(AbilityRun& run) {
    Card* targetToDestroy = nullptr;
    std::int32_t targetHealthAsDamage = 0;
    // Runs to the end without a break so that the last match stays. With targets A, B and C, of
    // which C is already affected, B is chosen. The health is noted now, before any strike can
    // change it.
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (target && !run.IsAlreadyAffected(target)) {
            targetToDestroy = target;
            targetHealthAsDamage = target->currentHealth();
        }
    }
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (!targetToDestroy || !game) {
        co_return;
    }
    // Only handed over to the run: nothing in this routine destroys the card, which still has to
    // make the strikes below.
    run.targetToDestroy = targetToDestroy;
    std::vector<Card*> possibleTargets;
    for (Card* card : game->cards) {
        if (card && card->IsMonsterOrObstacle() && card->CheckIfCardCurrentValueIsAboveZero() &&
            card->cardID != targetToDestroy->cardID) {
            possibleTargets.push_back(card);
        }
    }
    // The same turn number and the same candidates give the same order, so working the turn out
    // again picks the same enemies.
    SubtractiveRandom seeded(game->turnCounter);
    ExtensionMethods::ShuffleWithSeed(possibleTargets, seeded);
    // Each strike deals the full noted health, and the struck enemy leaves the list, so none is
    // hit twice. With a health of 4, an amount of 3 and two enemies, both take 4 and the third
    // repetition does nothing.
    const std::int32_t repetitions = run.Amount();
    for (std::int32_t n = 0; n < repetitions; ++n) {
        if (possibleTargets.empty()) {
            continue;
        }
        if (targetToDestroy->cardAbilityController) {
            co_await targetToDestroy->cardAbilityController->CoTriggerAttackOtherCard(
                possibleTargets.front(), targetHealthAsDamage, Trigger::OnSelect, false,
                DamageType::physical, true);
        }
        possibleTargets.erase(possibleTargets.begin());
    }
    const CardAbility* ability = run.Ability();
    const Action action =
        ability ? ability->abilityActionType : Action::DestroyAndDealHealthAsDamage;
    // Both lists belong to the card being given up, which is named as source and target alike, and
    // each gets a record object of its own. The acting card appears only as
    // cardThatAttachedAbility, and its own lists get nothing here.
    for (auto* list : {&targetToDestroy->affectedByCards, &targetToDestroy->affectedCards}) {
        auto record = std::make_shared<AffectedCardData>(
            targetToDestroy, targetToDestroy, run.trigger, action, run.abilityIndex, true);
        record->cardThatAttachedAbility = run.card;
        list->push_back(record);
    }
    run.Activate();
    AbilityRun::Redraw(run.card);
}

}  // namespace

// Claims the five damage actions for this family and gives each its routine. The two dealing
// actions share one routine and one undo, which works because the undo compares the ability's type
// with the type stored in the record instead of expecting a fixed one.
void RegisterDamageActions(AbilityActionTable& table) {
    table.Claim(AbilityActionTable::Family::Damage,
                {Action::DealDamage, Action::Reflect, Action::DealRandomDamage,
                 Action::DealDamageAndGainHealth, Action::DestroyAndDealHealthAsDamage});
    table.Add(Action::DealDamage, &CoDealDamage, &CoRevokeDealDamage);
    table.Add(Action::DealRandomDamage, &CoDealDamage, &CoRevokeDealDamage);
    // These hand their damage to the attack routine, whose records the attack revocation
    // takes back; they leave nothing of their own to undo.
    table.Add(Action::Reflect, &CoReflect, nullptr);
    table.Add(Action::DealDamageAndGainHealth, &CoDealDamageAndGainHealth, nullptr);
    table.Add(Action::DestroyAndDealHealthAsDamage, &CoDestroyAndDealHealthAsDamage, nullptr);
}
