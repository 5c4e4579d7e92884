/*
 * Tests the panel that shows the worn equipment on a grid of seven columns by three rows. A
 * fixture starts a stored run and waits until the board takes taps; the tests then change the worn
 * list, the registry of used items or a state of the game, and read the outcome from the icons or
 * the tooltip text. An item's place is stored as the grid cell it is held by together with the
 * template cell it is held at, so its template corner is the first minus the second. The last
 * suite fills the whole grid and compares each icon with the cells of its neighbours.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/GridItemGenerator.h"
#include "equipment/InventoryTestScene.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "equipment/PlayerEquipmentInventoryUIItemController.h"
#include "equipment/PlayerEquipmentUIMenuController.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameController.h"
#include "shell/LocManager.h"

namespace {

using namespace inventory_test;
using testing_support::Harness;

// The first tavern of a stored Rogue run, dealt, its quest popup closed.
class EquipmentPanel : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp and keeps the test body from running, so the tests can use
    // game, progress and panel without checking them again.
    void SetUp() override {
        game = stored_run::StartStoredTavernPastItsQuest(h, 7);
        ASSERT_NE(game, nullptr);
        progress = PersistentDataManager::Instance();
        // The first deal opens the board.
        for (int n = 0; n < 100 && !game->canTap; ++n) {
            // At most 100 steps of 0.1 seconds are made, so a board that stays closed ends the
            // wait after ten seconds instead of hanging the run.
            h.Advance(0.1);
        }
        panel = game->playerEquipmentInventoryUIController;
        ASSERT_NE(panel, nullptr);
    }

    // Wears the item, placed by its template corner at (x, y), and rebuilds the panel.
    void Wear(Item item, int x, int y) {
        // The row is copied, so the position set here does not reach the database. (x, y) is the
        // template corner only while the row's dragged cell is (0, 0), because the corner is the
        // grid position minus the dragged cell.
        Equipment worn = *Row(item);
        worn.gridItemXPos = x;
        worn.gridItemYPos = y;
        progress->currentPlayerEquipment->equipment.push_back(worn);
        panel->UpdateItems(false);
    }

    // Finds the first icon of the item, or null when none is displayed. Wear rebuilds the panel,
    // so fetch an icon after the last Wear of a test and not before it.
    PlayerEquipmentInventoryUIItemController* IconOf(Item item) {
        for (auto* icon : panel->displayedItems) {
            if (icon->equipment.equipmentItem == item) {
                return icon;
            }
        }
        return nullptr;
    }

    // Converts the object's world position to screen coordinates, moves the pointer there and
    // gives that move a frame of its own before the button goes down. The button stays down until
    // Release is called.
    void Press(const platform::SceneObject& object) {
        platform::Input& input = platform::Input::Get();
        const platform::Vector2 at = h.app().camera().WorldToScreen(object.position());
        input.InjectMouseMove(at);
        h.StepFrames(1);
        input.InjectMouseDown(at);
        h.StepFrames(2);
    }

    // Lets go wherever the pointer is, so after Press the button comes up on the same spot.
    void Release() {
        platform::Input& input = platform::Input::Get();
        input.InjectMouseUp(input.mousePosition());
        h.StepFrames(2);
    }

    // The harness runs the application the tests step through. The pointers after it are filled by
    // SetUp, and the fixture never deletes what they point to.
    Harness h;
    PersistentDataManager* progress = nullptr;
    GameController* game = nullptr;
    PlayerEquipmentInventoryUIController* panel = nullptr;
};

TEST_F(EquipmentPanel, ShowsEveryWornItemAtTheSlotUnderItsTemplateCentre) {
    ASSERT_EQ(panel->displayedItems.size(), progress->currentPlayerEquipment->equipment.size());
    ASSERT_EQ(panel->slotTransforms.size(), 21u);
    // The class item lies with its template corner on (0, 0): slot [1, 1], the fifth.
    const Equipment& classItem = progress->currentPlayerEquipment->equipment.front();
    ASSERT_EQ(classItem.gridItemXPos - classItem.draggedCellXPos, 0);
    PlayerEquipmentInventoryUIItemController* icon = IconOf(classItem.equipmentItem);
    ASSERT_NE(icon, nullptr);
    // The flat list runs down the columns, three slots each: column 1, row 1 is 1 * 3 + 1 = 4.
    // Counting along rows of seven would give 8 instead.
    EXPECT_NEAR(icon->position().x, panel->slotTransforms[4]->position().x, 0.01f);
    EXPECT_NEAR(icon->position().y, panel->slotTransforms[4]->position().y, 0.01f);
    EXPECT_NE(icon->icon->texture, nullptr);

    // The centre of the 3 by 3 template lies one cell right of and one below its corner, so the
    // corner (3, 0) puts the icon on slotGrid[4][1].
    Wear(Item::IronBoots, 3, 0);
    // The corner (5, 1) lets the template reach past the right and lower edges of the grid, while
    // its centre is still the last slot, [6][2].
    Wear(Item::Talisman, 5, 1);
    PlayerEquipmentInventoryUIItemController* boots = IconOf(Item::IronBoots);
    ASSERT_NE(boots, nullptr);
    EXPECT_NEAR(boots->position().x, panel->slotGrid[4][1]->position().x, 0.01f);
    PlayerEquipmentInventoryUIItemController* talisman = IconOf(Item::Talisman);
    ASSERT_NE(talisman, nullptr);
    EXPECT_NEAR(talisman->position().x, panel->slotGrid[6][2]->position().x, 0.01f);
    EXPECT_NEAR(talisman->position().y, panel->slotGrid[6][2]->position().y, 0.01f);
    h.StepFrames(2);
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "equipment-panel.png").string()));
}

// One item with the state of the registry and the expected look: hasEntry tells whether the item
// is entered as used, faded whether its icon must then drop to an alpha of 0.3.
struct FadeCase {
    std::string name;
    Item item;
    bool hasEntry;
    bool faded;
};

class EquipmentPanelFade : public EquipmentPanel, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(EquipmentPanelFade, FadesOnlyUsedItemsOfTheFadeSet) {
    const FadeCase& c = GetParam();
    Wear(c.item, 3, 0);
    EquipmentAbilityController* registry = game->equipmentAbilityController;
    ASSERT_NE(registry, nullptr);
    // Only the item type is filled in, as the fade is expected to depend on which item the entry
    // names.
    if (c.hasEntry) {
        ActiveEquipmentEffect entry;
        entry.itemType = c.item;
        registry->activeEquipmentEffects.push_back(entry);
    }
    panel->UpdateActiveItemsUI();
    // The alpha changes over time; 1.1 seconds must be enough for it to arrive at its final value.
    h.Advance(1.1);
    PlayerEquipmentInventoryUIItemController* icon = IconOf(c.item);
    ASSERT_NE(icon, nullptr);
    EXPECT_NEAR(icon->icon->alpha(), c.faded ? 0.3f : 1.0f, 0.01f);
    // After the registry's reset the next refresh brings it back.
    registry->activeEquipmentEffects.clear();
    // The icon found earlier is read again below, so this refresh has to change the existing icons
    // and not replace them.
    panel->UpdateActiveItemsUI();
    h.Advance(1.1);
    EXPECT_NEAR(icon->icon->alpha(), 1.0f, 0.01f);
}

// Fading needs both an entry and membership of the set: the boots appear with and without an
// entry, the other items with one, on either side of the set. GoogleTest requires the case names
// to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Items, EquipmentPanelFade,
    ::testing::Values(FadeCase{"UsedBootsFade", Item::IronBoots, true, true},
                      FadeCase{"UnusedBootsStay", Item::IronBoots, false, false},
                      FadeCase{"UsedChainmailOutsideTheSetStays", Item::MithrilChainmail, true,
                               false},
                      FadeCase{"AUsedCharmOfTheSetFades", Item::EnemyRemove, true, true},
                      FadeCase{"AUsedCharmOutsideTheSetStays", Item::CurseOnDamage, true, false},
                      FadeCase{"UsedFrostMatrixTwoStays", Item::FrostMatrix2, true, false}),
    [](const auto& p) { return p.param.name; });

TEST_F(EquipmentPanel, AnInteractionShakesTheIconAndSendsAParticle) {
    Wear(Item::IronBoots, 3, 0);
    PlayerEquipmentInventoryUIItemController* icon = IconOf(Item::IronBoots);
    ASSERT_NE(icon, nullptr);
    // The pool may already have spawned such particles, so the test compares with this count
    // instead of expecting a fixed number.
    const int particles = platform::ObjectPool::Get("Game").CountSpawned("PathParticle");
    // No frame is stepped before the next check, so the routine must spawn its particle before its
    // first wait.
    panel->StartRoutine(panel->CoDisplayEquipmentInteraction(Item::IronBoots, {0, 0, 0}));
    EXPECT_GT(platform::ObjectPool::Get("Game").CountSpawned("PathParticle"), particles);
    // Six frames land in the middle of the shake, where the scale differs from 1; the half second
    // after that must bring it back to rest.
    h.StepFrames(6);
    EXPECT_NE(icon->localScale.x, 1.0f) << "shaking";
    h.Advance(0.5);
    EXPECT_NEAR(icon->localScale.x, 1.0f, 0.001f);
    EXPECT_EQ(panel->displayedInteractions.back(), Item::IronBoots);
}

TEST_F(EquipmentPanel, PressingAnIconShowsItsTooltipUntilTheRelease) {
    Wear(Item::Talisman, 5, 1);
    PlayerEquipmentInventoryUIItemController* icon = IconOf(Item::Talisman);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(game->canTap);
    Press(*icon->button);
    PlayerEquipmentUIMenuController* tooltip = panel->tooltipMenu;
    ASSERT_NE(tooltip, nullptr);
    // Opening the tooltip may take several frames. While it is up it blocks taps on the game,
    // which is why canTap turns false.
    h.StepFrames(20);
    EXPECT_FALSE(game->canTap);
    const std::string value = std::to_string(progress->unlocks.currentTalismanValue + 1);
    EXPECT_NE(tooltip->descText->text.find(LocManager::GetText("Talisman.name")),
              std::string::npos);
    // The raw marker must be gone from the text, which shows that the tooltip filled in a value.
    EXPECT_EQ(tooltip->descText->text.find("#amount"), std::string::npos);
    EXPECT_EQ(tooltip->inventoryGridController->items.size(), 1u);
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "equipment-panel-tooltip.png").string()));
    Release();
    EXPECT_EQ(panel->tooltipMenu, nullptr);
    EXPECT_TRUE(game->canTap);

    // While the game refuses taps no tooltip opens.
    game->canTap = false;
    // The icon and the press are the same as before, so only the cleared flag can account for the
    // missing tooltip.
    Press(*icon->button);
    EXPECT_EQ(panel->tooltipMenu, nullptr);
    Release();
}

TEST_F(EquipmentPanel, TheMonkeyPawTooltipCountsTheHealthLost) {
    game->playerHealthLost = 3;
    Equipment paw = *Row(Item::CultistRobe4);
    // The text is built by a static function, so no tooltip has to be opened; the 3 set on the
    // running game must turn up as the count in front of the 5.
    const std::string text = PlayerEquipmentUIMenuController::TooltipText(paw);
    EXPECT_NE(text.find(LocManager::GetText("playerequipmentui.healthlost") + " 3/5"),
              std::string::npos)
        << text;
}

}  // namespace

namespace {

// Every shape with the free cells of the grid around it filled by one-cell items: each picture
// and each tap area keeps to its own item's cells, so no icon hides or takes the taps of another.
class EquipmentPanelShapes : public EquipmentPanel, public ::testing::WithParamInterface<Shape> {};

TEST_P(EquipmentPanelShapes, PicturesAndTapAreasKeepToTheirOwnCells) {
    const Shape shape = GetParam();
    const auto& shapes = GridItemGenerator::itemShapes();
    // A shape without a template would make cellsOf return an empty list, and the calls of front()
    // below need at least one cell.
    const auto found = std::find_if(shapes.begin(), shapes.end(),
                                    [shape](const auto& s) { return s.itemShapeType == shape; });
    ASSERT_NE(found, shapes.end());
    // Lists the filled cells of a shape's 3 by 3 template, row by row. Entry y * 3 + x belongs to
    // cell (x, y), so entry 5 is cell (2, 1).
    const auto cellsOf = [](Shape type) {
        std::vector<std::pair<int, int>> cells;
        for (const auto& s : GridItemGenerator::itemShapes()) {
            if (s.itemShapeType == type) {
                for (int y = 0; y < 3; ++y) {
                    for (int x = 0; x < 3; ++x) {
                        if (s.shape[static_cast<std::size_t>(y * 3 + x)] != 0) {
                            cells.emplace_back(x, y);
                        }
                    }
                }
            }
        }
        return cells;
    };
    std::vector<Item> big;
    std::vector<Item> single;
    for (const Equipment& row : GameDataManager::Instance()->equipmentDatabase) {
        if (row.equipmentItem == Item::None) {
            continue;
        }
        // Only the first match goes into big. When the tested shape is One, that item is taken
        // here and the remaining one-cell items go into single, so it is not used twice.
        if (row.equipmentItemShapeType == shape && big.empty()) {
            big.push_back(row.equipmentItem);
        } else if (row.equipmentItemShapeType == Shape::One) {
            single.push_back(row.equipmentItem);
        }
    }
    ASSERT_FALSE(big.empty()) << "no item of this shape in the database";

    // The shaped item's template corner on grid (2, 0), held by its first cell; one-cell items
    // on every grid cell left free.
    auto& worn = progress->currentPlayerEquipment->equipment;
    // Drops the class item too, so that the grid holds nothing but what is placed below.
    worn.clear();
    const auto shapeCells = cellsOf(shape);
    Equipment shaped = *Row(big.front());
    shaped.draggedCellXPos = shapeCells.front().first;
    shaped.draggedCellYPos = shapeCells.front().second;
    // The grid position is the corner plus the dragged cell. If the first filled cell were (1, 0),
    // the item would be stored at (3, 0), and 3 - 1 = 2 gives the corner column back.
    shaped.gridItemXPos = 2 + shaped.draggedCellXPos;
    shaped.gridItemYPos = shaped.draggedCellYPos;
    worn.push_back(shaped);
    std::size_t next = 0;
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 3; ++y) {
            // Template cells are moved two columns right to match the grid. A shape of nine cells
            // takes columns 2 to 4 and leaves 21 - 9 = 12 cells to fill.
            const bool taken = std::any_of(shapeCells.begin(), shapeCells.end(), [&](auto c) {
                return c.first + 2 == x && c.second == y;
            });
            if (taken) {
                continue;
            }
            // Each entry of single is used once, so the database must hold at least as many
            // one-cell items as there are free cells.
            ASSERT_LT(next, single.size());
            // A one-cell item is held by its only cell, the template's centre.
            Equipment one = *Row(single[next++]);
            one.draggedCellXPos = 1;
            one.draggedCellYPos = 1;
            one.gridItemXPos = x;
            one.gridItemYPos = y;
            worn.push_back(one);
        }
    }
    panel->UpdateItems(false);
    ASSERT_EQ(panel->displayedItems.size(), worn.size());

    const float half = PlayerEquipmentInventoryUIController::slotSpacing / 2;
    // Measures how far two centred rectangles reach into each other on each axis; the value is
    // negative when they are apart. With a spacing of 100, a picture 100 wide in the next slot
    // gives 0, one 110 wide gives 5. More than 0.5 on both axes counts as covering, so shared
    // edges and rounding pass.
    const auto overlap = [half](platform::Vector3 at, platform::Vector2 size,
                                platform::Vector3 cell) {
        const float x =
            std::min(at.x + size.x / 2, cell.x + half) - std::max(at.x - size.x / 2, cell.x - half);
        const float y =
            std::min(at.y + size.y / 2, cell.y + half) - std::max(at.y - size.y / 2, cell.y - half);
        return x > 0.5f && y > 0.5f;
    };
    for (const auto* icon : panel->displayedItems) {
        for (const auto* other : panel->displayedItems) {
            if (other == icon) {
                continue;
            }
            // Every ordered pair is visited, so each icon is tested against the cells of all
            // others. Only filled cells count: an icon may reach into the empty part of a
            // neighbour's template.
            const Equipment& e = other->equipment;
            const Shape otherShape = Row(e.equipmentItem)->equipmentItemShapeType;
            for (const auto& [cx, cy] : cellsOf(otherShape)) {
                // Corner plus template cell gives the grid cell. The placement above keeps it
                // within columns 0 to 6 and rows 0 to 2, which the unsigned casts below rely on.
                const int gx = e.gridItemXPos - e.draggedCellXPos + cx;
                const int gy = e.gridItemYPos - e.draggedCellYPos + cy;
                const platform::Vector3 cell =
                    panel->slotGrid[static_cast<std::size_t>(gx)][static_cast<std::size_t>(gy)]
                        ->position();
                EXPECT_FALSE(overlap(icon->icon->position(), icon->icon->size, cell))
                    << platform::EnumName(icon->equipment.equipmentItem)
                    << "'s picture covers the cell " << gx << "/" << gy << " of "
                    << platform::EnumName(e.equipmentItem);
                // The tap area has a size of its own, so a picture that fits does not prove that
                // the taps fit.
                EXPECT_FALSE(overlap(icon->button->position(), icon->button->hitSize, cell))
                    << platform::EnumName(icon->equipment.equipmentItem)
                    << "'s tap area covers the cell " << gx << "/" << gy << " of "
                    << platform::EnumName(e.equipmentItem);
            }
        }
    }
    h.StepFrames(2);
    // The shape's name is part of the file name, so the cases do not overwrite each other's
    // pictures.
    ASSERT_TRUE(h.app().SaveScreenshot(
        (Harness::OutputFolder() /
         ("equipment-panel-" + std::string(platform::EnumName(shape)) + ".png"))
            .string()));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EquipmentPanelShapes,
                         ::testing::Values(Shape::One, Shape::Two_Vertical, Shape::Two_Horizontal,
                                           Shape::Three_Vertical, Shape::Three_Horizontal,
                                           Shape::Four, Shape::Five, Shape::Nine),
                         [](const auto& p) { return std::string(platform::EnumName(p.param)); });

}  // namespace
