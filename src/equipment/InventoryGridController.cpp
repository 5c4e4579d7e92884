/*
 * Builds a grid of cells and records which item covers which cell. That record is kept twice, in
 * the items list and in the gridItem pointer of the covered cells, and placing or removing an item
 * updates both. Placing marks new cells without freeing old ones, so an item that already lies on
 * a grid has to go through RemoveItemFromGrid first. CoAddItemToGrid builds an item and then
 * places it by the same path as a drop.
 */
#include "equipment/InventoryGridController.h"

#include <algorithm>

#include "equipment/GridCellController.h"
#include "equipment/GridItemController.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

namespace {

constexpr float kSpacing = GridCellController::cellSpacing;

}  // namespace

InventoryGridController::InventoryGridController(int width, int height)
    : platform::SceneObject("InventoryGrid"), gridX(width), gridY(height) {
    for (int y = 0; y < gridY; ++y) {
        for (int x = 0; x < gridX; ++x) {
            auto* cell = CreateChild<GridCellController>();
            cell->MakeGridCell(this, x, y);
            cells.push_back(cell);
        }
    }
    // cells keeps the order of creation, row by row, while gridCells is the lookup table, column
    // by column.
    gridCells.assign(static_cast<std::size_t>(gridX * gridY), nullptr);
    for (int y = 0; y < gridY; ++y) {
        for (int x = 0; x < gridX; ++x) {
            const auto found = std::find_if(cells.begin(), cells.end(), [&](const auto* cell) {
                return cell->x == x && cell->y == y;
            });
            if (found == cells.end()) {
                continue;
            }
            (*found)->SetEnabled(false);
            (*found)->inventory = this;
            // In a grid 3 cells high, cell (2, 1) goes to entry 2 * 3 + 1 = 7.
            gridCells[static_cast<std::size_t>(x * gridY + y)] = *found;
        }
    }
}

GridCellController* InventoryGridController::CellAt(int x, int y) const {
    // Checking the index alone would not do: in a 3×3 grid (0, 4) gives entry 4, which is cell (1,
    // 1).
    if (x < 0 || x >= gridX || y < 0 || y >= gridY) {
        return nullptr;
    }
    return gridCells[static_cast<std::size_t>(x * gridY + y)];
}

GridItemController* InventoryGridController::ItemAt(int x, int y) const {
    const GridCellController* cell = CellAt(x, y);
    return cell ? cell->gridItem : nullptr;
}

void InventoryGridController::SetInteractionController(InventoryInteractionController* controller) {
    inventoryInteractionController = controller;
    for (GridCellController* cell : cells) {
        cell->inventoryInteractionController = controller;
    }
}

platform::Vector3 InventoryGridController::ItemOriginFor(int draggedX, int draggedY, int x,
                                                         int y) const {
    // The y term is negated because rows grow downward. Holding template place (1, 1) on cell (2,
    // 1) moves the origin one spacing to the right and none down.
    return platform::Vector3{kSpacing * static_cast<float>(x - draggedX),
                             -kSpacing * static_cast<float>(y - draggedY), 0};
}

platform::Routine InventoryGridController::CoAddItemToGrid(
    std::function<void(GridItemController*)> gridItemToReturn, Equipment& equipment, int draggedX,
    int draggedY, int x, int y) {
    auto* item = CreateChild<GridItemController>();
    platform::ObjectRef<GridItemController> ref(item);
    item->localPosition = {0, 0, 0};
    item->inventoryInteractionController = inventoryInteractionController;
    if (!equipment.equipmentGridItemSize) {
        co_await item->CoSetup(equipment);
        // The item may be destroyed while its setup is suspended. The reference notices this,
        // which the raw pointer cannot, and the routine then ends without placing anything or
        // calling back.
        if (!ref) {
            co_return;
        }
        item->equipment = &equipment;
    } else {
        item->Restore(equipment, *equipment.equipmentGridItemSize);
    }
    const GridCellController* first = CellAt(0, 0);
    // Items are drawn five layers above the cell backgrounds; a grid without cells uses its own
    // stored layer.
    item->MoveToLayer((first ? first->bg->sortingOrder : currentLayer) + 5);
    MoveItemToGridPosition(item, draggedX, draggedY, x, y);
    item->ToggleHighlight(false);
    equipment.equipmentGridItem = item;
    // Called after placement but before the last wait, so the caller receives an item that already
    // lies on the grid.
    if (gridItemToReturn) {
        gridItemToReturn(item);
    }
    co_await platform::NextFrame{};
}

void InventoryGridController::MoveItemToGridPosition(GridItemController* gridItem, int draggedCellX,
                                                     int draggedCellY, int x, int y) {
    // Erasing first keeps the item from being listed twice and moves it to the end, an order
    // InfoUIController::Equip relies on.
    std::erase(items, gridItem);
    items.push_back(gridItem);
    if (gridItem->parent() != this) {
        gridItem->SetParent(this, true);
    }
    // A tween still running on the item would overwrite the position set below.
    platform::Tween::Kill(gridItem);
    gridItem->localScale = platform::Vector3::One();
    const float z = gridItem->localPosition.z;
    gridItem->localPosition = ItemOriginFor(draggedCellX, draggedCellY, x, y);
    gridItem->localPosition.z = z;
    gridItem->inventory = this;
    gridItem->inventoryXPos = x;
    gridItem->inventoryYPos = y;
    gridItem->draggedInventoryXPos = draggedCellX;
    gridItem->draggedinventoryYPos = draggedCellY;
    for (GridCellController* cell : gridItem->currentActiveCells) {
        // Shifts each template cell by the same amount as the held one. Held by (1, 1) over (2,
        // 1), template cell (1, 0) lands on (2, 0). Places outside the grid are skipped.
        if (GridCellController* under =
                CellAt(cell->x + x - draggedCellX, cell->y + y - draggedCellY)) {
            under->gridItem = gridItem;
        }
    }
}

void InventoryGridController::RemoveItemFromGrid(GridItemController* gridItem) {
    // Searches every cell instead of using the item's stored position, so it works whatever that
    // position holds.
    for (GridCellController* cell : cells) {
        if (cell->gridItem == gridItem) {
            cell->gridItem = nullptr;
        }
    }
    std::erase(items, gridItem);
}

void InventoryGridController::ClearItemFromGrid(GridItemController* gridItem) {
    RemoveItemFromGrid(gridItem);
    platform::Destroy(gridItem);
}

void InventoryGridController::ToggleGridColliders(bool isActive) {
    for (GridCellController* cell : cells) {
        cell->SetEnabled(isActive);
        // An item covering several cells is switched once for each of them, to the same value.
        if (cell->gridItem) {
            cell->gridItem->TogglerCollider(!isActive);
        }
    }
}

void InventoryGridController::ResetItemHighlights() {
    for (GridItemController* item : items) {
        item->ToggleHighlight(false);
    }
}

void InventoryGridController::MoveToLayer(int layer) {
    currentLayer = layer;
    for (GridCellController* cell : cells) {
        cell->MoveToLayer(layer);
    }
}
