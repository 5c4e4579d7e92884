/*
 * Builds one clickable offer slot and keeps its look in step with whether it is chosen. Setup must
 * come first: it stores a pointer to the offer, which the later calls read, so the offer has to
 * outlive its use here. A click runs Select, which goes through the owning menu to clear its loot
 * slots, marks this one and sends the offer to the info panel. Until equipmentMenuController is
 * set, a click does nothing.
 */
#include "equipment/EquipmentSlotController.h"

#include <algorithm>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/InfoUIController.h"
#include "equipment/InventoryGridController.h"
#include "equipment/InventoryInteractionController.h"
#include "platform/Button.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/InventoryItemPicture.h"
#include "shell/LocManager.h"
#include "view/TextUtility.h"

namespace {

// Fits inside the 44 by 44 icon background at the same position, which leaves a rim of 2 units on
// each side.
constexpr platform::Vector2 kIconBox{40, 40};
// An offer not chosen shows its picture darkened (not blacked out: a black shape of every
// offer told them apart by their names only).
constexpr float kUnchosenShade = 0.45f;

}  // namespace

EquipmentSlotController::EquipmentSlotController() : platform::SceneObject("EquipmentSlot") {
    button = CreateChild<platform::Button>("slotButton");
    button->tag = EquipmentMenuController::buttonTag;
    button->SetSize(slotSize);
    button->SetCaption("");
    // The first colour equals the unselected background in ToggleSelection; change both together,
    // or a slot looks different before and after its first deselection.
    button->SetColors({0.85f, 0.78f, 0.64f, 1}, {1, 1, 1, 1});
    button->onClick = [this] { Select(); };
    // This is the button's own background, not another child, so recolouring bg in ToggleSelection
    // recolours the button itself.
    bg = button->background();
    iconBg = CreateChild<platform::Sprite>("iconBg");
    iconBg->size = {44, 44};
    iconBg->localPosition = {0, 14, 0};
    iconBg->SetColor({0.12f, 0.09f, 0.08f, 1});
    icon = CreateChild<platform::Sprite>("icon");
    icon->size = kIconBox;
    icon->localPosition = {0, 14, 0};
    descText = CreateChild<platform::Text>("descText");
    descText->fontSize = 15;
    descText->maxWidth = slotSize.x - 10;
    descText->localPosition = {0, -24, 0};
}

void EquipmentSlotController::Setup(Equipment& e, int layer) {
    equipment = &e;
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        auto& discovered = progress->generalSaveData.discoveredEquipment;
        // Saves only when the kind is new to the list, so showing a known offer again adds no
        // duplicate and writes nothing.
        if (std::find(discovered.begin(), discovered.end(), e.equipmentItem) == discovered.end()) {
            discovered.push_back(e.equipmentItem);
            progress->Save(false, false);
        }
    }
    descText->text =
        LocManager::GetText(std::string(platform::EnumName(e.equipmentItem)) + ".name");
    if (e.equipmentItem != Equipment::EquipmentItem::None) {
        inventory_item_picture::FitItem(*icon, e.equipmentItem, kIconBox);
        icon->SetAlpha(1);
    } else {
        icon->SetAlpha(0);
    }
    localPosition.z = -1;
    MoveToLayer(layer);
}

void EquipmentSlotController::Select() {
    if (!equipment || equipment->equipmentItem == Equipment::EquipmentItem::None ||
        !equipmentMenuController) {
        return;
    }
    // Clears the slots first, this one included, and then marks this one, so one choice remains
    // whichever slot was chosen before.
    for (EquipmentSlotController* slot : equipmentMenuController->LootSlots()) {
        slot->ToggleSelection(false);
    }
    ToggleSelection(true);
    if (InfoUIController* info = equipmentMenuController->infoUIController) {
        info->StartRoutine(info->CoUpdateUI(*equipment, bg->sortingOrder, false, false),
                           "CoUpdateUI");
    }
}

void EquipmentSlotController::ToggleSelection(bool isActive) {
    isSelected = isActive;
    if (equipmentMenuController && equipmentMenuController->inventoryInteractionController) {
        for (InventoryGridController* grid :
             equipmentMenuController->inventoryInteractionController->inventories) {
            grid->ResetItemHighlights();
        }
    }
    // An empty slot hides its icon and keeps its background and text colours, though isSelected
    // has already changed.
    if (!equipment || equipment->equipmentItem == Equipment::EquipmentItem::None) {
        icon->SetColor({0, 0, 0, 0});
        return;
    }
    icon->SetAlpha(1);
    // A texture is tinted white to keep its own colours; without one, the item's colour fills the
    // icon. Unchosen, white becomes 0.45 in red, green and blue with alpha still 1, so the picture
    // darkens without turning transparent.
    const platform::Color picture =
        icon->texture ? platform::Color::White()
                      : inventory_item_picture::ItemColor(equipment->equipmentItem);
    if (isActive) {
        icon->SetColor(picture);
        descText->SetColor({1, 1, 1, 1});
        bg->SetColor({0.48f, 0.23f, 0.18f, 1});
    } else {
        descText->SetColor(TextUtility::HexToColor("#3F0A0A"));
        icon->SetColor({picture.r * kUnchosenShade, picture.g * kUnchosenShade,
                        picture.b * kUnchosenShade, 1});
        bg->SetColor({0.85f, 0.78f, 0.64f, 1});
    }
}

// With layer 10 the button is at 10, the icon background at 11, and the icon and name at 12.
void EquipmentSlotController::MoveToLayer(int layer) {
    button->SetOrder(layer);
    iconBg->sortingOrder = layer + 1;
    icon->sortingOrder = layer + 2;
    descText->sortingOrder = layer + 2;
}
