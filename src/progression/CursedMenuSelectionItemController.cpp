/*
 * Shows one cursed item as a pressable tile and passes a press on to the menu. Setup ties the tile
 * to an index in the menu's item list, and Select hands that index to SelectCursedItem; the menu
 * then calls ToggleSelection to tint the tile.
 */
#include "progression/CursedMenuSelectionItemController.h"

#include <algorithm>

#include "data/PersistentDataManager.h"
#include "platform/Button.h"
#include "platform/Sprite.h"
#include "progression/CursedModeMenuController.h"
#include "shell/InventoryItemPicture.h"
#include "shell/MenuWidgets.h"

namespace {
constexpr int kOrder = 204;
}  // namespace

CursedMenuSelectionItemController::CursedMenuSelectionItemController()
    : platform::SceneObject("CursedMenuSelectionItem") {
    button = menu_widgets::MakeButton(
        *this, "button", {0, 0, 0}, size, "", 30, kOrder, [this] { Select(); }, "menuButton");
    bg = button->background();
    icon = menu_widgets::MakeSprite(*this, "icon", {0, 0, 0}, {130, 130}, platform::Color::White(),
                                    kOrder + 2);
    // Gives the button its inactive colours and keeps isActive in step with them from the start.
    ToggleSelection(false);
}

// The index and the picture are set before progress is looked up, so the tile works without it.
// Saving happens just when the item is new to discoveredEquipment, which also keeps duplicates out
// of that list.
void CursedMenuSelectionItemController::Setup(const Equipment& equipment, int index) {
    cursedItemIndex = index;
    inventory_item_picture::ShowItem(*icon, equipment.equipmentItem);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    auto& discovered = progress->generalSaveData.discoveredEquipment;
    if (std::find(discovered.begin(), discovered.end(), equipment.equipmentItem) ==
        discovered.end()) {
        discovered.push_back(equipment.equipmentItem);
        progress->Save(false, false);
    }
}

void CursedMenuSelectionItemController::ToggleSelection(bool isActiveNow) {
    isActive = isActiveNow;
    button->SetColors(isActive ? active : inactive, menu_widgets::kTextColor);
}

void CursedMenuSelectionItemController::Select() {
    if (cursedModeMenuController) {
        cursedModeMenuController->SelectCursedItem(cursedItemIndex);
    }
}
