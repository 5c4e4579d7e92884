/*
 * Checks the inventory grid apart from the menus: how a shape becomes occupied cells, how an item
 * is tested against a grid and laid on it, and how the mouse drags it from one grid to another. An
 * item is a 3 × 3 template of places, and putting it down always pairs one template place, the
 * grabbed one, with one grid cell; the other places follow from that pair. The equipment record
 * supplies the shape or a saved occupancy, and a saved occupancy wins. The drag tests add a shared
 * interaction controller, whose flags and target cell they read between frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "data/PersistentDataManager.h"
#include "equipment/GridItemGenerator.h"
#include "equipment/InventoryItemManager.h"
#include "equipment/InventoryTestScene.h"
#include "platform/Sprite.h"
#include "view/AtlasManager.h"

namespace {

using namespace inventory_test;
using Grid = record_json::CellGrid;

// Rows are y = 0, 1, 2 from the top; within a row x = 0, 1, 2.
Grid Mask(const std::array<const char*, 3>& rows) {
    Grid grid{};
    for (std::size_t y = 0; y < 3; ++y) {
        for (std::size_t x = 0; x < 3; ++x) {
            // The rows are written top to bottom but the grid is indexed x first, so the two
            // indices swap: "##." as the first row sets [0][0] and [1][0].
            grid[x][y] = rows[y][x] == '#' ? 1 : 0;
        }
    }
    return grid;
}

struct ShapeCase {
    Shape shape;
    std::array<const char*, 3> rows;
};

class ItemShapes : public InventoryScene, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ItemShapes, BuiltFromTheShapeAndRestoredFromItsOccupancyAlike) {
    const ShapeCase& c = GetParam();
    InventoryGridController* grid = MakeGrid(3, 3);
    Equipment& built = Record(c.shape);
    GridItemController* item = Add(grid, built, 0, 0, 0, 0);
    // Building the item from its shape also writes the occupancy into the record; a restored item
    // is given it from there.
    ASSERT_TRUE(built.equipmentGridItemSize.has_value());
    EXPECT_EQ(*built.equipmentGridItemSize, Mask(c.rows));
    EXPECT_NE(item->ActiveCellAt(1, 1), nullptr) << "every shape covers the centre";

    // A restored item is whole at once, without a frame, and leaves its record as it was.
    InventoryGridController* other = MakeGrid(3, 3);
    // The record names Shape::One but carries the occupancy of the tested shape, so a restore that
    // went by the shape would show a single cell where Nine needs nine.
    Equipment& saved = Record(Shape::One);
    saved.equipmentGridItemSize = built.equipmentGridItemSize;
    auto* restored = other->CreateChild<GridItemController>();
    restored->Restore(saved, *saved.equipmentGridItemSize);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(restored->ActiveCellAt(x, y) != nullptr, item->ActiveCellAt(x, y) != nullptr)
                << x << "," << y;
        }
    }
    EXPECT_EQ(restored->currentActiveCells.size(), item->currentActiveCells.size());
    EXPECT_EQ(*saved.equipmentGridItemSize, Mask(c.rows));
}

// Shapes two places wide lean to the left to keep the centre: Two_Horizontal covers (0, 1) and (1,
// 1). Of those two places high, Two_Vertical and Four take the upper rows, while Six_Horizontal
// takes the lower ones.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ItemShapes,
    ::testing::Values(ShapeCase{Shape::One, {"...", ".#.", "..."}},
                      ShapeCase{Shape::Two_Vertical, {".#.", ".#.", "..."}},
                      ShapeCase{Shape::Two_Horizontal, {"...", "##.", "..."}},
                      ShapeCase{Shape::Three_Vertical, {".#.", ".#.", ".#."}},
                      ShapeCase{Shape::Three_Horizontal, {"...", "###", "..."}},
                      ShapeCase{Shape::Four, {"##.", "##.", "..."}},
                      ShapeCase{Shape::Five, {".#.", "###", ".#."}},
                      ShapeCase{Shape::Six_Vertical, {"##.", "##.", "##."}},
                      ShapeCase{Shape::Six_Horizontal, {"...", "###", "###"}},
                      ShapeCase{Shape::Nine, {"###", "###", "###"}}),
    [](const auto& p) { return std::string(platform::EnumName(p.param.shape)); });

using InventoryGrid = InventoryScene;

TEST_F(InventoryGrid, ASavedOccupancyOutsideTheTableRestoresAsSaved) {
    InventoryGridController* grid = MakeGrid(4, 4);
    // The record's shape says nine cells, its occupancy four: (0, 0), (0, 1), (1, 1) and (1, 2).
    // Place (0, 0) goes on cell (2, 1), so they all move by (2, 1) and land on (2, 1), (2, 2), (3,
    // 2) and (3, 3); cell (3, 1) matches the empty place (1, 0).
    Equipment& saved = Record(Shape::Nine);
    saved.equipmentGridItemSize = Mask({"#..", "##.", ".#."});
    saved.gridItemXPos = 2;
    saved.gridItemYPos = 1;
    GridItemController* item = Add(grid, saved, 0, 0, 2, 1);
    EXPECT_EQ(item->currentActiveCells.size(), 4u);
    EXPECT_EQ(grid->ItemAt(2, 1), item);
    EXPECT_EQ(grid->ItemAt(2, 2), item);
    EXPECT_EQ(grid->ItemAt(3, 2), item);
    EXPECT_EQ(grid->ItemAt(3, 3), item);
    EXPECT_EQ(grid->ItemAt(3, 1), nullptr);
    EXPECT_EQ(*saved.equipmentGridItemSize, Mask({"#..", "##.", ".#."}));
}

TEST_F(InventoryGrid, PlacingPutsTheGrabbedPlaceOnTheCellAndRecordsBoth) {
    InventoryGridController* grid = MakeGrid(5, 4);
    Equipment& e = Record(Shape::Four);
    GridItemController* item = Add(grid, e, 1, 0, 3, 2);
    // Template place (1, 0) on cell (3, 2): the square covers x 2..3, y 2..3.
    EXPECT_EQ(item->inventoryXPos, 3);
    // The item records the target cell and the grabbed place, not the corner of its area; the
    // corner is their difference, (3, 2) minus (1, 0), which is (2, 2).
    EXPECT_EQ(item->inventoryYPos, 2);
    EXPECT_EQ(item->draggedInventoryXPos, 1);
    EXPECT_EQ(item->draggedinventoryYPos, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool covered = x >= 2 && x <= 3 && y >= 2 && y <= 3;
            EXPECT_EQ(grid->ItemAt(x, y) == item, covered) << x << "," << y;
        }
    }
    const platform::Vector3 grabbed = item->ActiveCellAt(1, 0)->position();
    const platform::Vector3 cell = grid->CellAt(3, 2)->position();
    EXPECT_NEAR(grabbed.x, cell.x, 0.01f);
    EXPECT_NEAR(grabbed.y, cell.y, 0.01f);
    EXPECT_EQ(grid->items.back(), item);
}

struct PlacementCase {
    std::string name;
    // The grabbed template place and the target grid cell.
    int grabX, grabY, targetX, targetY;
    bool fits;
};

class Placement : public InventoryScene, public ::testing::WithParamInterface<PlacementCase> {};

// A Six_Horizontal item lies with its centre on (2, 1) of a 6 × 4 grid (cells x 1..3, y 1..2);
// a One item lies on (5, 0).
TEST_P(Placement, TestsEveryPlaceOfTheShape) {
    const PlacementCase& c = GetParam();
    InventoryGridController* grid = MakeGrid(6, 4);
    Equipment& wide = Record(Shape::Six_Horizontal);
    GridItemController* item = Add(grid, wide, 1, 1, 2, 1);
    Equipment& small = Record(Shape::One, Item::RageGem);
    Add(grid, small, 1, 1, 5, 0);
    // The item stays on the grid while it is tested, so its own cells must not count as taken: one
    // step to the left it covers x 0..2, of which 1 and 2 are its own.
    EXPECT_EQ(item->CheckIfItemCanBePlacedInTargetCell(item->ActiveCellAt(c.grabX, c.grabY),
                                                       grid->CellAt(c.targetX, c.targetY)),
              c.fits);
}

// The shift is the target minus the grabbed place. Grabbing (0, 1) for cell (3, 0) shifts by (3,
// -1) to x 3..5, y 0..1 and meets the One item at (5, 0); for (3, 1) the shift is (3, 0), y is
// 1..2 and it fits. Grabbing (1, 2) for (3, 0) shifts by (2, -2), which puts the upper row at y
// -1, off the grid.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(PlacementCase{"WhereItLies", 1, 1, 2, 1, true},
                      PlacementCase{"OneLeftOverItsOwnCells", 1, 1, 1, 1, true},
                      PlacementCase{"OneDownToTheBottomRow", 1, 1, 2, 2, true},
                      PlacementCase{"PastTheLeftEdge", 1, 1, 0, 1, false},
                      PlacementCase{"PastTheBottomEdge", 1, 1, 2, 3, false},
                      PlacementCase{"PastTheTopEdgeByTheLowerRow", 1, 2, 3, 0, false},
                      PlacementCase{"OverTheOtherItem", 0, 1, 3, 0, false},
                      PlacementCase{"BesideTheOtherItem", 0, 1, 3, 1, true}),
    [](const auto& p) { return p.param.name; });

TEST_F(InventoryGrid, BordersOutlineTheShapeOnly) {
    InventoryGridController* grid = MakeGrid(3, 3);
    Equipment& e = Record(Shape::Five);
    GridItemController* item = Add(grid, e, 0, 0, 0, 0);
    const auto shown = [](const GridCellController* cell) {
        std::string sides;
        for (const platform::Sprite* border : cell->tileBorders) {
            sides += border->activeSelf() ? '#' : '.';
        }
        return sides;
    };
    // Top, right, bottom, left.
    EXPECT_EQ(shown(item->ActiveCellAt(1, 1)), "....");
    // A border is shown where the neighbouring place is not part of the shape. The upper arm has
    // just the centre below it, so the bottom mark alone is a dot; the centre has four neighbours
    // and no border.
    EXPECT_EQ(shown(item->ActiveCellAt(1, 0)), "##.#");
    EXPECT_EQ(shown(item->ActiveCellAt(0, 1)), "#.##");
    EXPECT_EQ(shown(item->ActiveCellAt(1, 2)), ".###");
}

TEST_F(InventoryGrid, ClearingFreesTheCellsAndRemovesTheItem) {
    InventoryGridController* grid = MakeGrid(3, 3);
    Equipment& e = Record(Shape::Three_Vertical);
    GridItemController* item = Add(grid, e, 1, 1, 1, 1);
    // The grid's list and cells are freed at once, but the item itself goes within the next frame,
    // so its end is watched through an ObjectRef and not the plain pointer.
    platform::ObjectRef<GridItemController> ref(item);
    grid->ClearItemFromGrid(item);
    EXPECT_TRUE(grid->items.empty());
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(grid->ItemAt(1, y), nullptr);
    }
    h.StepFrames(1);
    EXPECT_FALSE(ref);
}

struct IconCase {
    Item item;
    const char* sprite;
};

class ItemIcons : public InventoryScene, public ::testing::WithParamInterface<IconCase> {};

TEST_P(ItemIcons, NamesTheAtlasSprite) {
    EXPECT_EQ(InventoryItemManager::SpriteNameOf(GetParam().item), GetParam().sprite);
}

// The sprite cannot be worked out from the item's name, and items of one series can differ:
// CultistRobe4 gives MonkeyPaw, CultistRobe5 gives One, as do None and Whetstone5.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemIcons,
    ::testing::Values(IconCase{Item::Talisman, "Talisman"}, IconCase{Item::FocusCap, "Needle"},
                      IconCase{Item::DragonScaleChest, "Nine"},
                      IconCase{Item::MithrilChainmail, "Prism"}, IconCase{Item::Whetstone5, "One"},
                      IconCase{Item::FireStone3, "HotTee"}, IconCase{Item::FrostMatrix4, "Googles"},
                      IconCase{Item::CultistRobe4, "MonkeyPaw"},
                      IconCase{Item::CultistRobe5, "One"}, IconCase{Item::BoneSigil1, "mothIdol"},
                      IconCase{Item::BoneSigil2, "bandagedBone"},
                      IconCase{Item::PhysicalDamageBleed, "PhysicalDamageBleed"},
                      IconCase{Item::Add3ExtraMonster, "Invitation"},
                      IconCase{Item::TavernRewardRestriction, "SmashedChest"},
                      IconCase{Item::None, "One"}),
    [](const auto& p) { return std::string(platform::EnumName(p.param.item)); });

TEST_F(InventoryGrid, EveryItemOfTheDatabaseHasItsPictureInTheAtlas) {
    InventoryItemManager* icons = InventoryItemManager::Instance();
    ASSERT_NE(icons, nullptr);
    for (const Equipment& row : GameDataManager::Instance()->equipmentDatabase) {
        EXPECT_NE(icons->GetInventoryItemByName(row.equipmentItem), nullptr)
            << platform::EnumName(row.equipmentItem) << " as "
            << InventoryItemManager::SpriteNameOf(row.equipmentItem);
    }
}

TEST_F(InventoryGrid, ASecondIconManagerRemovesItself) {
    InventoryItemManager* first = InventoryItemManager::Instance();
    ASSERT_NE(first, nullptr);
    auto* second = Root().CreateChild<InventoryItemManager>();
    platform::ObjectRef<InventoryItemManager> ref(second);
    h.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(InventoryItemManager::Instance(), first);
}

// Drag and drop with the mouse on two grids shown at the menus' scale.
class DragAndDrop : public InventoryScene {
protected:
    void SetUp() override {
        // Must come first: it loads the empty scene in which the grids are then created.
        InventoryScene::SetUp();
        left = MakeGrid(3, 3);
        right = MakeGrid(4, 3);
        for (InventoryGridController* grid : {left, right}) {
            grid->localScale = {0.5f, 0.5f, 1};
        }
        left->localPosition = {-220, 100, 0};
        right->localPosition = {20, 100, 0};
        // MakeGrid has given both grids the same drag controller. It has to know which is which,
        // because an owned item may not be moved into the loot grid.
        drag->lootInventory = left;
        drag->equipmentInventory = right;
        // Place (0, 0) of the template goes on cell (0, 0), though the shape does not cover it, so
        // the item lies on (0, 1) and (1, 1). The blocker's centre goes on (3, 0).
        wide = Add(left, Record(Shape::Two_Horizontal), 0, 0, 0, 0);
        blocker = Add(right, Record(Shape::One, Item::RageGem), 1, 1, 3, 0);
    }

    InventoryGridController* left = nullptr;
    InventoryGridController* right = nullptr;
    GridItemController* wide = nullptr;
    GridItemController* blocker = nullptr;
};

TEST_F(DragAndDrop, AnItemDraggedOntoAFreePlaceLiesThereByItsGrabbedCell) {
    // Grabbed by its left cell (template (0, 1)), dropped on cell (1, 2) of the right grid.
    Drag(*wide->ActiveCellAt(0, 1), *right->CellAt(1, 2));
    EXPECT_EQ(wide->inventory, right);
    EXPECT_TRUE(left->items.empty());
    EXPECT_EQ(right->ItemAt(1, 2), wide);
    EXPECT_EQ(right->ItemAt(2, 2), wide);
    EXPECT_EQ(left->ItemAt(0, 1), nullptr);
    EXPECT_EQ(wide->inventoryXPos, 1);
    EXPECT_EQ(wide->inventoryYPos, 2);
    EXPECT_EQ(wide->draggedInventoryXPos, 0);
    EXPECT_EQ(wide->draggedinventoryYPos, 1);
    EXPECT_FALSE(drag->isDraggingItem);
    EXPECT_TRUE(drag->canDrag);
    const platform::Vector3 grabbed = wide->ActiveCellAt(0, 1)->position();
    const platform::Vector3 cell = right->CellAt(1, 2)->position();
    EXPECT_NEAR(grabbed.x, cell.x, 0.5f);
    EXPECT_NEAR(grabbed.y, cell.y, 0.5f);
}

struct RefusedCase {
    std::string name;
    int targetX, targetY;
};

class RefusedDrop : public DragAndDrop, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDrop, SendsTheItemBackWhereItLay) {
    const platform::Vector3 before = wide->localPosition;
    // Grabbed by its right cell (template (1, 1)).
    Drag(*wide->ActiveCellAt(1, 1), *right->CellAt(GetParam().targetX, GetParam().targetY));
    // Dragging is locked while the item travels back; 0.4 seconds is enough for it to arrive and
    // the lock to lift.
    EXPECT_FALSE(drag->canDrag) << "returning";
    h.Advance(0.4);
    EXPECT_TRUE(drag->canDrag);
    EXPECT_EQ(wide->inventory, left);
    EXPECT_EQ(left->ItemAt(0, 1), wide);
    EXPECT_EQ(left->ItemAt(1, 1), wide);
    EXPECT_TRUE(right->items.size() == 1 && right->items.front() == blocker);
    EXPECT_NEAR(wide->localPosition.x, before.x, 0.01f);
    EXPECT_NEAR(wide->localPosition.y, before.y, 0.01f);
}

// With the right cell as the grip, a drop on (3, 0) meets the blocker, and a drop on (0, 1) would
// put the left cell at x -1.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedDrop,
                         ::testing::Values(RefusedCase{"OnAnotherItem", 3, 0},
                                           RefusedCase{"HangingOffTheLeftEdge", 0, 1}),
                         [](const auto& p) { return p.param.name; });

TEST_F(DragAndDrop, AnOwnedItemStaysInTheEquipmentGrid) {
    // The run carries a RageGem: it may not go back into the loot grid, a new item may.
    PersistentDataManager* progress = PersistentDataManager::Instance();
    ASSERT_NE(progress, nullptr);
    // A separate record of the same item: ownership goes by the kind of item, not by the record
    // the blocker was built from.
    Equipment owned;
    owned.equipmentItem = Item::RageGem;
    progress->currentPlayerEquipment->equipment.push_back(owned);
    // With the loot grid emptied, a lack of room cannot be the cause of the refusal. The pointer
    // wide must not be used after this.
    left->ClearItemFromGrid(wide);
    h.StepFrames(1);
    Drag(*blocker->ActiveCellAt(1, 1), *left->CellAt(1, 1));
    h.Advance(0.4);
    EXPECT_EQ(blocker->inventory, right);
    EXPECT_EQ(right->ItemAt(3, 0), blocker);
    EXPECT_TRUE(left->items.empty());

    // With the entry removed, the same drag succeeds, which shows that it alone caused the
    // refusal.
    progress->currentPlayerEquipment->equipment.pop_back();
    Drag(*blocker->ActiveCellAt(1, 1), *left->CellAt(1, 1));
    EXPECT_EQ(blocker->inventory, left);
    EXPECT_EQ(left->ItemAt(1, 1), blocker);
}

TEST_F(DragAndDrop, ASecondTouchOrAPressBesideTheItemsMovesNothing) {
    platform::Input& input = platform::Input::Get();
    const platform::Vector2 empty = ScreenOf(*right->CellAt(0, 0));
    input.InjectMouseMove(empty);
    h.StepFrames(1);
    input.InjectMouseDown(empty);
    h.StepFrames(2);
    EXPECT_FALSE(drag->isDraggingItem);
    input.InjectMouseUp(empty);
    h.StepFrames(2);
    EXPECT_EQ(wide->inventory, left);
}

TEST_F(DragAndDrop, TheHeldItemFollowsThePointerLiftedAndSnapsOverAFreePlace) {
    platform::Input& input = platform::Input::Get();
    const platform::Vector2 start = ScreenOf(*wide->ActiveCellAt(0, 1));
    input.InjectMouseMove(start);
    h.StepFrames(1);
    input.InjectMouseDown(start);
    h.StepFrames(2);
    ASSERT_TRUE(drag->isDraggingItem);
    EXPECT_EQ(drag->draggedItem, wide);
    // Above the layer 210 that MakeGrid gives the grids, so the held item is drawn over them.
    EXPECT_EQ(wide->layer(), 250);
    // Between the grids: no target, the item follows and is lifted.
    const platform::Vector2 gap =
        (ScreenOf(*left->CellAt(2, 2)) + ScreenOf(*right->CellAt(0, 2))) * 0.5f;
    input.InjectMouseMove(gap + platform::Vector2{0, 200});
    h.StepFrames(30);
    EXPECT_EQ(drag->targetCell, nullptr);
    EXPECT_NEAR(wide->localScale.x, 1.2f, 0.01f);
    const platform::Vector3 world = h.app().camera().ScreenToWorld(gap + platform::Vector2{0, 200});
    // offSet keeps the distance between pointer and item from the grab, so the item is compared
    // with the pointer plus offSet and not with the pointer itself.
    EXPECT_NEAR(wide->position().x, world.x + drag->offSet.x, 1.0f);
    // Over a free place it snaps and is put down.
    input.InjectMouseMove(ScreenOf(*right->CellAt(1, 1)));
    h.StepFrames(20);
    EXPECT_EQ(drag->targetCell, right->CellAt(1, 1));
    EXPECT_TRUE(drag->canPlaceItem);
    EXPECT_NEAR(wide->localScale.x, 1.0f, 0.01f);
    // The left cell was grabbed, so it is the one that lines up with the target; the item's right
    // cell then lies over (2, 1), which is free too.
    EXPECT_NEAR(wide->ActiveCellAt(0, 1)->position().x, right->CellAt(1, 1)->position().x, 0.5f);
    input.InjectMouseUp(ScreenOf(*right->CellAt(1, 1)));
    h.StepFrames(2);
    EXPECT_EQ(wide->inventory, right);
}

}  // namespace
