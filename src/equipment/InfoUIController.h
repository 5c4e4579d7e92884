#pragma once

#include <vector>

#include "data/Equipment.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class RichText;
class Sprite;
class Text;
}  // namespace platform

class EquipmentMenuController;
class GridItemController;
class InventoryGridController;

// The part of an equipment menu that describes one item (its name and description) and, in
// the loot menu, owns the offer lying in the loot grid and takes it or skips.
class InfoUIController : public platform::SceneObject {
public:
    InfoUIController();

    EquipmentMenuController* equipmentMenuController = nullptr;
    platform::Sprite* bgCardUI = nullptr;
    platform::Sprite* icon = nullptr;
    platform::Sprite* iconBg = nullptr;
    platform::RichText* itemDescText = nullptr;
    InventoryGridController* lootInventory = nullptr;
    InventoryGridController* equipmentInventory = nullptr;
    // The offer this panel put into the grids, or none.
    Equipment* currentEquipment = nullptr;
    // The item whose text shows.
    const Equipment* currentDisplayedEquipment = nullptr;

    // Shows an item: an offer (equipmentItemSelected false) replaces the previous offer in the
    // grids; a selected item is highlighted in the equipment grid.
    platform::Routine CoUpdateUI(Equipment& equipment, int layer, bool equipmentItemSelected,
                                 bool isCharacterSelection);
    platform::Routine CoUpdateItemHighlight(GridItemController* gridItem);
    // The confirm button: takes the new item lying in the equipment grid, or skips.
    void Equip();
    void MoveToLayer(int layer);

    // The text shown for an item: its name, a line break and its description.
    static std::string DescriptionOf(const Equipment& equipment);
};
