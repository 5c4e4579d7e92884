/*
 * Keeps one entry for each equipment effect that has acted this turn and uses those entries both
 * as once-per-turn markers and as undo records. Item routines add entries through
 * RegisterActiveEquipmentEffect. The lookups here match them by card and item, and the revoke
 * routines lead to CoRevokeEntry, which reverses the item's change and then drops the entry. The
 * undos are coroutines that wait on other routines, and the registry may change during those
 * waits, so entries travel by value and are looked up again before removal. Cards are held by id
 * and resolved when needed, since a card may have left the board by then.
 */
#include "equipment/EquipmentAbilityController.h"

#include <algorithm>
#include <cstdlib>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "equipment/items/CharmRules.h"
#include "equipment/items/ItemSupport.h"
#include "platform/Log.h"
#include "run/GameFeedbackHooks.h"

namespace {

using Item = Equipment::EquipmentItem;
using Action = CardAbility::AbilityActionType;

// Ends a card's bleed on the card and in its data, then redraws it. The counter drops by one on
// each call, whether or not the card was bleeding, so call this once for each bleed being undone.
// A null tasks skips the count.
void ClearBleed(Card& card, EquipmentTaskController* tasks) {
    card.hasBleed = false;
    if (card.currentCardData) {
        card.currentCardData->hasBleed = false;
    }
    card.UpdateCard();
    if (tasks) {
        tasks->amountOfMonstersWithBleedThisTurn -= 1;
    }
}

}  // namespace

// Reads the equipment list of the current run on each call. With no progress object or no current
// equipment the answer is false, so callers need no check of their own.
bool EquipmentAbilityController::IsEquipped(EquipmentItem item) {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentPlayerEquipment) {
        return false;
    }
    const auto& worn = progress->currentPlayerEquipment->equipment;
    return std::any_of(worn.begin(), worn.end(), [item](const Equipment& equipment) {
        return equipment.equipmentItem == item;
    });
}

// Adds independent bonuses, each contributing nothing when its condition fails. With the chest's
// health active, a worn talisman of value 1 and no finished first game, the sum is 3 + 2 + 3 = 8,
// before whatever BossFailHealthOffset adds for the run's taverns.
std::int32_t EquipmentAbilityController::GetPlayerMaxHealthOffset() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return 0;
    }
    std::int32_t offset = class_items::DragonScaleChestGivesHealth() ? 3 : 0;
    if (IsEquipped(Item::Talisman)) {
        // The stored value counts from zero, so a talisman at 0 already gives 1.
        // GetPlayerMaxEnergyOffset uses the same formula; change both together if health and
        // energy are to stay equal.
        offset += progress->unlocks.currentTalismanValue + 1;
    }
    if (!progress->generalSaveData.hasCompletedFirstGame) {
        offset += 3;
    }
    if (progress->currentTaverns) {
        offset += class_items::BossFailHealthOffset(progress->currentTaverns->taverns);
    }
    return offset;
}

std::int32_t EquipmentAbilityController::GetPlayerMaxEnergyOffset() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !IsEquipped(Item::Talisman)) {
        return 0;
    }
    return progress->unlocks.currentTalismanValue + 1;
}

// Matches on cardID, the card an entry is bound to, and not on targetCardID. The pointer leads
// into the vector, so it holds only until an entry is added or removed: don't keep it across a
// co_await.
const ActiveEquipmentEffect* EquipmentAbilityController::FindEntry(std::int32_t cardID,
                                                                   EquipmentItem item) const {
    auto found = std::find_if(activeEquipmentEffects.begin(), activeEquipmentEffects.end(),
                              [&](const ActiveEquipmentEffect& effect) {
                                  return effect.cardID == cardID && effect.itemType == item;
                              });
    return found == activeEquipmentEffects.end() ? nullptr : &*found;
}

bool EquipmentAbilityController::CheckIfCardHasActiveEquipmentEffect(
    const Card* affectedCard, EquipmentItem equipmentItem) const {
    return affectedCard && FindEntry(affectedCard->cardID, equipmentItem) != nullptr;
}

