/*
 * Gives the inventory tests a scene with nothing in it but the grids and items they make. A test
 * asks for a record of some shape, makes a grid and adds the record to it, which runs the grid's
 * own adding routine over a few frames and hands back the finished item. Mouse drags are then
 * played by projecting scene objects to screen points and injecting input between frames.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "equipment/GridCellController.h"
#include "equipment/GridItemController.h"
#include "equipment/InventoryGridController.h"
#include "equipment/InventoryInteractionController.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "run/StoredRun.h"
#include "support/Harness.h"

namespace inventory_test {

using Item = Equipment::EquipmentItem;
using Shape = GridItemGeneratorEnumerations::ItemShapeType;

// Adds the item to the grid and reports the new grid item through out.
inline platform::Routine CoAdd(InventoryGridController* grid, Equipment* equipment, int dX, int dY,
                               int x, int y, GridItemController** out) {
    // The routine runs on over several frames and holds plain pointers, so the record and the
    // place behind out have to stay alive until it has finished.
    co_await grid->CoAddItemToGrid([out](GridItemController* item) { *out = item; }, *equipment, dX,
                                   dY, x, y);
}

// The database row of an item.
inline Equipment* Row(Item item) {
    // Null when there is no data manager or no row for the item. The result points into the shared
    // database, so writing through it changes the row for other users too.
    GameDataManager* data = GameDataManager::Instance();
    if (!data) {
        return nullptr;
    }
    auto& rows = data->equipmentDatabase;
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [item](const Equipment& e) { return e.equipmentItem == item; });
    return found == rows.end() ? nullptr : &*found;
}

// The shipped game with its long-lived managers, in an empty scene.
class InventoryScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(stored_run::PrepareStoredNormalRun(h), nullptr);
        h.LoadScene(testing_support::kEmptyScene);
    }

    platform::SceneObject& Root() { return platform::SceneManager::Get().sceneRoot(); }

    // A grid with its own drag controller.
    InventoryGridController* MakeGrid(int width, int height) {
        auto* grid = Root().CreateChild<InventoryGridController>(width, height);
        // The first call makes the controller and later calls reuse it, which is what lets an item
        // be dragged from one grid to another.
        if (!drag) {
            drag = Root().CreateChild<InventoryInteractionController>();
        }
        grid->SetInteractionController(drag);
        drag->inventories.push_back(grid);
        grid->MoveToLayer(210);
        return grid;
    }

    // An item of the shape, a record of its own, added and finished.
    GridItemController* Add(InventoryGridController* grid, Equipment& equipment, int dX, int dY,
                            int x, int y) {
        GridItemController* item = nullptr;
        grid->StartRoutine(CoAdd(grid, &equipment, dX, dY, x, y, &item));
        // Steps until the callback has delivered the item, at most five frames; after that the
        // test fails and null is returned.
        for (int frame = 0; frame < 5 && !item; ++frame) {
            h.StepFrames(1);
        }
        EXPECT_NE(item, nullptr);
        return item;
    }

    Equipment& Record(Shape shape, Item item = Item::IronHelmet) {
        // Records are held by pointer so that a reference handed out earlier stays valid when the
        // vector grows; tests often keep two at once.
        records.push_back(std::make_unique<Equipment>());
        Equipment& e = *records.back();
        e.equipmentItem = item;
        e.equipmentType = Equipment::EquipmentType::RegularEquipment;
        e.equipmentItemShapeType = shape;
        return e;
    }

    platform::Vector2 ScreenOf(const platform::SceneObject& object) {
        return h.app().camera().WorldToScreen(object.position());
    }

    // Presses on one object, drags in steps to another and lifts there.
    void Drag(const platform::SceneObject& from, const platform::SceneObject& to, int steps = 6) {
        platform::Input& input = platform::Input::Get();
        // Both points are taken before the press, because the item, and with it the from object,
        // moves along during the drag.
        const platform::Vector2 a = ScreenOf(from);
        const platform::Vector2 b = ScreenOf(to);
        input.InjectMouseMove(a);
        h.StepFrames(1);
        input.InjectMouseDown(a);
        h.StepFrames(2);
        for (int step = 1; step <= steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            input.InjectMouseMove(a + (b - a) * t);
            h.StepFrames(2);
        }
        // Holds still over the target before letting go, which gives the item time to catch up and
        // the controller time to settle on a cell.
        h.StepFrames(12);
        input.InjectMouseUp(b);
        h.StepFrames(2);
    }

    testing_support::Harness h;
    InventoryInteractionController* drag = nullptr;
    std::vector<std::unique_ptr<Equipment>> records;
};

}  // namespace inventory_test
