#pragma once

#include <functional>
#include <vector>

#include "data/Equipment.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class EquipmentMenuController;
class GridCellController;
class GridItemController;
class InventoryInteractionController;

// A rectangular grid of cells on which items lie. Cell (x, y) sits at local (160x, −160y): x
// grows to the right, y downward. The grid owns its cells and the items on it.
class InventoryGridController : public platform::SceneObject {
public:
    InventoryGridController(int width, int height);

    int gridX = 0;
    int gridY = 0;
    // [x * gridY + y]; see CellAt.
    std::vector<GridCellController*> gridCells;
    std::vector<GridCellController*> cells;
    // In order of placement; an item moved onto the grid, or within it, goes to the end.
    std::vector<GridItemController*> items;
    InventoryInteractionController* inventoryInteractionController = nullptr;
    // The menu the grid belongs to, or none.
    EquipmentMenuController* equipmentMenuController = nullptr;

    // The cell at (x, y), or none outside the grid.
    GridCellController* CellAt(int x, int y) const;
    // Gives the grid and its cells the drag controller.
    void SetInteractionController(InventoryInteractionController* controller);

    // Makes an item for the record with template place (draggedX, draggedY) on cell (x, y):
    // built from its shape when it has no saved occupancy, else restored from it.
    platform::Routine CoAddItemToGrid(std::function<void(GridItemController*)> gridItemToReturn,
                                      Equipment& equipment, int draggedX, int draggedY, int x,
                                      int y);
    void MoveItemToGridPosition(GridItemController* gridItem, int draggedCellX, int draggedCellY,
                                int x, int y);
    // Frees the item's cells and drops it from the list; the item object stays.
    void RemoveItemFromGrid(GridItemController* gridItem);
    // The same, then destroys the item.
    void ClearItemFromGrid(GridItemController* gridItem);
    // Grid cells take the pointer (isActive) or the items on them do.
    void ToggleGridColliders(bool isActive);
    void ResetItemHighlights();
    void ToggleItemHighlight(GridItemController* gridItem, bool isActive) {
        (void)gridItem;
        (void)isActive;
    }
    // Cell backgrounds at the layer, borders just above.
    void MoveToLayer(int layer);
    int layer() const { return currentLayer; }

    // The local position at which an item holding template place (dX, dY) on cell (x, y)
    // has its origin.
    platform::Vector3 ItemOriginFor(int draggedX, int draggedY, int x, int y) const;
    // The item lying on a cell, or none.
    GridItemController* ItemAt(int x, int y) const;

private:
    int currentLayer = 0;
};
