/*
 * Shows the worn equipment as pooled icons on a grid of 7 by 3 slots and keeps them in step with
 * play. UpdateItems reads the saved equipment list, returns the old icons to the pool and spawns
 * one per entry into displayedItems, which the other methods search. UpdateActiveItemsUI fades
 * icons by the ability registry's entries, and CoDisplayEquipmentInteraction shakes an icon, sends
 * out a particle and then refreshes the fading. Start waits one frame before the first build,
 * because the records are read during that frame.
 */
#include "equipment/PlayerEquipmentInventoryUIController.h"

#include <algorithm>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/InventoryItemManager.h"
#include "equipment/PlayerEquipmentInventoryUIItemController.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "view/PathParticleController.h"

namespace {

using Item = Equipment::EquipmentItem;

constexpr float kFadedAlpha = 0.3f;

// Icons must go back to the pool they were spawned from, so both calls go through here.
platform::ObjectPool& GamePool() {
    return platform::ObjectPool::Get("Game");
}

}  // namespace

PlayerEquipmentInventoryUIController::PlayerEquipmentInventoryUIController()
    : platform::SceneObject("PlayerEquipmentInventoryUIController") {
    // The panel sits at the foot of the table, between the health and the discard counts.
    localPosition = {0, -412, 0};
    auto* backdrop = CreateChild<platform::Sprite>("backdrop");
    // Seven columns and three rows at 38 units, plus a rim of 4 on each side, give 274 by 122.
    backdrop->size = {slotSpacing * slotColumns + 8, slotSpacing * slotRows + 8};
    backdrop->SetColor({0.16f, 0.12f, 0.10f, 0.85f});
    backdrop->sortingOrder = 55;
    // Columns form the outer loop, and FillSlotGrid's index depends on this order.
    for (int i = 0; i < slotColumns; ++i) {
        for (int j = 0; j < slotRows; ++j) {
            auto* slot = CreateChild<platform::SceneObject>("slot");
            // Centres the grid on the panel: columns run from -114 to 114, and rows from 38 down
            // to -38, so row 0 is on top. The integer halves are exact because both counts are
            // odd.
            slot->localPosition = {slotSpacing * static_cast<float>(i - (slotColumns - 1) / 2),
                                   slotSpacing * static_cast<float>((slotRows - 1) / 2 - j), 0};
            slotTransforms.push_back(slot);
        }
    }
}

void PlayerEquipmentInventoryUIController::Start() {
    FillSlotGrid();
    StartRoutine(CoShowWornItems(), "CoShowWornItems");
}

platform::Routine PlayerEquipmentInventoryUIController::CoShowWornItems() {
    // The game controller reads the run's records in its own start, in this same frame.
    co_await platform::NextFrame{};
    // False leaves the player's maximum health alone on this first build.
    UpdateItems(false);
}

void PlayerEquipmentInventoryUIController::FillSlotGrid() {
    for (int i = 0; i < slotColumns; ++i) {
        for (int j = 0; j < slotRows; ++j) {
            // Column 2, row 1 is entry 2 * 3 + 1 = 7 of the flat list.
            slotGrid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                slotTransforms[static_cast<std::size_t>(i * slotRows + j)];
        }
    }
}

// An item missing from this list keeps its full opacity even while it has an entry in the
// registry.
bool PlayerEquipmentInventoryUIController::FadesAfterUse(Item item) {
    switch (item) {
        case Item::IronHelmet:
        case Item::RageGem:
        case Item::FireGem:
        case Item::RogueHood:
        case Item::ReflectingArmor:
        case Item::BlacksmithGloves:
        case Item::MasterGloves:
        case Item::SwiftShoes:
        case Item::IronBoots:
        case Item::RageBoots:
        case Item::Whetstone1:
        case Item::FireStone1:
        case Item::FireStone2:
        case Item::FrostMatrix1:
        case Item::FrostMatrix3:
        case Item::FrostMatrix4:
        case Item::Battery1:
        case Item::Battery4:
        case Item::GainHealthAndEnergy:
        case Item::ReduceEnergyCostOfCard:
        case Item::NoBonfireConsume:
        case Item::DuplicateCard:
        case Item::AddRandomFriendly:
        case Item::EnemyRemove:
            return true;
        default:
            return false;
    }
}

