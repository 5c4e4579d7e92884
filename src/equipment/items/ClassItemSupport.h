#pragma once

// What the class-item and charm routines share: where the board and the player are, the
// interaction feedback of the panel, the item hit of the player's card and its bonuses.

#include <cstdint>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "run/GameController.h"

namespace class_items {

using Item = Equipment::EquipmentItem;
using DamageType = DamageRecievedThisTurn::DamageType;
using Trigger = CardAbility::AbilityTrigger;

inline GameController* Game() {
    return GameController::Instance();
}

inline Card* Player() {
    GameController* game = Game();
    return game ? game->playerCard : nullptr;
}

inline EquipmentTaskController* Tasks() {
    GameController* game = Game();
    return game ? game->equipmentTaskController : nullptr;
}

inline std::int32_t TurnCounter() {
    GameController* game = Game();
    return game ? game->turnCounter : 0;
}

// The deck's maximum energy; 0 without a run deck.
inline std::int32_t MaxEnergy() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->currentPlayerDeck ? progress->currentPlayerDeck->playerEnergy : 0;
}

inline std::vector<Card*> BoardCards() {
    GameController* game = Game();
    return game ? game->cards : std::vector<Card*>{};
}

// The item's icon in the panel shakes and sends a particle to the position; not waited for.
inline void ShowInteraction(Item item, platform::Vector3 position) {
    GameController* game = Game();
    if (!game) {
        return;
    }
    if (PlayerEquipmentInventoryUIController* panel = game->playerEquipmentInventoryUIController) {
        panel->StartRoutine(panel->CoDisplayEquipmentInteraction(item, position));
    }
}

inline void ShowInteractionAt(Item item, const Card* card) {
    if (card) {
        ShowInteraction(item, card->position());
    }
}

inline void ShowInteractionAtPortrait(Item item) {
    GameController* game = Game();
    if (game && game->PlayerPortraitAnchor) {
        ShowInteraction(item, game->PlayerPortraitAnchor->position());
    }
}

// The bonus every item hit gets: one more on a bleeding card with Whetstone2, three more on a
// card of 5 health or more with FocusCap.
inline std::int32_t ItemDamageBonus(const Card& target) {
    return EquipmentAbilityController::GetItemDamageBonus(target);
}

// The player's card strikes the target on behalf of an item.
inline platform::Routine CoItemHit(Card* target, std::int32_t damage, DamageType damageType,
                                   bool isStrikeAttack) {
    Card* player = Player();
    if (!player || !player->cardAbilityController || !target) {
        co_return;
    }
    co_await player->cardAbilityController->CoTriggerAttackOtherCard(
        target, damage, Trigger::OnSelect, false, damageType, isStrikeAttack);
}

// The summon names BoneSigil1 makes for the board and piles as they stand: up to three cards in
// all, names not yet present first, in the turn's seeded order.
std::vector<CardEnumerations::CardName> ChooseSummons(const GameController& game);
// Where the summons are shown before they fly to their pile, in the order they are made.
std::vector<platform::Vector3> SummonPositions(const GameController& game, std::size_t count);

}  // namespace class_items
