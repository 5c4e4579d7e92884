#pragma once

// What the item and charm routines share: where the game's managers are (the same lookups as
// the ability engine's actions), which cards they may pick, how the player's card strikes for
// an item, how a use and a heal of the player show.

#include <cstdint>
#include <functional>
#include <vector>

#include "abilities/actions/ActionSupport.h"
#include "data/DamageRecievedThisTurn.h"
#include "data/Equipment.h"
#include "platform/Math.h"
#include "platform/Routine.h"

class Card;
class GameFeedbackHooks;

namespace item_support {

using Item = Equipment::EquipmentItem;
using DamageType = DamageRecievedThisTurn::DamageType;
using Trigger = CardAbility::AbilityTrigger;
using action_support::Game;
using action_support::HasFilter;
using action_support::PlayerCard;
using action_support::RefreshHud;
using action_support::Tasks;

std::int32_t TurnCounter();
// The deck's maximum energy; 0 without a run deck.
std::int32_t MaxEnergy();
// The cards on the board, in board order.
std::vector<Card*> BoardCards();

// Monsters and obstacles on the board in board order, the living ones only when asked.
std::vector<Card*> MonstersAndObstacles(bool aliveOnly);
// The monsters and obstacles orthogonally next to the card, in board order, that pass the
// test (every one without a test).
std::vector<Card*> AdjacentMonstersAndObstacles(
    const Card& card, const std::function<bool(const Card&)>& passes = {});

// A card an item may strike beside another: alive and not permanent.
bool IsLivingAndMortal(const Card& card);

// The card of the list a fresh generator seeded with seed draws from index `from` on; null when
// nothing is left to draw from.
Card* SeededPick(const std::vector<Card*>& candidates, std::int32_t seed, std::int32_t from = 0);

// The item's icon in the panel shakes and sends a particle to the position; not waited for.
void ShowInteraction(Item item, platform::Vector3 position);
void ShowInteractionAt(Item item, const Card* card);
void ShowInteractionAtPortrait(Item item);

// The player is healed by an item: the floater and the display at the portrait, and the item's
// icon there.
void ShowPlayerHeal(Item item, std::int32_t amount);

// The player's maximum health before this turn's damage and gains (the card's original
// maximum), and what is missing of it now.
std::int32_t PlayerMissingHealth(const Card& player);

// The player's card strikes the target on behalf of an item.
platform::Routine CoItemHit(Card* target, std::int32_t damage, DamageType damageType,
                            bool isStrikeAttack);

}  // namespace item_support
