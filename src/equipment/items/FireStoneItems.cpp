// The fire stones: what a burning card in the path does for the player, and their undo.
#include <algorithm>
#include <vector>

#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/ItemSupport.h"
#include "run/GameController.h"
#include "view/UIController.h"

using namespace item_support;

// Only records the use and shows it; no health, energy or damage changes here.
platform::Routine EquipmentAbilityController::CoFireStone1(Card* targetCard) {
    if (targetCard) {
        RegisterActiveEquipmentEffect(targetCard, Item::FireStone1);
        ShowInteractionAt(Item::FireStone1, targetCard);
    }
    co_await platform::NextFrame{};
}

// Burning targetCard makes the player's card strike one orthogonal neighbour that is alive and not
// permanent. The entry is keyed to the burning card, so each burning card strikes once while its
// entry stands.
platform::Routine EquipmentAbilityController::CoFireStone2(Card* targetCard) {
    if (!targetCard || CheckIfCardHasActiveEquipmentEffect(targetCard, Item::FireStone2)) {
        co_await platform::NextFrame{};
        co_return;
    }
    // Seeded by the burning card's cell: selecting it again this turn picks the same card.
    Card* chosen = SeededPick(AdjacentMonstersAndObstacles(*targetCard, IsLivingAndMortal),
                              targetCard->x + targetCard->y);
    if (!chosen) {
        co_await platform::NextFrame{};
        co_return;
    }
    // The neighbour's id is kept because CoUndoFireStoneEffect finds the struck card through
    // targetCardID.
    RegisterActiveEquipmentEffect(targetCard, Item::FireStone2, chosen->cardID);
    ShowInteractionAt(Item::FireStone2, targetCard);
    // The bonus depends on the struck neighbour, not the burning card: with Whetstone2 and
    // FocusCap, a bleeding neighbour at 6 health takes 2 + 1 + 3 = 6.
    const std::int32_t damage = 2 + GetItemDamageBonus(*chosen);
    co_await CoItemHit(chosen, damage, DamageType::fire, false);
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoFireStone3(Card* targetCard) {
    GameController* game = GameController::Instance();
    Card* player = PlayerCard();
    if (!targetCard || !game || !player ||
        CheckIfCardHasActiveEquipmentEffect(targetCard, Item::FireStone3)) {
        co_await platform::NextFrame{};
        co_return;
    }
    const std::int32_t missing = MaxEnergy() - player->currentEnergy();
    // Full energy leaves no entry, so a later call for the same card can still pay out.
    if (missing <= 0) {
        co_await platform::NextFrame{};
        co_return;
    }
    // Missing 1 gives 1, missing 3 gives 2. The counter, the entry and the energy update all use
    // this capped amount, which the undo relies on.
    const std::int32_t amount = std::min(2, missing);
    game->UpdatePlayerEnergy(amount, targetCard->cardID);
    if (EquipmentTaskController* tasks = Tasks()) {
        tasks->amountOfEnergyFromBurnedCards += amount;
    }
    RegisterActiveEquipmentEffect(targetCard, Item::FireStone3).energyRestored = amount;
    ShowInteractionAtPortrait(Item::FireStone3);
    co_await platform::NextFrame{};
}

// Puts the burn out without registering an entry, so this routine leaves nothing for the undo to
// read.
platform::Routine EquipmentAbilityController::CoFireStone4(Card* card) {
    if (!card || !card->hasBurn) {
        co_return;
    }
    ShowInteractionAt(Item::FireStone4, card);
    co_await card->CoToggleBurn(false);
}

platform::Routine EquipmentAbilityController::CoUndoFireStoneEffect(
    const ActiveEquipmentEffect& entry) {
    if (entry.itemType == Item::FireStone2) {
        co_await CoRevokePlayerAttack(GetTargetCardByID(entry.targetCardID));
        co_return;
    }
    // FireStone3: the energy this entry gave goes; the card's own payment stays.
    if (EquipmentTaskController* tasks = Tasks()) {
        tasks->amountOfEnergyFromBurnedCards -= entry.energyRestored;
    }
    if (Card* player = PlayerCard()) {
        auto& log = player->energyChangedThisTurn;
        // Searches from the newest change backwards. Card id, direction and amount must all match,
        // so that a payment made with the same card is not taken for the gain.
        const auto restore =
            std::find_if(log.rbegin(), log.rend(), [&](const EnergyChangedThisTurn& change) {
                return change.cardID == entry.cardID && change.wasIncreased &&
                       change.amount == entry.energyRestored;
            });
        if (restore != log.rend()) {
            // A reverse iterator's base() points one element further on, hence the step first: for
            // a match at index 1, restore.base() is index 2 and next(restore).base() is index 1.
            log.erase(std::next(restore).base());
        }
    }
    if (GameFeedbackHooks* game = Game(); game && game->uiController) {
        game->uiController->UpdateUI();
    }
}
