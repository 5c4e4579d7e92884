#pragma once

#include <cstdint>
#include <vector>

#include "data/DamageRecievedThisTurn.h"
#include "data/Equipment.h"
#include "equipment/items/ClassItemSupport.h"
#include "platform/Routine.h"

class Card;
class GameController;

// The few questions and steps that the regular and class item routines share beyond those of
// the class items' support: which cards they may pick, how the player's card strikes for an
// item, how a heal of the player shows.
namespace item_support {

using Item = Equipment::EquipmentItem;
using class_items::CoItemHit;
using class_items::ShowInteractionAt;
using class_items::ShowInteractionAtPortrait;
using class_items::TurnCounter;

// Monsters and obstacles on the board in board order, the living ones only when asked.
std::vector<Card*> MonstersAndObstacles(bool aliveOnly);

// The card of the list a fresh generator seeded with seed draws from index `from` on; null when
// nothing is left to draw from.
Card* SeededPick(const std::vector<Card*>& candidates, std::int32_t seed, std::int32_t from = 0);

// The player is healed by an item: the floater and the display at the portrait, and the item's
// icon there.
void ShowPlayerHeal(Item item, std::int32_t amount);

// The player's maximum health before this turn's damage and gains (the card's original
// maximum), and what is missing of it now.
std::int32_t PlayerMissingHealth(const Card& player);

}  // namespace item_support