bool EquipmentAbilityController::HasActiveEquipmentEffect(EquipmentItem equipmentItem) const {
    return std::any_of(activeEquipmentEffects.begin(), activeEquipmentEffects.end(),
                       [equipmentItem](const ActiveEquipmentEffect& effect) {
                           return effect.itemType == equipmentItem;
                       });
}

Card* EquipmentAbilityController::GetTargetCardByID(std::int32_t id) const {
    Card* target = nullptr;
    for (Card* card : item_support::BoardCards()) {
        if (card && card->cardID == id) {
            target = card;
        }
    }
    return target;
}

// Drops entries bound to the card. Entries that other cards hold with this card as their target
// stay, and their undo then finds no such card on the board.
void EquipmentAbilityController::RemoveCardFromActiveEffects(const Card* cardToRemove) {
    if (!cardToRemove) {
        return;
    }
    const auto removed = std::erase_if(
        activeEquipmentEffects,
        [&](const ActiveEquipmentEffect& effect) { return effect.cardID == cardToRemove->cardID; });
    platform::Log::Message("removed {} equipment effects of card {}", removed,
                           cardToRemove->cardID);
}

// Dropping the entries is also what lets once-per-turn items act again, because their guards ask
// HasActiveEquipmentEffect. The effects themselves are not reversed here. The panel is redrawn
// after the erase so that it shows the shortened list.
void EquipmentAbilityController::ResetActiveEquipmentEffects() {
    std::erase_if(activeEquipmentEffects, [](const ActiveEquipmentEffect& effect) {
        return effect.itemType != Item::FrostMatrix3;
    });
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (game && game->playerEquipmentInventoryUIController) {
        game->playerEquipmentInventoryUIController->UpdateActiveItemsUI();
    }
}

// A null card is stored as id -1. The returned reference points into the vector, so fill in the
// undo details at once: a later registration can reallocate the vector and leave the reference
// dangling. No check for an equal entry is made; callers test for one first if the item may act
// once.
ActiveEquipmentEffect& EquipmentAbilityController::RegisterActiveEquipmentEffect(
    const Card* card, EquipmentItem item, std::int32_t secondCardID,
    std::optional<std::vector<CardAbility>> affectedAbilities) {
    return activeEquipmentEffects.emplace_back(card ? card->cardID : -1, item,
                                               std::move(affectedAbilities), secondCardID);
}

// Gives each worn defensive item its chance to register before the callback runs, so that entries
// are in place when the caller goes on. An energy drain is not a hit: it skips the items but still
// answers the callback, as a caller may be waiting for it.
platform::Routine EquipmentAbilityController::CoCheckPlayerAttack(std::function<void(bool)> action,
                                                                  Card* cardToCheck,
                                                                  bool isEnergyDrain) {
    const bool canDodge = false;
    if (isEnergyDrain) {
        if (action) {
            action(canDodge);
        }
        co_return;
    }
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    // The shoes need a path of exactly one card; with none or two selected they stay out. The
    // helmet and the armor have no such condition.
    const bool onePathCard = game && game->selectedCards.size() == 1;
    if (onePathCard && IsEquipped(Item::SwiftShoes) &&
        !HasActiveEquipmentEffect(Item::SwiftShoes)) {
        co_await CoSwiftShoes(cardToCheck);
    }
    // The guard asks for an entry on any card, not just this attacker. Once the helmet has
    // registered against a first attacker, a second one in the same turn finds the entry and the
    // helmet is not started again.
    if (IsEquipped(Item::IronHelmet) && !HasActiveEquipmentEffect(Item::IronHelmet)) {
        co_await CoIronHelmet(cardToCheck);
    }
    if (IsEquipped(Item::ReflectingArmor) && !HasActiveEquipmentEffect(Item::ReflectingArmor)) {
        co_await CoReflectingArmor(cardToCheck);
    }
    if (action) {
        action(canDodge);
    }
}

