#pragma once

#include <array>
#include <string>

#include "platform/Collider.h"

namespace platform {
class Sprite;
}

class GridItemController;
class InventoryGridController;
class InventoryInteractionController;

// One square cell, of a grid or of an item's 3×3 template. The cell is its own hit box: grid
// cells take the pointer while an item is dragged, item cells ("inventoryItem") are picked up.
class GridCellController : public platform::Collider {
public:
    // Cells are this far apart, in the local units of their grid or item.
    static constexpr float cellSpacing = 160;
    static constexpr const char* itemTag = "inventoryItem";

    GridCellController();

    // The place in the grid, or in the item's template (0..2 each).
    int x = 0;
    int y = 0;
    platform::Sprite* bg = nullptr;
    // For a template cell, its item; for a grid cell, the item lying on it (or none).
    GridItemController* gridItem = nullptr;
    // For a grid cell, its grid; none for template cells.
    InventoryGridController* inventory = nullptr;
    InventoryInteractionController* inventoryInteractionController = nullptr;
    // Top, right, bottom, left.
    std::array<platform::Sprite*, 4> tileBorders{};
    // Only interactive cells become drop targets.
    bool isInteractive = true;

    // Makes the cell a cell of an item's template: a highlight background and borders.
    void MakeItemCell(GridItemController* item, int templateX, int templateY);
    // Makes the cell a cell of a grid.
    void MakeGridCell(InventoryGridController* grid, int gridX, int gridY);

    // Shows the edges of the item's outline and hides those shared with a cell of the item.
    void UpdateBorder();
    // Background at the layer, borders just above.
    void MoveToLayer(int layer);

private:
    void OnPointerEnterCell();
    void OnPointerExitCell();
};
