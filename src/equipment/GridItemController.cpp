/*
 * Turns an equipment record into a 3×3 template of cells cut to the item's shape, fits the picture
 * over it, and answers where the item may be dropped. CoSetup builds from the shape table and
 * Restore from a saved occupancy; both end up in BindActiveCells, which fills the cellGrid that
 * borders and placement tests read. The drag controller must be set before binding, which hands it
 * on to the cells. The record must outlive the item, which keeps a pointer to it.
 */
#include "equipment/GridItemController.h"

#include <algorithm>

#include "data/GameDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/GridCellController.h"
#include "equipment/GridItemGenerator.h"
#include "equipment/InventoryGridController.h"
#include "equipment/InventoryItemManager.h"
#include "platform/Ease.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/Tween.h"
#include "shell/LoadManager.h"
#include "view/TextUtility.h"

namespace {

constexpr float kSpacing = GridCellController::cellSpacing;
// The highlight of items offered or shown in a loot menu.
constexpr const char* kLootHighlight = "#9A4E4D";

bool CursedModeMenuIsOpen() {
    LoadManager* load = LoadManager::Instance();
    if (!load || load->GetCurrentScene() != "CharacterSelectionScene") {
        return false;
    }
    return platform::SceneManager::Get().sceneRoot().FindChild("CursedModeMenu") != nullptr;
}

}  // namespace

GridItemController::GridItemController() : platform::SceneObject("GridItem") {
    itemShadow = CreateChild<platform::Sprite>("itemShadow");
    itemShadow->SetColor({0, 0, 0, 0.45f});
    itemIcon = CreateChild<platform::Sprite>("itemIcon");
    // Row by row, the same order in which CoSetup indexes the shape table.
    for (int ty = 0; ty < 3; ++ty) {
        for (int tx = 0; tx < 3; ++tx) {
            auto* cell = CreateChild<GridCellController>();
            cell->MakeItemCell(this, tx, ty);
            cells.push_back(cell);
        }
    }
}

GridCellController* GridItemController::ActiveCellAt(int templateX, int templateY) const {
    // Tested before the casts, since a negative place would turn into a huge index. UpdateBorder
    // counts on getting none for neighbours outside the template.
    if (templateX < 0 || templateX > 2 || templateY < 0 || templateY > 2) {
        return nullptr;
    }
    return cellGrid[static_cast<std::size_t>(templateX)][static_cast<std::size_t>(templateY)];
}

platform::Routine GridItemController::CoSetup(Equipment& e) {
    equipment = &e;
    gridX = 3;
    gridY = 3;
    // Emptied so that a rebuild keeps no cells of an earlier shape. Until the frame below has
    // passed, ActiveCellAt finds nothing and the record's occupancy is all zero.
    cellGrid = {};
    e.equipmentGridItemSize = record_json::CellGrid{};
    currentActiveCells = cells;
    const auto& shapes = GridItemGenerator::itemShapes();
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const auto& candidate) {
        return candidate.itemShapeType == e.equipmentItemShapeType;
    });
    for (GridCellController* cell : cells) {
        cell->SetActive(true);
        // The shape table is flat: cell (2, 1) reads index 1 * 3 + 2 = 5.
        const std::size_t index = static_cast<std::size_t>(cell->y * 3 + cell->x);
        // A shape type missing from the table switches off all nine cells, leaving the item
        // without active cells.
        if (shape == shapes.end() || shape->shape[index] == 0) {
            cell->SetActive(false);
            std::erase(currentActiveCells, cell);
        }
    }
    co_await platform::NextFrame{};
    SetupItemIcon();
    BindActiveCells();
}

void GridItemController::Restore(Equipment& e, const record_json::CellGrid& gridSize) {
    equipment = &e;
    gridX = 3;
    gridY = 3;
    cellGrid = {};
    currentActiveCells = cells;
    for (GridCellController* cell : cells) {
        cell->SetActive(true);
        // Saved occupancy is indexed [x][y], unlike the row-by-row shape table.
        if (gridSize[static_cast<std::size_t>(cell->x)][static_cast<std::size_t>(cell->y)] == 0) {
            cell->SetActive(false);
            std::erase(currentActiveCells, cell);
        }
    }
    // Binding overwrites the record's occupancy, so it is taken first. The loop above has finished
    // reading gridSize by then, so gridSize may even refer to that same field.
    const std::optional<record_json::CellGrid> kept = e.equipmentGridItemSize;
    BindActiveCells();
    // A restored item leaves its record's occupancy as it was.
    e.equipmentGridItemSize = kept;
    SetupItemIcon();
}