platform::Routine EquipmentAbilityController::CoUpdateEquipmentAbility(
    const Equipment* currentEquipment, const Equipment* newEquipment) {
    (void)currentEquipment;
    (void)newEquipment;
    // A coroutine needs at least one co_ keyword in its body. This wait supplies it, and callers
    // can await the routine like the others.
    co_await platform::NextFrame{};
}

void EquipmentAbilityController::RemoveEntry(const ActiveEquipmentEffect& entry) {
    // The very entry, looked up again: an undo it waited for may have moved or removed it, and
    // another entry of the same card and item stands for an effect of its own.
    auto found = std::find(activeEquipmentEffects.begin(), activeEquipmentEffects.end(), entry);
    if (found != activeEquipmentEffects.end()) {
        activeEquipmentEffects.erase(found);
    }
}

platform::Routine EquipmentAbilityController::CoRevokePlayerAttack(Card* targetCard) {
    // Without its target there is nothing of this effect left to take back; undoing every
    // attack of the player's card instead would take back hits on cards still in play.
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    Card* player = game ? game->playerCard : nullptr;
    if (!targetCard || !player || !player->cardAbilityController) {
        co_return;
    }
    // Every attack of the player's card on the card goes, with all of its hits there; a
    // deselection takes back only those of its own selection.
    co_await player->cardAbilityController->CoRevokeAttackOtherCard(targetCard);
}

platform::Routine EquipmentAbilityController::CoUndoChainedEntry(
    Card* card, bool isCurse, std::optional<std::int32_t> /*curseEnergyMove*/) {
    if (!isCurse) {
        co_await CoRevokePlayerAttack(card);
    } else if (card && card->hasCurse) {
        // A curse already lifted (by an undo this lift or another one set off, which took the
        // rest of the chain with it) is not lifted twice.
        co_await card->CoToggleCurse(false, nullptr);
    }
}

// The board is searched first, so a board card wins if it shares the player card's id. Null means
// that neither has it.
Card* EquipmentAbilityController::BoardOrPlayerCard(std::int32_t id) const {
    if (Card* card = GetTargetCardByID(id)) {
        return card;
    }
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    Card* player = game ? game->playerCard : nullptr;
    return player && player->cardID == id ? player : nullptr;
}

// Handles two shapes of entry. One whose card and target are the same stands alone, and just that
// card is undone. Otherwise the sibling entries go first and the entry's own target last. For
// example, revoking 5 on 8 also undoes 6 on 9 from the same selection step, but leaves 7 on 7. The
// entry itself is left for CoRevokeEntry to remove.
platform::Routine EquipmentAbilityController::CoRevokeChainedEntries(ActiveEquipmentEffect entry,
                                                                     Card* affectedCard,
                                                                     bool isCurse) {
    if (entry.cardID == entry.targetCardID) {
        Card* own = affectedCard ? affectedCard : BoardOrPlayerCard(entry.targetCardID);
        co_await CoUndoChainedEntry(isCurse ? own : BoardOrPlayerCard(entry.targetCardID), isCurse,
                                    entry.curseEnergyMove);
        co_return;
    }
    // The other entries of the item that one card made on behalf of another, of the same
    // selection step: what another selection set off belongs to the board as it was before
    // this one. Entries of no selection (a resumed run) go together, as they always did.
    std::vector<ActiveEquipmentEffect> others;
    // The siblings are copied out before any undo starts, because the undos below wait and may
    // change the registry, which would invalidate an iteration over it.
    for (const auto& effect : activeEquipmentEffects) {
        if (effect.itemType == entry.itemType && !(effect == entry) &&
            effect.cardID != effect.targetCardID && effect.selectionStep == entry.selectionStep) {
            others.push_back(effect);
        }
    }
    std::vector<ActiveEquipmentEffect> collected;
    for (const auto& other : others) {
        // A sibling whose target can't be found is neither undone nor collected, so its entry
        // stays registered.
        if (Card* target = BoardOrPlayerCard(other.targetCardID)) {
            co_await CoUndoChainedEntry(target, isCurse, other.curseEnergyMove);
            collected.push_back(other);
        }
    }
    // Entries are removed after the loop of undos, so they are still visible to routines that run
    // during those undos. RemoveEntry does nothing for one that has already gone.
    for (const auto& done : collected) {
        RemoveEntry(done);
    }
    co_await CoUndoChainedEntry(BoardOrPlayerCard(entry.targetCardID), isCurse,
                                entry.curseEnergyMove);
}

