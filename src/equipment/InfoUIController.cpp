/*
 * Fills the item panel with text and a picture, and moves the current offer in and out of the
 * grids. CoUpdateUI works in two modes: a selected item is looked up and highlighted, while an
 * offer first clears the previous offer's grid item and is then added to the loot grid.
 * currentEquipment follows offers alone, whereas currentDisplayedEquipment follows both modes;
 * both are borrowed pointers, so the records must outlive their use here. Equip later searches the
 * equipment grid to find what the player has taken.
 */
#include "equipment/InfoUIController.h"

#include <algorithm>
#include <string>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/GridItemController.h"
#include "equipment/InventoryGridController.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "shell/InventoryItemPicture.h"
#include "shell/LocManager.h"
#include "view/TextUtility.h"

namespace {
constexpr platform::Vector2 kIconBox{96, 96};
}  // namespace

InfoUIController::InfoUIController() : platform::SceneObject("InfoUI") {
    bgCardUI = CreateChild<platform::Sprite>("bgCardUI");
    bgCardUI->size = {500, 150};
    bgCardUI->SetColor({0.22f, 0.17f, 0.14f, 1});
    iconBg = CreateChild<platform::Sprite>("iconBg");
    iconBg->size = {104, 104};
    iconBg->localPosition = {-180, 0, 0};
    iconBg->SetColor({0.12f, 0.09f, 0.08f, 1});
    icon = CreateChild<platform::Sprite>("icon");
    icon->size = kIconBox;
    icon->localPosition = {-180, 0, 0};
    itemDescText = CreateChild<platform::RichText>("itemDescText");
    itemDescText->fontSize = 17;
    itemDescText->wrapWidth = 340;
    itemDescText->alignment = platform::RichText::Alignment::Left;
    itemDescText->pivot = {0, 0.5f};
    itemDescText->localPosition = {-115, 0, 0};
}

std::string InfoUIController::DescriptionOf(const Equipment& equipment) {
    const std::string name(platform::EnumName(equipment.equipmentItem));
    std::string text =
        LocManager::GetText(name + ".name") + "\n" + LocManager::GetText(name + ".desc");
    if (equipment.equipmentItem == Equipment::EquipmentItem::Talisman) {
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        // The shown amount is the stored value plus one: a stored 2 reads as 3. Without progress
        // data it reads as 1.
        const int value = progress ? progress->unlocks.currentTalismanValue + 1 : 1;
        text = TextUtility::ReplaceAll(text, "#amount", std::to_string(value));
    }
    return text;
}

platform::Routine InfoUIController::CoUpdateUI(Equipment& equipment, int layer,
                                               bool equipmentItemSelected,
                                               bool isCharacterSelection) {
    // InventoryInteractionController compares this with the item picked up and skips the update
    // when both are the same kind.
    currentDisplayedEquipment = &equipment;
    if (lootInventory) {
        lootInventory->ResetItemHighlights();
    }
    if (equipmentInventory) {
        equipmentInventory->ResetItemHighlights();
    }
    if (equipmentItemSelected) {
        if (equipmentInventory) {
            const auto& items = equipmentInventory->items;
            // Matches by item kind, not by address, so a separate record of the same item is found
            // too.
            const auto found = std::find_if(items.begin(), items.end(), [&](const auto* item) {
                return item->equipment && item->equipment->equipmentItem == equipment.equipmentItem;
            });
            if (found != items.end()) {
                co_await CoUpdateItemHighlight(*found);
            }
        }
    } else {
        if (currentEquipment) {
            GridItemController* offered = currentEquipment->equipmentGridItem.Get();
            // The player may have dragged the previous offer, so it is looked for in both grids.
            // ClearItemFromGrid destroys whatever it is given, hence the membership tests. During
            // character selection the equipment grid keeps its item.
            if (offered && !isCharacterSelection && equipmentInventory &&
                std::find(equipmentInventory->items.begin(), equipmentInventory->items.end(),
                          offered) != equipmentInventory->items.end()) {
                equipmentInventory->ClearItemFromGrid(offered);
            }
            if (offered && lootInventory &&
                std::find(lootInventory->items.begin(), lootInventory->items.end(), offered) !=
                    lootInventory->items.end()) {
                lootInventory->ClearItemFromGrid(offered);
            }
            if (equipmentMenuController) {
                equipmentMenuController->UpdateConfirmationButton();
            }
        }
        currentEquipment = &equipment;
        if (lootInventory && lootInventory->activeInHierarchy()) {
            lootInventory->MoveToLayer(layer + 2);
            GridItemController* added = nullptr;
            // Template place (0, 0) on cell (0, 0) puts the item's origin at the grid's own
            // origin.
            co_await lootInventory->CoAddItemToGrid(
                [&added](GridItemController* item) { added = item; }, equipment, 0, 0, 0, 0);
            equipment.equipmentGridItem = added;
            // The callback is not called when the item is gone by the end of its setup, so added
            // can still be null here.
            if (added) {
                co_await CoUpdateItemHighlight(added);
                if (isCharacterSelection) {
                    added->TogglerCollider(false);
                }
            }
        } else if (isCharacterSelection && currentEquipment->equipmentGridItem) {
            currentEquipment->equipmentGridItem->TogglerCollider(false);
        }
    }
    // Read through the field, not the parameter: another call may have changed it while this one
    // was suspended, and the panel then shows the newer item.
    itemDescText->text = TextUtility::GetTextWithIcons(DescriptionOf(*currentDisplayedEquipment),
                                                       false, nullptr, true);
    // The item's own picture: a picture of its kind (a bag for every item) told the player
    // nothing the name does not.
    inventory_item_picture::FitItem(*icon, currentDisplayedEquipment->equipmentItem, kIconBox);
    MoveToLayer(layer + 1);
}

platform::Routine InfoUIController::CoUpdateItemHighlight(GridItemController* gridItem) {
    if (gridItem) {
        gridItem->ToggleHighlight(true);
    }
    co_await platform::NextFrame{};
}

// Counts an item as new when its kind is missing from the run's equipment. Without progress data
// nothing is owned, so whatever lies in the grid is new.
void InfoUIController::Equip() {
    if (!equipmentMenuController || !equipmentInventory) {
        return;
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const auto owned = [progress](const GridItemController* item) {
        if (!progress || !progress->currentPlayerEquipment || !item->equipment) {
            return false;
        }
        const auto& list = progress->currentPlayerEquipment->equipment;
        return std::any_of(list.begin(), list.end(), [&](const Equipment& entry) {
            return entry.equipmentItem == item->equipment->equipmentItem;
        });
    };
    GridItemController* newItem = nullptr;
    // The loop keeps the last match. Placement appends to items, so of several new items the one
    // placed latest is taken.
    for (GridItemController* item : equipmentInventory->items) {
        if (!owned(item)) {
            newItem = item;
        }
    }
    if (!newItem) {
        equipmentMenuController->SkipEquipment();
        return;
    }
    equipmentMenuController->EquipEquipment(*newItem->equipment);
}

// The background lies lowest, the icon's frame and the text one above it, and the picture on top.
// CoUpdateUI with layer 220 passes 221, which gives 222, 223 and 224.
void InfoUIController::MoveToLayer(int layer) {
    bgCardUI->sortingOrder = layer + 1;
    icon->sortingOrder = layer + 3;
    iconBg->sortingOrder = layer + 2;
    itemDescText->sortingOrder = layer + 2;
}
