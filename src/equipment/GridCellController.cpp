/*
 * Builds a square cell from a background and four edge strips, which then serves either as part of
 * an item's template or as a place on a grid. While an item is dragged, grid cells report the
 * pointer by writing targetCell and canUpdateCell on the shared drag controller. The outline is
 * worked out from the item's bound cells, so UpdateBorder gives a true result only once all of
 * them are bound.
 */
#include "equipment/GridCellController.h"

#include "equipment/GridItemController.h"
#include "equipment/InventoryInteractionController.h"
#include "platform/Sprite.h"

namespace {

constexpr float kBorderWidth = 8;
constexpr platform::Color kGridCellColor{0.16f, 0.12f, 0.10f, 1};
// Alpha 0 keeps the highlight invisible until CoToggleCellHighlight fades it in.
constexpr platform::Color kItemHighlightColor{0.93f, 0.80f, 0.45f, 0};
constexpr platform::Color kBorderColor{0.93f, 0.86f, 0.70f, 1};

}  // namespace

GridCellController::GridCellController() : platform::Collider("GridCell") {
    SetSize({cellSpacing, cellSpacing});
    bg = CreateChild<platform::Sprite>("bg");
    bg->size = {cellSpacing - 8, cellSpacing - 8};
    // 160 / 2 - 8 / 2 = 76: a strip 8 wide centred there ends at 80, flush with the cell's edge.
    const float half = cellSpacing / 2 - kBorderWidth / 2;
    // UpdateBorder relies on this order of top, right, bottom, left.
    const platform::Vector3 offsets[4] = {{0, half, 0}, {half, 0, 0}, {0, -half, 0}, {-half, 0, 0}};
    for (std::size_t side = 0; side < 4; ++side) {
        auto* border = CreateChild<platform::Sprite>("border");
        border->size = side % 2 == 0 ? platform::Vector2{cellSpacing, kBorderWidth}
                                     : platform::Vector2{kBorderWidth, cellSpacing};
        border->localPosition = offsets[side];
        border->SetColor(kBorderColor);
        border->SetActive(false);
        tileBorders[side] = border;
    }
    onPointerEnter = [this] { OnPointerEnterCell(); };
    onPointerExit = [this] { OnPointerExitCell(); };
}

void GridCellController::MakeItemCell(GridItemController* item, int templateX, int templateY) {
    x = templateX;
    y = templateY;
    gridItem = item;
    tag = itemTag;
    // At the full 160 the highlights of neighbouring cells join up; the constructor's 152 leaves a
    // gap of 8 between grid cells.
    bg->size = {cellSpacing, cellSpacing};
    bg->SetColor(kItemHighlightColor);
    localPosition = {cellSpacing * static_cast<float>(x), -cellSpacing * static_cast<float>(y), 0};
}

void GridCellController::MakeGridCell(InventoryGridController* grid, int gridX, int gridY) {
    x = gridX;
    y = gridY;
    inventory = grid;
    tag = "inventoryCell";
    bg->SetColor(kGridCellColor);
    // Rows count downward while local y points up, so cell (2, 1) stands at (320, -160).
    localPosition = {cellSpacing * static_cast<float>(x), -cellSpacing * static_cast<float>(y), 0};
}

void GridCellController::UpdateBorder() {
    for (platform::Sprite* border : tileBorders) {
        border->SetActive(true);
    }
    // With no item, all four edges stay shown.
    if (!gridItem) {
        return;
    }
    const auto sharedWith = [this](int dx, int dy) {
        const GridCellController* other = gridItem->ActiveCellAt(x + dx, y + dy);
        return other != nullptr;
    };
    tileBorders[0]->SetActive(!sharedWith(0, -1));
    tileBorders[1]->SetActive(!sharedWith(1, 0));
    tileBorders[2]->SetActive(!sharedWith(0, 1));
    tileBorders[3]->SetActive(!sharedWith(-1, 0));
}

void GridCellController::MoveToLayer(int layer) {
    sortingOrder = layer;
    bg->sortingOrder = layer;
    for (platform::Sprite* border : tileBorders) {
        border->sortingOrder = layer + 1;
    }
}

void GridCellController::OnPointerEnterCell() {
    InventoryInteractionController* drag = inventoryInteractionController;
    // MakeItemCell sets no grid, which keeps template cells from becoming drop targets here.
    if (!drag || !isInteractive || !inventory || !drag->isDraggingItem) {
        return;
    }
    if (drag->targetCell != this) {
        drag->targetCell = this;
        drag->canUpdateCell = true;
    }
}

void GridCellController::OnPointerExitCell() {
    InventoryInteractionController* drag = inventoryInteractionController;
    // If the pointer has already entered another cell, that cell is the target and a late exit
    // must not clear it.
    if (!drag || !drag->isDraggingItem || drag->targetCell != this) {
        return;
    }
    drag->targetCell = nullptr;
    drag->canUpdateCell = true;
}