platform::Routine EquipmentAbilityController::CoRevokeActiveEquipmentEffect(
    Card* affectedCard, EquipmentItem equipmentItem, bool isEndOfTurnRevoke) {
    if (!affectedCard) {
        co_return;
    }
    const ActiveEquipmentEffect* found = FindEntry(affectedCard->cardID, equipmentItem);
    if (!found) {
        co_return;
    }
    // The entry is copied into the routine's parameter here, while the pointer is still valid.
    co_await CoRevokeEntry(*found, affectedCard, isEndOfTurnRevoke);
}

// Looks for the target's own entry first and considers entries held by other cards only if there
// is none. An own entry from another selection ends the search. The source narrows the second
// search alone.
platform::Routine EquipmentAbilityController::CoRevokeEffectOnTarget(Card* target,
                                                                     EquipmentItem equipmentItem,
                                                                     std::int32_t selectionStep,
                                                                     const Card* source) {
    if (!target) {
        co_return;
    }
    // Step 0 on either side means no particular selection and matches. With a requested step of 3,
    // entries of step 3 or 0 qualify and one of step 2 does not.
    auto fromThisSelection = [selectionStep](const ActiveEquipmentEffect& effect) {
        return effect.selectionStep == 0 || selectionStep == 0 ||
               effect.selectionStep == selectionStep;
    };
    const ActiveEquipmentEffect* found = FindEntry(target->cardID, equipmentItem);
    Card* holder = target;
    if (found && !fromThisSelection(*found)) {
        co_return;
    }
    if (!found) {
        auto held = std::find_if(activeEquipmentEffects.begin(), activeEquipmentEffects.end(),
                                 [&](const ActiveEquipmentEffect& effect) {
                                     return effect.itemType == equipmentItem &&
                                            effect.targetCardID == target->cardID &&
                                            (!source || effect.cardID == source->cardID) &&
                                            fromThisSelection(effect);
                                 });
        if (held == activeEquipmentEffects.end()) {
            co_return;
        }
        found = &*held;
        // The entry is bound to the card that made it, not to the target, so that card is passed
        // on. It may be null when the holder has gone, which CoRevokeEntry allows for.
        holder = BoardOrPlayerCard(held->cardID);
    }
    co_await CoRevokeEntry(*found, holder, false);
}