void PlayerEquipmentInventoryUIController::UpdateItems(bool canUpdatePlayerStats) {
    ++updateItemsCount;
    // Covers a call that comes before Start has filled the grid.
    if (!slotGrid[0][0]) {
        FillSlotGrid();
    }
    // The old icons go before the records are checked, so a panel without equipment records ends
    // up empty.
    for (PlayerEquipmentInventoryUIItemController* item : displayedItems) {
        GamePool().Despawn(item);
    }
    displayedItems.clear();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentPlayerEquipment) {
        return;
    }
    for (const Equipment& worn : progress->currentPlayerEquipment->equipment) {
        auto* icon = GamePool().Spawn<PlayerEquipmentInventoryUIItemController>(
            "PlayerEquipmentInventoryUIItem", this);
        if (!icon) {
            platform::Log::Error("the panel's item template is missing from the pool");
            return;
        }
        if (InventoryItemManager* icons = InventoryItemManager::Instance()) {
            icon->icon->texture = icons->GetInventoryItemByName(worn.equipmentItem);
        }
        // The difference is the corner of the item's 3×3 template on the equipment grid. Adding 1
        // below gives the template's centre, from which the icon's Setup measures. A position of 4
        // with dragged cell 1 gives x = 3 and column 4.
        const int x = worn.gridItemXPos - worn.draggedCellXPos;
        const int y = worn.gridItemYPos - worn.draggedCellYPos;
        platform::Log::Message("FINAL: {}/{}", x, y);
        // A corner of -1 is still valid, since its centre falls in column 0. An x of 6 would give
        // column 7, which is held at 6 and reported.
        const int column = std::clamp(x + 1, 0, slotColumns - 1);
        const int row = std::clamp(y + 1, 0, slotRows - 1);
        if (column != x + 1 || row != y + 1) {
            platform::Log::Warning("the item {} lies outside the panel; shown at its edge",
                                   platform::EnumName(worn.equipmentItem));
        }
        icon->SetPosition(
            slotGrid[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)]->position());
        // The equipment and the texture must be in place before Setup, which derives the icon's
        // size and offset from them.
        icon->equipment = worn;
        // A reused icon may still carry the scale of a broken-off shake or the alpha of a fade.
        icon->localScale = platform::Vector3::One();
        icon->icon->SetAlpha(1);
        icon->Setup(this);
        displayedItems.push_back(icon);
        // The maximum is assigned from the deck's health plus the equipment offset, not added to,
        // so doing this once per worn item does not stack the bonus.
        if (progress->currentGameMode == GameBoardState::GameMode::endless &&
            canUpdatePlayerStats) {
            GameBoardState* game = GameBoardState::Instance();
            if (game && game->playerCard && game->playerCard->currentCardData &&
                progress->currentPlayerDeck) {
                game->playerCard->currentCardData->maxHealth =
                    progress->currentPlayerDeck->playerHealth +
                    EquipmentAbilityController::GetPlayerMaxHealthOffset();
            }
        }
    }
}

void PlayerEquipmentInventoryUIController::UpdateActiveItemsUI() {
    ++updateActiveItemsCount;
    const GameBoardState* game = GameBoardState::Instance();
    // Without a game or registry no item counts as used, so faded icons return to full opacity.
    const EquipmentAbilityController* registry = game ? game->equipmentAbilityController : nullptr;
    for (PlayerEquipmentInventoryUIItemController* item : displayedItems) {
        const Item worn = item->equipment.equipmentItem;
        const bool used = registry && std::any_of(registry->activeEquipmentEffects.begin(),
                                                  registry->activeEquipmentEffects.end(),
                                                  [worn](const ActiveEquipmentEffect& effect) {
                                                      return effect.itemType == worn;
                                                  });
        if (used && FadesAfterUse(worn)) {
            platform::Tween::Fade(item->icon, kFadedAlpha, 1).SetEase(platform::Ease::OutSine);
        } else if (item->icon->alpha() != 1) {
            // The check on alpha spares icons that are already opaque a needless tween.
            platform::Tween::Fade(item->icon, 1, 1).SetEase(platform::Ease::OutSine);
        }
    }
}

platform::Routine PlayerEquipmentInventoryUIController::CoDisplayEquipmentInteraction(
    EquipmentItem equipmentItem, platform::Vector3 targetPosition) {
    // Recorded even when no icon matches, so the list holds each request and not just those that
    // were drawn.
    displayedInteractions.push_back(equipmentItem);
    // Matches by item, so of two equal worn items the first in the list reacts.
    const auto found = std::find_if(displayedItems.begin(), displayedItems.end(),
                                    [equipmentItem](const auto* item) {
                                        return item->equipment.equipmentItem == equipmentItem;
                                    });
    if (found != displayedItems.end()) {
        PlayerEquipmentInventoryUIItemController* item = *found;
        // A second interaction can arrive during the first shake. Ending that tween and resetting
        // the scale makes the new shake start from normal size instead of a distorted one.
        platform::Tween::Kill(item);
        item->localScale = platform::Vector3::One();
        // The icon may be gone by the time the shake ends, so the callback holds a reference it
        // can test rather than a bare pointer.
        platform::ObjectRef<PlayerEquipmentInventoryUIItemController> ref(item);
        platform::Tween::ShakeScale(item, 0.3f, 0.2f, 50, 90, true).OnComplete([ref] {
            if (ref) {
                ref->localScale = platform::Vector3::One();
            }
        });
        if (auto* particle = GamePool().Spawn<PathParticleController>("PathParticle")) {
            // The flight runs as the particle's own routine and is not awaited here.
            particle->StartRoutine(particle->CoMovePathBetweenPositons(
                item->position(), targetPosition, platform::Color::White()));
        }
    }
    UpdateActiveItemsUI();
    co_await platform::NextFrame{};
}