void GridItemController::BindActiveCells() {
    record_json::CellGrid occupancy{};
    for (GridCellController* cell : currentActiveCells) {
        const auto cx = static_cast<std::size_t>(cell->x);
        const auto cy = static_cast<std::size_t>(cell->y);
        cellGrid[cx][cy] = cell;
        occupancy[cx][cy] = 1;
        cell->gridItem = this;
        cell->localPosition.z = -1;
        cell->inventoryInteractionController = inventoryInteractionController;
    }
    if (equipment) {
        equipment->equipmentGridItemSize = occupancy;
    }
    // A second pass, because UpdateBorder looks up neighbours in cellGrid. In the first pass, cell
    // (0, 0) would not yet find (1, 0) and would draw an edge inside the item.
    for (GridCellController* cell : currentActiveCells) {
        cell->UpdateBorder();
    }
    FitIcon();
}

void GridItemController::SetupItemIcon() {
    const GameDataManager* database = GameDataManager::Instance();
    InventoryItemManager* icons = InventoryItemManager::Instance();
    if (!equipment || !database || !icons) {
        return;
    }
    const auto& rows = database->equipmentDatabase;
    const bool known = std::any_of(rows.begin(), rows.end(), [&](const Equipment& row) {
        return row.equipmentItem == equipment->equipmentItem;
    });
    // An item without a database row keeps whatever texture it had.
    if (!known) {
        return;
    }
    const platform::Texture* sprite = icons->GetInventoryItemByName(equipment->equipmentItem);
    itemIcon->texture = sprite;
    itemShadow->texture = sprite;
    // The new texture may have other proportions, so the size is worked out again.
    FitIcon();
}

void GridItemController::FitIcon() {
    // The picture covers the shape's bounding box, keeping its proportions.
    if (currentActiveCells.empty()) {
        return;
    }
    // The bounds start reversed, so the first cell sets both ends.
    int minX = 2, maxX = 0, minY = 2, maxY = 0;
    for (const GridCellController* cell : currentActiveCells) {
        minX = std::min(minX, cell->x);
        maxX = std::max(maxX, cell->x);
        minY = std::min(minY, cell->y);
        maxY = std::max(maxY, cell->y);
    }
    // A shape two cells wide and one high gets 288 by 144, a tenth less than its cells.
    const float width = kSpacing * static_cast<float>(maxX - minX + 1) * 0.9f;
    const float height = kSpacing * static_cast<float>(maxY - minY + 1) * 0.9f;
    platform::Vector2 size{width, height};
    if (const platform::Texture* texture = itemIcon->texture;
        texture && texture->width() > 0 && texture->height() > 0) {
        const float aspect =
            static_cast<float>(texture->width()) / static_cast<float>(texture->height());
        // The tighter side decides. In a 288 by 144 box (ratio 2), a square picture is limited by
        // the height and becomes 144 by 144.
        size = width / height > aspect ? platform::Vector2{height * aspect, height}
                                       : platform::Vector2{width, width / aspect};
    }
    itemIcon->size = size;
    itemShadow->size = size;
    // The middle between the outermost cell centres: columns 0 to 1 give x = 80, row 0 gives y =
    // 0.
    itemIcon->localPosition = {kSpacing * static_cast<float>(minX + maxX) / 2,
                               -kSpacing * static_cast<float>(minY + maxY) / 2, -2};
    itemShadow->localPosition = {0, 0, 0};
    // As a child of the picture the shadow follows it, and the offsets in ToggleDrag are relative
    // to the picture.
    itemShadow->SetParent(itemIcon);
    itemShadow->localPosition = {0, 0, 0};
}

void GridItemController::TogglerCollider(bool isActive) {
    // Cells outside the shape are left alone.
    for (GridCellController* cell : currentActiveCells) {
        cell->SetEnabled(isActive);
    }
}

void GridItemController::ToggleHighlight(bool isActive) {
    // Stopped by name first, so that an earlier highlight routine still waiting out its delay
    // cannot start its fade after this one.
    StopRoutine("CoToggleCellHighlight");
    StartRoutine(CoToggleCellHighlight(isActive, 0.01f, 0), "CoToggleCellHighlight");
}