platform::Routine EquipmentAbilityController::CoRevokeEntry(ActiveEquipmentEffect entry,
                                                            Card* affectedCard,
                                                            bool isEndOfTurnRevoke) {
    // entry is a copy: the undo waits for routines that change the registry. The card the
    // entry is bound to may have left the board; the rows that change it then skip it.
    bool canRevokeEffect = true;
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    Card* player = game ? game->playerCard : nullptr;
    EquipmentTaskController* tasks = game ? game->equipmentTaskController : nullptr;
    // Only board cards are searched, so this is null when the target is the player's card, has
    // left the board, or was never set (-1). The chained undos resolve their targets separately
    // through BoardOrPlayerCard for that reason.
    Card* second = GetTargetCardByID(entry.targetCardID);

    switch (entry.itemType) {
        // Takes back the amount noted in the entry, not a fixed number. The robe's energy also
        // counted toward a task total, which must drop by the same amount. The HUD is refreshed
        // last, to show the new energy.
        case Item::BlacksmithHelmet:
        case Item::CultistRobe3:
            if (player) {
                player->energy -= entry.energyRestored;
            }
            if (tasks && entry.itemType == Item::CultistRobe3) {
                tasks->amountOfEnergyGainedThroughAttacks -= entry.energyRestored;
            }
            item_support::RefreshHud();
            break;
        case Item::RageGem:
            if (affectedCard && affectedCard->cardAbilities) {
                for (auto& ability : *affectedCard->cardAbilities) {
                    const bool dealsDamage = ability.abilityActionType == Action::DealDamage ||
                                             ability.abilityActionType == Action::DealRandomDamage;
                    // Reverses the extra point on each damage ability: 4 becomes 3 and 1 becomes
                    // 0. An amount already at 0 stays there instead of going negative.
                    if (dealsDamage && ability.abilityActionAmount >= 1) {
                        ability.abilityActionAmount -= 1;
                    }
                }
            }
            if (affectedCard) {
                affectedCard->UpdateCard();
            }
            break;
        case Item::BlacksmithGloves:
            if (second) {
                // The gloves made the card 1 cheaper, so the undo raises its cost by 1 again.
                second->energy += 1;
                second->UpdateCard();
            }
            break;
        case Item::IronBoots:
            // On a deselection, a bleed that Whetstone1 put on the kicked card goes with the kick.
            // Its entry is erased here too, so that a later Whetstone1 step can't clear the same
            // bleed and lower the task count twice. At the per-turn reset the bleed stays and only
            // the kick is taken back.
            if (!isEndOfTurnRevoke && affectedCard) {
                auto bleed =
                    std::find_if(activeEquipmentEffects.begin(), activeEquipmentEffects.end(),
                                 [&](const ActiveEquipmentEffect& effect) {
                                     return effect.itemType == Item::Whetstone1 &&
                                            effect.targetCardID == affectedCard->cardID;
                                 });
                if (bleed != activeEquipmentEffects.end()) {
                    activeEquipmentEffects.erase(bleed);
                    ClearBleed(*affectedCard, tasks);
                }
            }
            co_await CoRevokePlayerAttack(second);
            break;
        case Item::Whetstone1:
            if (second) {
                ClearBleed(*second, tasks);
            }
            break;
        case Item::Whetstone4:
            co_await CoRevokeChainedEntries(entry, affectedCard, true);
            break;
        case Item::CultistRobe2:
            co_await CoRevokePlayerAttack(second);
            break;
        case Item::CultistRobe1:
            // The task total drops by the noted damage even if the target has gone;
            // CoRevokePlayerAttack then does nothing for a null target.
            if (tasks) {
                tasks->amountOfDamageByHealing -= entry.damageDealt;
            }
            co_await CoRevokePlayerAttack(second);
            break;
        case Item::FireStone2:
        case Item::FireStone3: {
            platform::Routine undo = CoUndoFireStoneEffect(entry);
            co_await undo;
            break;
        }
        case Item::FrostMatrix1:
        case Item::FrostMatrix4: {
            platform::Routine undo = CoUndoFrostMatrixEffect(entry, affectedCard);
            co_await undo;
            break;
        }
        case Item::Battery1:
            if (second) {
                co_await second->CoToggleShocked(false);
            }
            // The shock goes back to the card it was taken from, with the entry already gone.
            canRevokeEffect = false;
            RemoveEntry(entry);
            if (affectedCard) {
                co_await affectedCard->CoToggleShocked(true);
            }
            break;
        case Item::Battery4:
            if (second) {
                co_await second->CoToggleShocked(false);
            }
            break;
        case Item::BoneSigil2:
            co_await CoRevokeChainedEntries(entry, affectedCard, false);
            break;
        case Item::CurseOnDamage:
        case Item::IceDamageFreeze:
        case Item::LightningDamageAdjacentDamage:
        case Item::PhysicalDamageBleed: {
            platform::Routine undo = CoUndoHitCharmEffect(entry, affectedCard, canRevokeEffect);
            co_await undo;
            break;
        }
        // Items without a row have no stored change to reverse. For SwiftShoes, IronHelmet and
        // ReflectingArmor, removing the entry is the whole undo.
        default:
            platform::Log::Message("equipment effect {} of card {} removed",
                                   platform::EnumName(entry.itemType), entry.cardID);
            break;
    }
    // A row that has already removed its entry clears the flag. Removing it again could erase a
    // second, equal entry that stands for another effect.
    if (canRevokeEffect) {
        RemoveEntry(entry);
    }
    co_await platform::WaitForEndOfFrame{};
}

