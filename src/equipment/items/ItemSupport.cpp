#include "equipment/items/ItemSupport.h"

#include <string>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "run/GameController.h"
#include "view/UIController.h"

namespace item_support {

std::vector<Card*> MonstersAndObstacles(bool aliveOnly) {
    std::vector<Card*> found;
    GameController* game = GameController::Instance();
    if (!game) {
        return found;
    }
    for (Card* card : game->cards) {
        if (card && card->IsMonsterOrObstacle() &&
            (!aliveOnly || card->CheckIfCardCurrentValueIsAboveZero())) {
            found.push_back(card);
        }
    }
    return found;
}

Card* SeededPick(const std::vector<Card*>& candidates, std::int32_t seed, std::int32_t from) {
    const auto count = static_cast<std::int32_t>(candidates.size());
    if (count <= from) {
        return nullptr;
    }
    SubtractiveRandom seeded(seed);
    return candidates[static_cast<std::size_t>(seeded.Next(from, count))];
}

void ShowPlayerHeal(Item item, std::int32_t amount) {
    GameController* game = GameController::Instance();
    if (!game) {
        return;
    }
    if (game->PlayerPortraitAnchor) {
        game->CreateFloaterWithIcon(std::to_string(amount), Floater::FloaterType::health,
                                    game->PlayerPortraitAnchor);
    }
    if (game->uiController) {
        game->uiController->UpdateUI();
    }
    ShowInteractionAtPortrait(item);
}

std::int32_t PlayerMissingHealth(const Card& player) {
    const std::int32_t maximum = player.originalCardData ? player.originalCardData->maxHealth : 0;
    return maximum - player.currentHealth();
}

}  // namespace item_support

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