void GridItemController::ToggleDrag(bool isActive) {
    StopRoutine("CoToggleCellHighlight");
    // Running tweens are ended first, or a quick lift and drop would leave two of them pulling at
    // the same scale and shadow position. The shadow's move has no stored handle, so it is killed
    // by its target.
    scaleTween.Kill();
    platform::Tween::Kill(itemShadow);
    if (isActive) {
        StartRoutine(CoToggleCellHighlight(false, 0.01f, 0), "CoToggleCellHighlight");
        scaleTween = platform::Tween::Scale(this, 1.2f, 0.2f).SetEase(platform::Ease::OutBack);
        platform::Tween::LocalMove(itemShadow, {50, -50, 0}, 0.2f).SetEase(platform::Ease::OutBack);
    } else {
        StartRoutine(CoToggleCellHighlight(true, 0.2f, 0), "CoToggleCellHighlight");
        scaleTween = platform::Tween::Scale(this, 1.0f, 0.2f).SetEase(platform::Ease::InSine);
        platform::Tween::LocalMove(itemShadow, {0, 0, 0}, 0.2f).SetEase(platform::Ease::InSine);
    }
}

void GridItemController::MoveToLayer(int layer) {
    currentLayer = layer;
    itemIcon->sortingOrder = layer + 3;
    itemShadow->sortingOrder = layer + 2;
    for (GridCellController* cell : currentActiveCells) {
        // The cells add one more for their borders: at layer 10, backgrounds are at 11, borders
        // and shadow at 12 and the picture at 13.
        cell->MoveToLayer(layer + 1);
    }
}

bool GridItemController::CheckIfItemCanBePlacedInTargetCell(
    const GridCellController* itemCellThatWasDragged, const GridCellController* targetCell) const {
    if (gridY <= 0) {
        return true;
    }
    const InventoryGridController* grid = targetCell ? targetCell->inventory : nullptr;
    if (!grid || !itemCellThatWasDragged) {
        return false;
    }
    bool fits = true;
    for (int cy = 0; cy < 3; ++cy) {
        for (int cx = 0; cx < 3; ++cx) {
            const GridCellController* cell = ActiveCellAt(cx, cy);
            if (!cell) {
                continue;
            }
            // Shifts the template so that the grabbed cell lands on the target. Grabbed at (1, 0)
            // over grid cell (4, 2), template cell (0, 0) falls on (3, 2) and (1, 1) on (4, 3).
            const int gx = targetCell->x + cell->x - itemCellThatWasDragged->x;
            const int gy = targetCell->y + cell->y - itemCellThatWasDragged->y;
            const GridCellController* under = grid->CellAt(gx, gy);
            // A place with no grid cell rules the drop out. The item's own cells count as free, so
            // it can move by one cell and overlap its old place.
            if (!under || (under->gridItem && under->gridItem != this)) {
                fits = false;
            }
        }
    }
    return fits;
}

GridCellController* GridItemController::GetTargetCellPositionWithDragOffSet(
    const GridCellController* itemCellThatWasDragged, const GridCellController* targetCell) const {
    if (!itemCellThatWasDragged || !targetCell || !targetCell->inventory) {
        return nullptr;
    }
    // The 1 is the centre's template place in both directions: grabbed at (2, 0) over (4, 2), the
    // centre lies on (3, 3). The shape need not have a cell there.
    return targetCell->inventory->CellAt(targetCell->x - itemCellThatWasDragged->x + 1,
                                         targetCell->y - itemCellThatWasDragged->y + 1);
}

platform::Routine GridItemController::CoToggleCellHighlight(bool isActive, float time,
                                                            float delay) {
    // Fades still running on the backgrounds are killed before the delay, so the highlight holds
    // its current alpha while waiting.
    for (GridCellController* cell : currentActiveCells) {
        platform::Tween::Kill(cell->bg);
    }
    if (delay > 0) {
        co_await platform::WaitForSeconds{delay};
    }
    // Looked up after the delay, so it reflects the grid and menus at the moment the fade starts.
    const bool lootColour = (inventory && inventory->equipmentMenuController &&
                             !inventory->equipmentMenuController->isPlayerEquipmentMenu) ||
                            CursedModeMenuIsOpen();
    for (GridCellController* cell : currentActiveCells) {
        if (lootColour) {
            platform::Color colour = TextUtility::HexToColor(kLootHighlight);
            // Keeping the current alpha changes only the hue, and the fade goes on from where it
            // stood.
            colour.a = cell->bg->alpha();
            cell->bg->SetColor(colour);
        }
        // The fades are not awaited: the routine ends at once while they run on.
        platform::Tween::Fade(cell->bg, isActive ? 1.0f : 0.0f, time)
            .SetEase(platform::Ease::OutSine);
    }
}
