/*
 * Gives the item routines their common steps: gather candidate cards, pick one repeatably, strike
 * it through the player's card and show the item's use. The lists start from BoardCards and keep
 * its order, which SeededPick depends on for giving the same card again. Callers add
 * GetItemDamageBonus to the damage themselves before CoItemHit. Where a manager or the player's
 * card is absent, the helpers fall back to 0, an empty list or doing nothing, so callers need no
 * checks of their own for that.
 */
#include "equipment/items/ItemSupport.h"

#include <string>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "run/GameFeedbackHooks.h"
#include "view/Floater.h"

namespace item_support {

std::int32_t TurnCounter() {
    const GameFeedbackHooks* game = Game();
    return game ? game->turnCounter : 0;
}

std::int32_t MaxEnergy() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress && progress->currentPlayerDeck ? progress->currentPlayerDeck->playerEnergy : 0;
}

// Returns a copy of the list, so a caller's loop is unaffected if the board's list changes during
// an await. The cards themselves are not copied, and the callers here check for null entries.
std::vector<Card*> BoardCards() {
    const GameFeedbackHooks* game = Game();
    return game ? game->cards : std::vector<Card*>{};
}

std::vector<Card*> MonstersAndObstacles(bool aliveOnly) {
    std::vector<Card*> found;
    for (Card* card : BoardCards()) {
        if (card && card->IsMonsterOrObstacle() &&
            (!aliveOnly || card->CheckIfCardCurrentValueIsAboveZero())) {
            found.push_back(card);
        }
    }
    return found;
}

std::vector<Card*> AdjacentMonstersAndObstacles(const Card& card,
                                                const std::function<bool(const Card&)>& passes) {
    std::vector<Card*> found;
    for (Card* other : BoardCards()) {
        if (other && other != &card && other->IsMonsterOrObstacle() &&
            other->IsOrthogonallyAdjacentTo(card) && (!passes || passes(*other))) {
            found.push_back(other);
        }
    }
    return found;
}

bool IsLivingAndMortal(const Card& card) {
    return !card.isPermanent && card.CheckIfCardCurrentValueIsAboveZero();
}

// Each call builds a new generator, so the result depends only on the seed, the list with its
// order, and from. Three candidates with from 1 can give index 1 or 2; one candidate with from 1
// gives null.
Card* SeededPick(const std::vector<Card*>& candidates, std::int32_t seed, std::int32_t from) {
    const auto count = static_cast<std::int32_t>(candidates.size());
    if (count <= from) {
        return nullptr;
    }
    SubtractiveRandom seeded(seed);
    return candidates[static_cast<std::size_t>(seeded.Next(from, count))];
}

void ShowInteraction(Item item, platform::Vector3 position) {
    GameFeedbackHooks* game = Game();
    if (!game) {
        return;
    }
    if (PlayerEquipmentInventoryUIController* panel = game->playerEquipmentInventoryUIController) {
        panel->StartRoutine(panel->CoDisplayEquipmentInteraction(item, position));
    }
}

void ShowInteractionAt(Item item, const Card* card) {
    if (card) {
        ShowInteraction(item, card->position());
    }
}

void ShowInteractionAtPortrait(Item item) {
    GameFeedbackHooks* game = Game();
    if (game && game->PlayerPortraitAnchor) {
        ShowInteraction(item, game->PlayerPortraitAnchor->position());
    }
}

// Display only: the caller must already have changed the player's health.
void ShowPlayerHeal(Item item, std::int32_t amount) {
    GameFeedbackHooks* game = Game();
    if (!game) {
        return;
    }
    if (game->PlayerPortraitAnchor) {
        game->CreateFloaterWithIcon(std::to_string(amount), Floater::FloaterType::health,
                                    game->PlayerPortraitAnchor);
    }
    RefreshHud();
    ShowInteractionAtPortrait(item);
}

// Can be negative: a maximum of 10 with 12 current health gives -2, and a player without original
// card data counts as having a maximum of 0. Test for a value above 0 before healing by it.
std::int32_t PlayerMissingHealth(const Card& player) {
    const std::int32_t maximum = player.originalCardData ? player.originalCardData->maxHealth : 0;
    return maximum - player.currentHealth();
}

// Ends silently when the player's card, its ability controller or the target is absent. Callers
// that registered an entry beforehand keep it even though no damage was dealt.
platform::Routine CoItemHit(Card* target, std::int32_t damage, DamageType damageType,
                            bool isStrikeAttack) {
    Card* player = PlayerCard();
    if (!player || !player->cardAbilityController || !target) {
        co_return;
    }
    co_await player->cardAbilityController->CoTriggerAttackOtherCard(
        target, damage, Trigger::OnSelect, false, damageType, isStrikeAttack);
}

}  // namespace item_support

// The two bonuses add up to 0, 1, 3 or 4. FocusCap needs at least 5 current health, so the value
// must be read before the hit lowers it.
std::int32_t EquipmentAbilityController::GetItemDamageBonus(const Card& targetCard) {
    std::int32_t bonus = 0;
    if (IsEquipped(EquipmentItem::Whetstone2) && targetCard.hasBleed) {
        bonus += 1;
    }
    if (IsEquipped(EquipmentItem::FocusCap) && targetCard.currentHealth() > 4) {
        bonus += 3;
    }
    return bonus;
}
