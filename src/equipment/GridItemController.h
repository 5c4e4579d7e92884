#pragma once

#include <array>
#include <vector>

#include "data/Equipment.h"
#include "data/StoredRecord.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"

namespace platform {
class Sprite;
}

class GridCellController;
class InventoryGridController;
class InventoryInteractionController;

// One item lying on a grid: a 3×3 template of cells trimmed to the item's shape, its picture
// and the picture's shadow. Template place (0, 0) is at the item's origin, the others 160
// units apart (x to the right, y downward).
class GridItemController : public platform::SceneObject {
public:
    GridItemController();

    int gridX = 3;
    int gridY = 3;
    // The nine template cells, row by row.
    std::vector<GridCellController*> cells;
    // The template cells of the item's shape.
    std::vector<GridCellController*> currentActiveCells;
    // [x][y]: the active cell at each template place, or none.
    std::array<std::array<GridCellController*, 3>, 3> cellGrid{};
    InventoryGridController* inventory = nullptr;
    InventoryInteractionController* inventoryInteractionController = nullptr;
    // The record shown; referenced, not copied (the grid writes its occupancy into it).
    Equipment* equipment = nullptr;
    platform::Sprite* itemIcon = nullptr;
    platform::Sprite* itemShadow = nullptr;
    // Where the item lies: grid cell (inventoryXPos, inventoryYPos) holds template place
    // (draggedInventoryXPos, draggedinventoryYPos).
    int inventoryXPos = 0;
    int inventoryYPos = 0;
    int draggedInventoryXPos = 0;
    int draggedinventoryYPos = 0;

    // Builds the item from its shape (one frame) and writes the occupancy into the record.
    platform::Routine CoSetup(Equipment& e);
    // Builds the item from a saved occupancy at once; the occupancy is not written back.
    void Restore(Equipment& e, const record_json::CellGrid& gridSize);
    void SetupItemIcon();
    void TogglerCollider(bool isActive);
    void ToggleHighlight(bool isActive);
    // Lifts the item (scale and shadow out) or puts it down.
    void ToggleDrag(bool isActive);
    // Icon layer + 3, shadow + 2, cells + 1.
    void MoveToLayer(int layer);
    // Whether the item, held by the grabbed cell, fits with that cell on the target cell.
    bool CheckIfItemCanBePlacedInTargetCell(const GridCellController* itemCellThatWasDragged,
                                            const GridCellController* targetCell) const;
    // The grid cell under the item's centre place when the grabbed cell lies on the target.
    GridCellController* GetTargetCellPositionWithDragOffSet(
        const GridCellController* itemCellThatWasDragged,
        const GridCellController* targetCell) const;
    platform::Routine CoToggleCellHighlight(bool isActive, float time, float delay);

    // The active cell at a template place, or none (also outside the template).
    GridCellController* ActiveCellAt(int templateX, int templateY) const;
    int layer() const { return currentLayer; }

private:
    // Binds the active cells and the occupancy after the shape is known.
    void BindActiveCells();
    void FitIcon();

    int currentLayer = 0;
    platform::TweenHandle scaleTween;
};