// Walks a fixed list of items and undoes at most one entry of each for the card, except for the
// helmet, which is handled across the path. Each undo finishes before the next lookup, so a step
// sees what earlier steps removed.
platform::Routine EquipmentAbilityController::CoRevokeActiveEquipmentForCard(
    Card* card, bool isResetFromClearStates, std::int32_t selectionStep) {
    struct Step {
        Item item;
        // The per-turn reset leaves these in place.
        bool skippedOnReset;
    };
    // An item must be listed to be undone by this routine. Battery4, CultistRobe1 and CultistRobe3
    // have undo rows but are not listed, so their entries remain until another call revokes or
    // resets them. Keep the order when adding rows, since later undos rely on earlier ones.
    static constexpr Step kOrder[] = {
        {Item::RageGem, false},
        {Item::IronBoots, false},
        {Item::SwiftShoes, false},
        {Item::IronHelmet, false},
        {Item::ReflectingArmor, false},
        {Item::BlacksmithHelmet, false},
        // Newest first: a selection freezes its card (FrostMatrix1), shocks the frozen card
        // (FrostMatrix4), then passes the shock on (Battery1); undone the other way round the
        // passed shock would come back to a card that had none.
        {Item::Whetstone1, true},
        {Item::Battery1, true},
        {Item::FrostMatrix4, true},
        {Item::FrostMatrix1, true},
        {Item::Whetstone2, false},
        {Item::Whetstone4, false},
        {Item::FireStone1, false},
        {Item::FireStone2, false},
        {Item::FireStone3, false},
        {Item::BlacksmithGloves, false},
        {Item::FocusCap, false},
        {Item::Battery2, false},
        {Item::CultistRobe2, false},
        {Item::MithrilChainmail, false},
        {Item::BoneSigil2, false},
    };
    if (!card) {
        co_return;
    }
    for (const Step& step : kOrder) {
        if (step.skippedOnReset && isResetFromClearStates) {
            continue;
        }
        if (step.item == Item::BlacksmithHelmet) {
            // The helmet's energy belongs to the path: every selected card that holds one.
            GameFeedbackHooks* game = GameFeedbackHooks::Instance();
            // The path is copied because each undo waits, and the selection could change
            // meanwhile. The selection step is not consulted for the helmet.
            const std::vector<Card*> path = game ? game->selectedCards : std::vector<Card*>{};
            for (Card* selected : path) {
                if (CheckIfCardHasActiveEquipmentEffect(selected, step.item)) {
                    co_await CoRevokeActiveEquipmentEffect(selected, step.item, false);
                }
            }
            continue;
        }
        const ActiveEquipmentEffect* entry = FindEntry(card->cardID, step.item);
        // An entry is held back only when both steps are known and differ. For a call with step 3,
        // an entry of step 2 stays, while entries of step 3 or 0 are undone. A call with step 0
        // holds nothing back.
        const bool madeByAnotherSelection = entry && selectionStep != 0 &&
                                            entry->selectionStep != 0 &&
                                            entry->selectionStep != selectionStep;
        if (entry && !madeByAnotherSelection) {
            // Only the boots treat the reset differently: the flag keeps the kicked card's bleed,
            // in line with the Whetstone1 step being skipped on a reset.
            const bool isEndOfTurnRevoke = step.item == Item::IronBoots && isResetFromClearStates;
            co_await CoRevokeActiveEquipmentEffect(card, step.item, isEndOfTurnRevoke);
        }
    }
    co_await platform::NextFrame{};
}
