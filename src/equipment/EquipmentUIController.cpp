/*
 * Puts a list of equipment records onto a grid, one item after another at its recorded cell.
 * Without both the grid and its menu, or without a list, nothing is added.
 */
#include "equipment/EquipmentUIController.h"

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/GridItemController.h"
#include "equipment/InventoryGridController.h"

platform::Routine EquipmentUIController::CoSetup(int layer) {
    (void)layer;
    if (!equipmentInventory || !equipmentMenuController) {
        co_return;
    }
    std::vector<Equipment>* list = nullptr;
    // A highscore set on the menu wins over the running progress.
    if (equipmentMenuController->currentHighscore) {
        list = &equipmentMenuController->currentHighscore->playerEquipment.equipment;
    } else if (PersistentDataManager* progress = PersistentDataManager::Instance();
               progress && progress->currentPlayerEquipment) {
        list = &progress->currentPlayerEquipment->equipment;
    }
    if (!list) {
        co_return;
    }
    for (Equipment& item : *list) {
        // A misfit is skipped but its record stays in the list.
        if (!EquipmentMenuController::FitsGrid(*equipmentInventory, item)) {
            platform::Log::Warning("the item {} does not fit its saved place; it is not shown",
                                   platform::EnumName(item.equipmentItem));
            continue;
        }
        // The loop holds its place in the list across this wait, so the list must not grow or
        // shrink until the routine ends.
        co_await equipmentInventory->CoAddItemToGrid([](GridItemController*) {}, item,
                                                     item.draggedCellXPos, item.draggedCellYPos,
                                                     item.gridItemXPos, item.gridItemYPos);
    }
}
