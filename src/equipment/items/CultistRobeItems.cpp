// The CultistRobe class items: a heal of the player strikes a drawn card (1), unpaid energy
// strikes a drawn card (2), a hit on the player gives energy (3), health lost gives a blood
// sacrifice card (4). Tier 5 has no effect: nothing in the game gives it one.
#include "board/BoardController.h"
#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/items/ItemSupport.h"
#include "platform/Log.h"
#include "run/GameController.h"

using namespace item_support;

// Turns a heal into a strike on a random living monster or obstacle anywhere on the board. The
// entry registered for targetCard limits it to one strike per card for as long as that entry
// stands. CoGainHealthAndEnerg calls it with the player's card and a heal of 1.
platform::Routine EquipmentAbilityController::CoCultistRobe1(Card* targetCard,
                                                             std::int32_t damageValue) {
    Card* chosen = nullptr;
    if (targetCard && !CheckIfCardHasActiveEquipmentEffect(targetCard, Item::CultistRobe1)) {
        // The seed is the sum of the cell's coordinates, so cells (1,2) and (2,1) both seed with 3
        // and pick the same card from the same candidate list.
        chosen = SeededPick(MonstersAndObstacles(true), targetCard->x + targetCard->y);
    }
    // Null stands for three cases here: no target card, an entry already registered for it, or no
    // living candidate. None of them leaves an entry behind.
    if (!chosen) {
        co_await platform::NextFrame{};
        co_return;
    }
    // Registered before the hit is awaited, so a second call for this card during the hit stops at
    // the check above. damageDealt holds the plain value without the item bonus: a heal of 1
    // against a bleeding card with Whetstone2 strikes for 2 but records 1.
    RegisterActiveEquipmentEffect(targetCard, Item::CultistRobe1, chosen->cardID).damageDealt =
        damageValue;
    ShowInteractionAt(Item::CultistRobe1, chosen);
    GameController* game = GameController::Instance();
    if (game && game->equipmentTaskController) {
        game->equipmentTaskController->amountOfDamageByHealing += damageValue;
    }
    co_await CoItemHit(chosen, damageValue + GetItemDamageBonus(*chosen),
                       DamageRecievedThisTurn::DamageType::physical, true);
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoCultistRobe2(Card* targetCard,
                                                             std::int32_t damageValue) {
    Card* chosen = nullptr;
    if (targetCard && !CheckIfCardHasActiveEquipmentEffect(targetCard, Item::CultistRobe2)) {
        chosen = SeededPick(MonstersAndObstacles(true), targetCard->x + targetCard->y);
    }
    if (!chosen) {
        co_await platform::NextFrame{};
        co_return;
    }
    // The struck card's id goes in as the second card, as with the first robe, but no damage
    // amount is stored and no task counter moves.
    RegisterActiveEquipmentEffect(targetCard, Item::CultistRobe2, chosen->cardID);
    ShowInteractionAt(Item::CultistRobe2, chosen);
    co_await CoItemHit(chosen, damageValue + GetItemDamageBonus(*chosen),
                       DamageRecievedThisTurn::DamageType::physical, true);
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoCultistRobe3(Card* targetCard) {
    GameController* game = GameController::Instance();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!game || !game->playerCard || !targetCard) {
        co_await platform::NextFrame{};
        co_return;
    }
    // Without a run deck the maximum is 0, so a player at 0 or more energy gains nothing. With a
    // maximum of 3, energy 2 gives 1 and energy 3 gives 0.
    const std::int32_t maximum =
        progress && progress->currentPlayerDeck ? progress->currentPlayerDeck->playerEnergy : 0;
    // The gain never passes the maximum; a hit at full energy still counts as the robe's use.
    const std::int32_t amount = game->playerCard->currentEnergy() < maximum ? 1 : 0;
    if (game->equipmentTaskController) {
        game->equipmentTaskController->amountOfEnergyGainedThroughAttacks += amount;
    }
    game->UpdatePlayerEnergy(amount, 0);
    // Stores what was really given, 0 or 1, rather than a flat 1.
    RegisterActiveEquipmentEffect(targetCard, Item::CultistRobe3).energyRestored = amount;
    ShowInteractionAtPortrait(Item::CultistRobe3);
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoCultistRobe4() {
    GameController* game = GameController::Instance();
    if (!game) {
        co_return;
    }
    ShowInteractionAtPortrait(Item::CultistRobe4);
    if (BoardController* board = game->boardController) {
        co_await board->CoAddNewCardWithName(Card::CardName::BloodSacrifice, true);
        const GameDataManager* data = GameDataManager::Instance();
        const std::optional<CardData> shown =
            data ? data->GetCardDataFromCardDatabaseByCardName(Card::CardName::BloodSacrifice)
                 : std::nullopt;
        // A failed lookup only skips the display; the board was already asked to add the card.
        if (shown) {
            co_await board->CoDisplayNewCards(*shown, true, nullptr);
        } else {
            platform::Log::Error("the card database holds no BloodSacrifice card to show");
        }
    }
    // The count of lost health starts over once the card routines have finished, and also when
    // there is no board to add a card to.
    game->playerHealthLost = 0;
    co_await platform::NextFrame{};
}
