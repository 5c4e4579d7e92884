/*
 * Checks the cursed mode menu at three levels. One fixture reaches it through the character
 * selection and drags items between slot and grid with the mouse; table tests call the static list
 * and score functions directly; a second fixture creates the menu alone in an empty scene to test
 * how the grid is written into the stored equipment. Items move from the offer slot to the
 * equipment grid, the grid decides the score, and Play stores the grid in a cursed run. Tests that
 * drag dismiss the explanation first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/PlayerEquipment.h"
#include "data/RunEnumerations.h"
#include "equipment/GridCellController.h"
#include "equipment/GridItemController.h"
#include "equipment/InventoryGridController.h"
#include "platform/Input.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "progression/CursedMenuItemHeader.h"
#include "progression/CursedMenuSelectionItemController.h"
#include "progression/CursedModeInfoMenuController.h"
#include "progression/CursedModeMenuController.h"
#include "run/StoredRun.h"
#include "shell/CharacterSelectionMenuController.h"
#include "shell/FrontDoor.h"
#include "shell/LocManager.h"

namespace {

using namespace front_door;
using Item = Equipment::EquipmentItem;
using Type = Equipment::EquipmentType;
using GameMode = RunEnumerations::GameMode;

// Presses on one object, drags in steps to another and lifts there, as a player's mouse does.
void Drag(Harness& h, const platform::SceneObject& from, const platform::SceneObject& to) {
    platform::Input& input = platform::Input::Get();
    // Both points are taken before the press, because the dragged object may move along with the
    // mouse.
    const platform::Vector2 a = h.app().camera().WorldToScreen(from.position());
    const platform::Vector2 b = h.app().camera().WorldToScreen(to.position());
    input.InjectMouseMove(a);
    h.StepFrames(1);
    input.InjectMouseDown(a);
    h.StepFrames(2);
    for (int step = 1; step <= 6; ++step) {
        // Each step goes a sixth further: from x 0 to 60 the mouse passes 10, 20, 30 and so on,
        // and the sixth step lands exactly on the target.
        input.InjectMouseMove(a + (b - a) * (static_cast<float>(step) / 6));
        h.StepFrames(2);
    }
    // Rests on the target before lifting, so the item has caught up with the mouse when it is
    // dropped.
    h.StepFrames(12);
    input.InjectMouseUp(b);
    h.StepFrames(2);
    h.Advance(0.5);
}

// The cursed mode menu of the Rogue, opened from the run setup page of a player who has won
// with the Rogue.
class CursedModeMenuTest : public ::testing::Test {
protected:
    // Walks the pages in the order a player would, waiting after each one because the next
    // controller is looked up only once its page is there. An assertion that fails on the way
    // keeps the test body from running.
    void SetUp() override {
        scene = EnterCharacterSelection(h, [](PersistentDataManager& p) {
            PastTheFirstGame(p);
            // Put into the save while the scene is being entered, before the Rogue's page is
            // shown.
            p.unlocks.listOfWinsWithCharacters.push_back(Character::CharacterName::Rogue);
        });
        ASSERT_NE(scene, nullptr);
        progress = PersistentDataManager::Instance();
        scene->UpdateCharacterDetails(0, false);
        scene->DisplayCharacterDetail();
        h.Advance(1.6);
        CharacterSelectionMenuController* setup = scene->characterSelectionMenu.Get();
        ASSERT_NE(setup, nullptr);
        setup->DisplayModeMenu();
        h.Advance(1);
        setup->CursedMode();
        h.Advance(2);
        menu = Find<CursedModeMenuController>();
        ASSERT_NE(menu, nullptr);
    }

    // Looked up anew on each call, since offers and drags change the slot's contents. Null means
    // an empty slot.
    GridItemController* SlotItem() const {
        const auto& items = menu->cursedItemInventory->items;
        return items.empty() ? nullptr : items.front();
    }

    // Searches the grid only; an item that lies in the slot is not found. Placed items without
    // equipment are passed over.
    GridItemController* GridItemOf(Item item) const {
        for (GridItemController* placed : menu->equipmentInventory->items) {
            if (placed->equipment && placed->equipment->equipmentItem == item) {
                return placed;
            }
        }
        return nullptr;
    }

    // A drag has to start on a cell the item covers, and its first active cell is one. The item
    // must have at least one.
    const GridCellController& GrabCell(const GridItemController& item) const {
        return *item.currentActiveCells.front();
    }

    // Drags the offered item from the slot onto the grid's cell.
    void PlaceOffered(int x, int y) {
        // The assertion leaves only this helper, so tests check the grid or the score after
        // calling it.
        GridItemController* offered = SlotItem();
        ASSERT_NE(offered, nullptr);
        Drag(h, GrabCell(*offered), *menu->equipmentInventory->CellAt(x, y));
    }

    // Picks a row of the list by its index in possibleEquipmentItems and gives the slot time to
    // change.
    void Offer(int index) {
        menu->SelectCursedItem(index);
        h.Advance(0.3);
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    CharacterSelectionController* scene = nullptr;
    CursedModeMenuController* menu = nullptr;
};

TEST_F(CursedModeMenuTest, OpensOfferingTheFirstCursedItemBesideTheClassItemUnderItsExplanation) {
    const auto& database = GameDataManager::Instance()->equipmentDatabase;
    // The expected list comes from the database itself, in its order, so new cursed items do not
    // break the test.
    std::vector<Item> cursed;
    for (const Equipment& entry : database) {
        if (entry.equipmentType == Type::CursedEquipment) {
            cursed.push_back(entry.equipmentItem);
        }
    }
    ASSERT_EQ(menu->possibleEquipmentItems.size(), cursed.size());
    for (std::size_t i = 0; i < cursed.size(); ++i) {
        EXPECT_EQ(menu->possibleEquipmentItems[i].equipmentItem, cursed[i]) << i;
    }
    ASSERT_NE(SlotItem(), nullptr);
    // Compares addresses: slot and selection refer to the entry in the menu's own list and not to
    // a copy of it.
    EXPECT_EQ(SlotItem()->equipment, &menu->possibleEquipmentItems[0]);
    EXPECT_EQ(menu->currentSelectedCursedItem(), &menu->possibleEquipmentItems[0]);

    const Item classItem = GameDataManager::Instance()->characterDatabase[0].equipmentItem;
    // The class item is placed before the player does anything, with its template cell (0, 0) on
    // grid cell (0, 0).
    ASSERT_EQ(menu->equipmentInventory->items.size(), 1u);
    const GridItemController* placed = menu->equipmentInventory->items.front();
    EXPECT_EQ(placed->equipment->equipmentItem, classItem);
    EXPECT_EQ(placed->inventoryXPos, 0);
    EXPECT_EQ(placed->inventoryYPos, 0);
    EXPECT_EQ(placed->draggedInventoryXPos, 0);
    EXPECT_EQ(placed->draggedinventoryYPos, 0);

    EXPECT_EQ(menu->score, 0);
    // The number stands inside colour markup, so the test looks for it right before the closing
    // tag.
    EXPECT_NE(menu->scoreText->text.find(">0</color>"), std::string::npos) << menu->scoreText->text;
    ASSERT_EQ(menu->selectionItems.size(), cursed.size());
    for (std::size_t i = 0; i < cursed.size(); ++i) {
        EXPECT_EQ(menu->selectionItems[i]->isActive, i == 0) << i;
    }
    const std::string first(platform::EnumName(cursed[0]));
    // Only the beginning is compared, since a line break and more text follow the name of a cursed
    // item.
    EXPECT_EQ(menu->cursedItemName->text.substr(0, LocManager::GetText(first + ".name").size()),
              LocManager::GetText(first + ".name"));
    EXPECT_NE(menu->cursedItemName->text.find("<br>"), std::string::npos);
    EXPECT_EQ(menu->characterNameText->text, LocManager::GetText("Rogue"));
    EXPECT_EQ(menu->name, "CursedModeMenu");
    // Every row was seen: the cursed items count as discovered.
    const auto& discovered = progress->generalSaveData.discoveredEquipment;
    for (Item item : cursed) {
        EXPECT_NE(std::find(discovered.begin(), discovered.end(), item), discovered.end());
    }

    CursedModeInfoMenuController* info = menu->infoMenu.Get();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isOpen);
    EXPECT_EQ(info->name, "CurseModeInfoMenu");
    EXPECT_EQ(info->descText->text, LocManager::GetText("cursedmenu.info"));
    Screenshot(h, "cursed-mode-menu-1-explanation");
    // Continue marks the explanation done at once, but the object goes away only after its closing
    // time. The reference is therefore checked after the wait.
    info->Continue();
    EXPECT_TRUE(info->isDone);
    h.Advance(1.2);
    EXPECT_FALSE(menu->infoMenu);
    Screenshot(h, "cursed-mode-menu-2-offer");
}

TEST_F(CursedModeMenuTest, ScoreCountsOnlyTheCursedItemsDraggedIntoTheGrid) {
    menu->infoMenu->Continue();
    h.Advance(1.2);
    const int firstTier = menu->possibleEquipmentItems[0].tier;
    // Placing the first offer empties the slot and brings its tier into the score.
    PlaceOffered(5, 1);
    ASSERT_NE(GridItemOf(menu->possibleEquipmentItems[0].equipmentItem), nullptr);
    EXPECT_EQ(SlotItem(), nullptr);
    EXPECT_EQ(menu->score, firstTier);

    // A second offer lies in the slot; it does not count until it is placed.
    Offer(1);
    ASSERT_NE(SlotItem(), nullptr);
    EXPECT_EQ(SlotItem()->equipment, &menu->possibleEquipmentItems[1]);
    EXPECT_EQ(menu->score, firstTier);
    EXPECT_TRUE(menu->selectionItems[1]->isActive);
    EXPECT_FALSE(menu->selectionItems[0]->isActive);

    // Offering the item already in the grid leaves the slot empty.
    Offer(0);
    // An item can lie in one place only. Choosing its row still selects and marks it, but the slot
    // stays empty.
    EXPECT_EQ(SlotItem(), nullptr);
    EXPECT_EQ(menu->currentSelectedCursedItem(), &menu->possibleEquipmentItems[0]);
    EXPECT_TRUE(menu->selectionItems[0]->isActive);
    Screenshot(h, "cursed-mode-menu-3-placed");
}

TEST_F(CursedModeMenuTest, EscapeClosesTheMenuWithItsExplanationAndLeavesTheRunUnstarted) {
    // References instead of plain pointers: they turn false when the object is destroyed, which is
    // how the test sees both menus go.
    const platform::ObjectRef<CursedModeMenuController> ref(menu);
    const platform::ObjectRef<CursedModeInfoMenuController> info(menu->infoMenu.Get());
    PressKey(h, platform::Input::Key::Escape);
    // The menu counts as closed right after the key, while the objects last until the wait is
    // over.
    EXPECT_FALSE(menu->isOpen);
    h.Advance(1.2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(info);
    EXPECT_FALSE(scene->cursedModeMenu);
    EXPECT_TRUE(progress->generalSaveData.activeSaveGames.empty());
    EXPECT_TRUE(SceneIsUp("CharacterSelectionScene"));
}

// What a drop from the equipment grid into the slot does.
struct SlotDropCase {
    std::string name;
    // True grabs the cursed item placed before, false the class item.
    bool grabCursedItem;
    bool endsInSlot;
};

class SlotDrop : public CursedModeMenuTest, public ::testing::WithParamInterface<SlotDropCase> {};

TEST_P(SlotDrop, OnlyTheOfferedCursedItemGoesBackIntoTheSlot) {
    menu->infoMenu->Continue();
    h.Advance(1.2);
    // The cursed item has to leave the slot first, so that the slot is free and the grid holds
    // both kinds of item.
    PlaceOffered(5, 1);
    const Item classItem = GameDataManager::Instance()->characterDatabase[0].equipmentItem;
    GridItemController* grabbed = GridItemOf(
        GetParam().grabCursedItem ? menu->possibleEquipmentItems[0].equipmentItem : classItem);
    ASSERT_NE(grabbed, nullptr);
    Drag(h, GrabCell(*grabbed), *menu->cursedItemInventory->CellAt(1, 1));
    // The item's inventory pointer tells which of the two grids it ended in.
    EXPECT_EQ(grabbed->inventory == menu->cursedItemInventory, GetParam().endsInSlot);
    // Back in the slot the cursed item no longer counts, so the score falls to 0. When the class
    // item is refused, the cursed item is still in the grid and its tier remains.
    EXPECT_EQ(menu->score, GetParam().endsInSlot ? 0 : menu->possibleEquipmentItems[0].tier);
    if (!GetParam().grabCursedItem) {
        // The class item picked up shows its name without a tier and offers nothing.
        EXPECT_EQ(menu->currentSelectedCursedItem(), nullptr);
        const std::string name(platform::EnumName(classItem));
        EXPECT_EQ(menu->cursedItemName->text, LocManager::GetText(name + ".name"));
        // A refused item returns to the column it came from.
        EXPECT_EQ(grabbed->inventoryXPos, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(CursedModeMenu, SlotDrop,
                         ::testing::Values(SlotDropCase{"TheOfferedCursedItem", true, true},
                                           SlotDropCase{"TheClassItem", false, false}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST_F(CursedModeMenuTest, PlayStoresACursedRunWithThePlacedItems) {
    menu->infoMenu->Continue();
    h.Advance(1.2);
    PlaceOffered(5, 1);
    // A copy, so the comparisons do not depend on the menu's list after Play.
    const Equipment offered = menu->possibleEquipmentItems[0];
    menu->Play();
    // Saving takes some frames, so the record is read only once the save game has appeared.
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return !progress->generalSaveData.activeSaveGames.empty(); }, 2));
    EXPECT_EQ(progress->currentGameMode, GameMode::cursed);
    const NormalGameData& record = progress->normalGameData;
    ASSERT_NE(record.taverns, nullptr);
    EXPECT_EQ(record.taverns->currentTavernLevel, 1);
    // The class item stays first and the cursed item is added after it, hence index 1 below.
    ASSERT_EQ(record.playerEquipment->equipment.size(), 2u);
    const Equipment& stored = record.playerEquipment->equipment[1];
    EXPECT_EQ(stored.equipmentItem, offered.equipmentItem);
    EXPECT_EQ(stored.equipmentType, Type::CursedEquipment);
    EXPECT_EQ(stored.tier, offered.tier);
    EXPECT_TRUE(stored.equipmentGridItemSize.has_value());
    // Read while the menu is still there, before the wait for the next scene at the end.
    const GridItemController* placed = GridItemOf(offered.equipmentItem);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(stored.gridItemXPos, placed->inventoryXPos);
    EXPECT_EQ(stored.gridItemYPos, placed->inventoryYPos);
    EXPECT_EQ(progress->generalSaveData.activeSaveGames.back().activeSaveGameMode,
              GameMode::cursed);
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return SceneIsUp("GameScene"); }, 20));
}

// ---- The list, the score and the written equipment, as tables ----

Equipment Cursed(Item item, int tier) {
    // Sets three fields and leaves the rest at their defaults. The merge test relies on the item
    // size being unset.
    Equipment e;
    e.equipmentItem = item;
    e.equipmentType = Type::CursedEquipment;
    e.tier = tier;
    return e;
}

struct ListCase {
    std::string name;
    // One entry per item, in table order; only the type matters for the layout.
    std::vector<Type> types;
    // Per line: whether a header comes first, and how many items it holds.
    std::vector<std::pair<bool, std::size_t>> lines;
};

class CursedList : public ::testing::TestWithParam<ListCase> {};

TEST_P(CursedList, HoldsThreeItemsToARowUnderOneHeaderPerSection) {
    std::vector<Equipment> items;
    for (Type type : GetParam().types) {
        Equipment e;
        e.equipmentType = type;
        items.push_back(e);
    }
    const auto rows = CursedModeMenuController::LayOutList(items);
    ASSERT_EQ(rows.size(), GetParam().lines.size());
    // Runs on across all rows. Seven items must give 0 to 2, 3 to 5 and 6, so a skipped, repeated
    // or moved item is noticed.
    std::size_t next = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].startsSection, GetParam().lines[i].first) << "line " << i;
        EXPECT_EQ(rows[i].items.size(), GetParam().lines[i].second) << "line " << i;
        for (std::size_t index : rows[i].items) {
            EXPECT_EQ(index, next++) << "the list keeps the table order";
        }
    }
}

constexpr Type kC = Type::CursedEquipment;
constexpr Type kS = Type::SpecialEquipment;

// In the last case the row breaks after two items although three would fit, because a new type
// starts a section of its own.
INSTANTIATE_TEST_SUITE_P(CursedModeMenu, CursedList,
                         ::testing::Values(ListCase{"SevenItemsMakeRowsOfThreeThreeAndOne",
                                                    {kC, kC, kC, kC, kC, kC, kC},
                                                    {{true, 3}, {false, 3}, {false, 1}}},
                                           ListCase{
                                               "ThreeItemsFillOneRow", {kC, kC, kC}, {{true, 3}}},
                                           ListCase{"NoItemsNoLines", {}, {}},
                                           ListCase{"ANewTypeStartsAnotherSection",
                                                    {kC, kC, kS, kS},
                                                    {{true, 2}, {true, 2}}}),
                         [](const auto& testCase) { return testCase.param.name; });

struct ScoreCase {
    std::string name;
    std::vector<std::pair<Type, int>> items;
    int score;
};

class CursedScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(CursedScore, SumsTheCursedTiersAndNeverFallsBelowZero) {
    std::vector<Equipment> items;
    for (const auto& [type, tier] : GetParam().items) {
        // Built as a cursed item and then given the case's type, so items that must not count
        // still have a tier that could be added by mistake.
        Equipment e = Cursed(Item::HealReduction, tier);
        e.equipmentType = type;
        items.push_back(e);
    }
    // Filled in a second loop, because a vector may move its elements while it grows and earlier
    // pointers would dangle.
    std::vector<const Equipment*> pointers;
    for (const Equipment& e : items) {
        pointers.push_back(&e);
    }
    EXPECT_EQ(CursedModeMenuController::ScoreOf(pointers), GetParam().score);
}

// The third case ignores 5 and 2 and counts only the cursed 2. The last sums -4 and 1 to -3, which
// shows as 0.
INSTANTIATE_TEST_SUITE_P(
    CursedModeMenu, CursedScore,
    ::testing::Values(ScoreCase{"Nothing", {}, 0},
                      ScoreCase{"CursedTiersAddUp", {{kC, 3}, {kC, 1}}, 4},
                      ScoreCase{"OtherItemsDoNotCount",
                                {{Type::ClassEquipment, 5}, {Type::RegularEquipment, 2}, {kC, 2}},
                                2},
                      ScoreCase{"ANegativeSumShowsZero", {{kC, -4}, {kC, 1}}, 0}),
    [](const auto& testCase) { return testCase.param.name; });

// Where a grid item lies: template place (dragX, dragY) on cell (x, y).
struct Placement {
    Item item;
    // For example 5, 1, 1, 1 puts the item's template cell (1, 1) on grid cell (5, 1).
    int x, y, dragX, dragY;
};

struct MergeCase {
    std::string name;
    // The normal record before; the items of the grid; the record after, in order.
    std::vector<Placement> before;
    // Items also listed in the record reuse its entry; the others are new to the run.
    std::vector<Placement> grid;
    std::vector<Placement> after;
};

// A cursed mode menu of its own in an empty scene, with a stored normal run.
class CursedMenuAlone : public ::testing::Test {
protected:
    // The menu is created but not set up, so its grid starts without a class item and a test
    // decides what lies in it.
    void SetUp() override {
        progress = stored_run::PrepareStoredNormalRun(h);
        ASSERT_NE(progress, nullptr);
        h.LoadScene(testing_support::kEmptyScene);
        menu = platform::SceneManager::Get().sceneRoot().CreateChild<CursedModeMenuController>();
    }

    // Leaves the grid item size unset, which later shows whether an entry was written from the
    // grid.
    static Equipment Record(const Placement& p) {
        Equipment e = Cursed(p.item, 2);
        e.gridItemXPos = p.x;
        e.gridItemYPos = p.y;
        e.draggedCellXPos = p.dragX;
        e.draggedCellYPos = p.dragY;
        return e;
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    CursedModeMenuController* menu = nullptr;
    // Owns the equipment of items the record lacks. Each lies behind its own pointer, so its
    // address stays the same while the vector grows and grid items can go on referring to it.
    std::vector<std::unique_ptr<Equipment>> gridRecords;
};

class CursedMerge : public CursedMenuAlone, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(CursedMerge, WritesWhereTheGridItemsLieIntoTheNormalRecord) {
    auto equipment = std::make_shared<PlayerEquipment>();
    for (const Placement& p : GetParam().before) {
        equipment->equipment.push_back(Record(p));
    }
    // The test and the record share this list, so entries found through the one are those of the
    // other.
    progress->normalGameData.playerEquipment = equipment;
    for (const Placement& p : GetParam().grid) {
        // A record of the list when the record holds the item, else a record of its own.
        Equipment* shown = nullptr;
        // The pointer leads into the list itself, so the list must not grow while the grid is
        // being filled.
        for (Equipment& owned : equipment->equipment) {
            if (owned.equipmentItem == p.item) {
                shown = &owned;
            }
        }
        if (!shown) {
            gridRecords.push_back(std::make_unique<Equipment>(Cursed(p.item, 3)));
            shown = gridRecords.back().get();
        }
        bool placed = false;
        // The template cell goes in before the grid cell, the reverse of the order in Placement.
        // The callback reports that the routine has finished, and the three frames give it time
        // to.
        menu->StartRoutine(menu->equipmentInventory->CoAddItemToGrid(
            [&placed](GridItemController*) { placed = true; }, *shown, p.dragX, p.dragY, p.x, p.y));
        h.StepFrames(3);
        ASSERT_TRUE(placed);
    }
    // Writes the grid into the record. Matching entries change in place, and new items follow in
    // grid order.
    menu->UpdateEquipment();
    const auto& list = progress->normalGameData.playerEquipment->equipment;
    ASSERT_EQ(list.size(), GetParam().after.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Placement& p = GetParam().after[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].equipmentItem, p.item);
        EXPECT_EQ(list[i].gridItemXPos, p.x);
        EXPECT_EQ(list[i].gridItemYPos, p.y);
        EXPECT_EQ(list[i].draggedCellXPos, p.dragX);
        EXPECT_EQ(list[i].draggedCellYPos, p.dragY);
        const bool inGrid = std::any_of(GetParam().grid.begin(), GetParam().grid.end(),
                                        [&](const Placement& g) { return g.item == p.item; });
        // Only entries written from the grid have a size. The comparison therefore tells an
        // updated entry from one that merely kept its old place.
        EXPECT_EQ(list[i].equipmentGridItemSize.has_value(), inGrid);
    }
}

// The last case is the one to remember: leaving the grid does not remove an item from the record,
// it stays there with its old place.
INSTANTIATE_TEST_SUITE_P(
    CursedModeMenu, CursedMerge,
    ::testing::Values(
        MergeCase{"AnItemOfTheRecordTakesItsNewPlace",
                  {{Item::Whetstone1, 6, 2, 1, 1}},
                  {{Item::Whetstone1, 0, 0, 0, 0}},
                  {{Item::Whetstone1, 0, 0, 0, 0}}},
        MergeCase{"ANewCursedItemIsAppended",
                  {{Item::Whetstone1, 0, 0, 0, 0}},
                  {{Item::Whetstone1, 0, 0, 0, 0}, {Item::HealReduction, 5, 1, 1, 1}},
                  {{Item::Whetstone1, 0, 0, 0, 0}, {Item::HealReduction, 5, 1, 1, 1}}},
        MergeCase{"SeveralNewItemsDoNotLoseTheClassItem",
                  {{Item::Whetstone1, 0, 0, 0, 0}},
                  {{Item::Whetstone1, 0, 0, 0, 0},
                   {Item::HealReduction, 4, 0, 1, 1},
                   {Item::EnergyReduction, 5, 1, 1, 1},
                   {Item::DraftRestriction, 6, 2, 1, 1}},
                  {{Item::Whetstone1, 0, 0, 0, 0},
                   {Item::HealReduction, 4, 0, 1, 1},
                   {Item::EnergyReduction, 5, 1, 1, 1},
                   {Item::DraftRestriction, 6, 2, 1, 1}}},
        MergeCase{"AnItemNoLongerInTheGridStaysInTheRecord",
                  {{Item::Whetstone1, 0, 0, 0, 0}, {Item::HealReduction, 5, 1, 1, 1}},
                  {{Item::Whetstone1, 0, 0, 0, 0}},
                  {{Item::Whetstone1, 0, 0, 0, 0}, {Item::HealReduction, 5, 1, 1, 1}}}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(CursedMenuAlone, PlayOutsideTheCharacterSelectionLoadsTheTavernAtOnce) {
    // Starts from an empty list, so the run's earlier equipment has no part in the test.
    progress->normalGameData.playerEquipment = std::make_shared<PlayerEquipment>();
    menu->Setup();
    h.Advance(1);
    // The explanation is dismissed only if it is open, as this test does not depend on it.
    if (menu->infoMenu) {
        menu->infoMenu->Continue();
    }
    menu->Play();
    // The limit is 4 here against 20 in the test that starts from the character selection, since
    // this path has no such scene to leave first.
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return SceneIsUp("GameScene"); }, 4));
    EXPECT_EQ(PersistentDataManager::Instance()->currentGameMode, GameMode::cursed);
}

}  // namespace
