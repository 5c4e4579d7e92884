/*
 * Plays through the loot menu of a stored run with simulated mouse input and checks what ends up
 * in the saved equipment. A test opens the menu, drags an offer between the loot grid and the
 * inventory grid, and presses Done. Until that press the saved list stays unchanged, so the tests
 * compare the grids with the save before and after it. Other tests call the loot rules directly:
 * the seeded offers, the candidates, the wanted tier with its fallback, and the health offset. The
 * last one opens the loot menu from the tavern reward and waits for both to finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/EquipmentSlotController.h"
#include "equipment/InfoUIController.h"
#include "equipment/InventoryItemManager.h"
#include "equipment/InventoryTestScene.h"
#include "equipment/LootUIController.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "progression/TavernQuestMenuController.h"
#include "progression/TavernRewardMenuController.h"
#include "run/GameController.h"
#include "shell/LocManager.h"

namespace {

using namespace inventory_test;
using testing_support::Harness;
using Seed = GameController::RandomSeedType;

// Keeps the design events sent.
class RecordingSink : public platform::AnalyticsSink {
public:
    // The sink keeps a reference to the caller's list and does not own it, so the list must exist
    // for as long as events are sent.
    explicit RecordingSink(std::vector<std::string>& events) : sent(events) {}
    void DesignEvent(std::string_view eventName, std::optional<float>) override {
        sent.emplace_back(eventName);
    }

private:
    std::vector<std::string>& sent;
};

// The first tavern of a stored Rogue run, its quest popup closed.
class EquipmentMenu : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, which is why the tests use game
    // without checking it for null.
    void SetUp() override {
        game = stored_run::StartStoredTavernPastItsQuest(h, 7);
        ASSERT_NE(game, nullptr);
        progress = PersistentDataManager::Instance();
        h.Advance(2);
    }

    // The sink is global, and TearDown runs after a failed test as well, so a recording sink is
    // not carried into the next test.
    void TearDown() override { platform::Analytics::Reset(); }

    // Opens the menu as an opener does and waits until it has slid in.
    EquipmentMenuController* Open(const char* templateName, bool loot, bool isCharm,
                                  bool isTavernReward) {
        // CoOpen is a coroutine and hands nothing back here, so it gets one frame to create the
        // menu, which is then looked up in the scene by its template name. If the menu is not
        // found the result is null, so callers assert on it.
        game->StartRoutine(EquipmentMenuController::CoOpen(templateName, game->GameAnchor, loot,
                                                           isCharm, isTavernReward));
        h.StepFrames(1);
        auto* menu = dynamic_cast<EquipmentMenuController*>(
            platform::SceneManager::Get().sceneRoot().FindChild(templateName));
        EXPECT_NE(menu, nullptr);
        h.Advance(1.2);
        return menu;
    }

    // The offers come in slot order, with inactive and empty slots left out. The order matters
    // where two openings of the menu are compared.
    std::vector<Item> Offers(const EquipmentMenuController& menu) {
        std::vector<Item> offers;
        for (const EquipmentSlotController* slot : menu.LootSlots()) {
            if (slot->activeSelf() && slot->equipment) {
                offers.push_back(slot->equipment->equipmentItem);
            }
        }
        return offers;
    }

    // Looks in the saved run, not in the menu's grid, so an offer lying in the inventory does not
    // count as owned until Done is pressed.
    bool Owned(Item item) {
        const auto& list = progress->currentPlayerEquipment->equipment;
        return std::any_of(list.begin(), list.end(),
                           [item](const Equipment& e) { return e.equipmentItem == item; });
    }

    // The first cell of the grid on which the item, held by its centre, fits.
    GridCellController* FreePlace(const GridItemController& item,
                                  const InventoryGridController& grid) {
        // The cell returned is the one that goes under the item's own cell (1, 1), not under its
        // corner. Null means the item fits nowhere, so callers assert before dragging.
        for (GridCellController* cell : grid.cells) {
            if (item.CheckIfItemCanBePlacedInTargetCell(item.ActiveCellAt(1, 1), cell)) {
                return cell;
            }
        }
        return nullptr;
    }

    // Frames pass between moving, pressing and lifting, so that the game sees each as a separate
    // state. Sent within one frame, the press and the lift could merge and the button might not
    // react.
    void Click(const platform::SceneObject& object) {
        platform::Input& input = platform::Input::Get();
        const platform::Vector2 at = h.app().camera().WorldToScreen(object.position());
        input.InjectMouseMove(at);
        h.StepFrames(1);
        input.InjectMouseDown(at);
        h.StepFrames(2);
        input.InjectMouseUp(at);
        h.StepFrames(2);
    }

    // Presses on one object, drags in steps to another and lifts there; a picture on the way.
    void Drag(const platform::SceneObject& from, const platform::SceneObject& to,
              const std::string& picture = {}) {
        platform::Input& input = platform::Input::Get();
        const platform::Camera& camera = h.app().camera();
        // Both points are worked out before the press. The start is usually a cell of the dragged
        // item, which moves with the pointer, so reading its position later would shift the path.
        const platform::Vector2 a = camera.WorldToScreen(from.position());
        const platform::Vector2 b = camera.WorldToScreen(to.position());
        input.InjectMouseMove(a);
        h.StepFrames(1);
        input.InjectMouseDown(a);
        h.StepFrames(2);
        for (int step = 1; step <= 8; ++step) {
            // The cast keeps the division in floating point: step 4 gives 0.5, the middle of the
            // way. With whole numbers the pointer would stay at the start until step 8 and then
            // jump.
            input.InjectMouseMove(a + (b - a) * (static_cast<float>(step) / 8));
            h.StepFrames(2);
            if (step == 4 && !picture.empty()) {
                h.StepFrames(10);
                ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / picture).string()));
            }
        }
        // The pointer rests on the target for a few frames before the button is lifted, so the
        // drop is judged there and not in the middle of the movement.
        h.StepFrames(12);
        input.InjectMouseUp(b);
        h.StepFrames(2);
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    GameController* game = nullptr;
};

// Every offer shows its own picture, the info panel the chosen one's; the offers not chosen
// are darkened, never a black shape.
TEST_F(EquipmentMenu, OffersAndThePanelShowTheItemsOwnPictures) {
    EquipmentMenuController* menu = Open(EquipmentMenuController::lootTemplate, true, false, true);
    ASSERT_NE(menu, nullptr);
    const InventoryItemManager* pictures = InventoryItemManager::Instance();
    ASSERT_NE(pictures, nullptr);
    // Counts the slots that reach the darkened branch. Without the check after the loop, a menu
    // with a single offer would pass without testing any tint.
    int unchosen = 0;
    for (const EquipmentSlotController* slot : menu->LootSlots()) {
        if (!slot->activeSelf() || !slot->equipment ||
            slot->equipment->equipmentItem == Item::None) {
            continue;
        }
        const Item item = slot->equipment->equipmentItem;
        ASSERT_NE(slot->icon->texture, nullptr) << platform::EnumName(item);
        EXPECT_EQ(slot->icon->texture, pictures->GetInventoryItemByName(item))
            << platform::EnumName(item);
        const platform::Color tint = slot->icon->color();
        if (slot->isSelected) {
            EXPECT_EQ(tint, platform::Color::White());
        } else {
            ++unchosen;
            // The two limits bracket the tint: a sum above 0.9 means more than 0.3 per channel on
            // average, which black fails, and red below 1 rules out the untouched white of the
            // chosen slot.
            EXPECT_GT(tint.r + tint.g + tint.b, 0.9f) << "a dark picture, not a black shape";
            EXPECT_LT(tint.r, 1.0f);
        }
    }
    EXPECT_GT(unchosen, 0);
    const Equipment* shown = menu->infoUIController->currentDisplayedEquipment;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(menu->infoUIController->icon->texture,
              pictures->GetInventoryItemByName(shown->equipmentItem));
}

// Follows one offer all the way: shown in the loot grid, dragged into the inventory, stored by
// Done, and found in the same place when the equipment is viewed again. The button text turns from
// skip to done as soon as the offer lies in the inventory.
TEST_F(EquipmentMenu, TheOfferDraggedIntoTheInventoryIsTakenWhereItLies) {
    std::vector<std::string> events;
    platform::Analytics::SetSink(std::make_unique<RecordingSink>(events));
    // Taken before the menu opens as the baseline: the inventory grid must start with this many
    // items, and the save must hold one more after Done.
    const std::size_t carried = progress->currentPlayerEquipment->equipment.size();
    EquipmentMenuController* menu = Open(EquipmentMenuController::lootTemplate, true, false, true);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->lootInventory->items.size(), 1u);
    EXPECT_EQ(menu->equipmentInventory->items.size(), carried);
    EXPECT_EQ(menu->doneButtonText->text, LocManager::GetText("button.skip"));
    GridItemController* offer = menu->lootInventory->items.front();
    ASSERT_NE(offer->equipment, nullptr);
    const Item offered = offer->equipment->equipmentItem;
    EXPECT_FALSE(Owned(offered));
    EXPECT_EQ(menu->infoUIController->currentDisplayedEquipment, offer->equipment);

    GridCellController* place = FreePlace(*offer, *menu->equipmentInventory);
    ASSERT_NE(place, nullptr);
    // The coordinates are copied because they are needed again after this menu and its cells are
    // gone, when the item is looked up in the view menu.
    const int placeX = place->x;
    const int placeY = place->y;
    Drag(*offer->ActiveCellAt(1, 1), *place, "loot-menu-dragging.png");
    ASSERT_EQ(offer->inventory, menu->equipmentInventory);
    EXPECT_EQ(menu->doneButtonText->text, LocManager::GetText("button.done"));
    EXPECT_TRUE(menu->doneButtonState);
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "loot-menu-placed.png").string()));

    // Copied before the click, so the comparison with the stored item does not depend on the offer
    // outliving the menu.
    const record_json::CellGrid occupancy = *offer->equipment->equipmentGridItemSize;
    Click(*menu->doneButton);
    EXPECT_TRUE(menu->isDone);
    const auto& list = progress->currentPlayerEquipment->equipment;
    ASSERT_EQ(list.size(), carried + 1);
    // A taken item is appended, so it is the last in the save and later the last in the view
    // menu's grid.
    const Equipment& taken = list.back();
    EXPECT_EQ(taken.equipmentItem, offered);
    // The stored position is that of the cell the item was held by, and the dragged cell (1, 1) is
    // saved beside it. Both are needed to work out where the whole item lies.
    EXPECT_EQ(taken.gridItemXPos, placeX);
    EXPECT_EQ(taken.gridItemYPos, placeY);
    EXPECT_EQ(taken.draggedCellXPos, 1);
    EXPECT_EQ(taken.draggedCellYPos, 1);
    EXPECT_EQ(taken.equipmentGridItemSize, occupancy);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front(),
              "TavernReward:Equipment:" + std::string(platform::EnumName(taken.equipmentType)));
    h.Advance(2);
    EXPECT_EQ(
        platform::SceneManager::Get().sceneRoot().FindChild(EquipmentMenuController::lootTemplate),
        nullptr);

    // Shown again, the taken item lies where it was put.
    EquipmentMenuController* view =
        Open(EquipmentMenuController::viewTemplate, false, false, false);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->equipmentInventory->items.size(), carried + 1);
    EXPECT_EQ(view->equipmentInventory->ItemAt(placeX, placeY),
              view->equipmentInventory->items.back());
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "equipment-view.png").string()));
}

// Covers three ways to end up without the offer: dragging it back, choosing another slot while it
// lies in the inventory, and pressing the button while it says skip.
TEST_F(EquipmentMenu, DraggingTheOfferBackOrChoosingAnotherSlotTakesItAwayAgain) {
    EquipmentMenuController* menu = Open(EquipmentMenuController::lootTemplate, true, false, true);
    ASSERT_NE(menu, nullptr);
    GridItemController* offer = menu->lootInventory->items.front();
    GridCellController* place = FreePlace(*offer, *menu->equipmentInventory);
    ASSERT_NE(place, nullptr);
    Drag(*offer->ActiveCellAt(1, 1), *place);
    ASSERT_EQ(offer->inventory, menu->equipmentInventory);

    // A new item may go back to the loot grid.
    Drag(*offer->ActiveCellAt(1, 1), *menu->lootInventory->CellAt(1, 1));
    EXPECT_EQ(offer->inventory, menu->lootInventory);
    EXPECT_EQ(menu->doneButtonText->text, LocManager::GetText("button.skip"));
    EXPECT_FALSE(menu->doneButtonState);

    Drag(*offer->ActiveCellAt(1, 1), *place);
    ASSERT_EQ(offer->inventory, menu->equipmentInventory);
    // Guards the index below, which reads the second slot.
    ASSERT_GE(Offers(*menu).size(), 2u);
    EquipmentSlotController* second = menu->LootSlots()[1];
    Click(*second->button);
    h.StepFrames(3);
    EXPECT_TRUE(second->isSelected);
    EXPECT_FALSE(menu->LootSlots()[0]->isSelected);
    // Choosing another slot replaces the loot item and also removes the first offer from the
    // inventory grid, which returns to the saved count. Otherwise two offers could be taken at
    // once.
    ASSERT_EQ(menu->lootInventory->items.size(), 1u);
    EXPECT_EQ(menu->lootInventory->items.front()->equipment, second->equipment);
    const std::size_t carried = progress->currentPlayerEquipment->equipment.size();
    EXPECT_EQ(menu->equipmentInventory->items.size(), carried);
    EXPECT_EQ(menu->doneButtonText->text, LocManager::GetText("button.skip"));

    // Skipping keeps the run's equipment as it was.
    Click(*menu->doneButton);
    EXPECT_TRUE(menu->isDone);
    EXPECT_EQ(progress->currentPlayerEquipment->equipment.size(), carried);
}

TEST_F(EquipmentMenu, AnOwnedItemDroppedOnTheLootGridGoesBack) {
    EquipmentMenuController* menu = Open(EquipmentMenuController::lootTemplate, true, false, true);
    ASSERT_NE(menu, nullptr);
    GridItemController* owned = menu->equipmentInventory->items.front();
    const int x = owned->inventoryXPos;
    const int y = owned->inventoryYPos;
    // The loot grid is emptied first, so a refusal cannot come from the offer already lying there.
    // What remains is the rule under test: an owned item may not stay in the loot grid.
    menu->lootInventory->ClearItemFromGrid(menu->lootInventory->items.front());
    h.StepFrames(1);
    Drag(*owned->ActiveCellAt(1, 1), *menu->lootInventory->CellAt(1, 1));
    // Gives the item time to return before its grid and position are compared with where it
    // started.
    h.Advance(0.5);
    EXPECT_EQ(owned->inventory, menu->equipmentInventory);
    EXPECT_EQ(owned->inventoryXPos, x);
    EXPECT_EQ(owned->inventoryYPos, y);
    EXPECT_TRUE(menu->lootInventory->items.empty());
}

// No offer is taken here, yet Done must still store the new layout. Rearranging what the player
// carries does not depend on accepting loot.
TEST_F(EquipmentMenu, OwnedItemsMovedInTheLootMenuKeepTheirNewPlaces) {
    EquipmentMenuController* menu = Open(EquipmentMenuController::lootTemplate, true, false, true);
    ASSERT_NE(menu, nullptr);
    GridItemController* owned = menu->equipmentInventory->items.front();
    const Item item = owned->equipment->equipmentItem;
    GridCellController* target = menu->equipmentInventory->CellAt(5, 1);
    // Makes sure that the drop is allowed. On a blocked cell the drag would fail for a reason
    // unrelated to saving.
    ASSERT_TRUE(owned->CheckIfItemCanBePlacedInTargetCell(owned->ActiveCellAt(1, 1), target));
    Drag(*owned->ActiveCellAt(1, 1), *target);
    Click(*menu->doneButton);
    ASSERT_TRUE(menu->isDone);
    const auto& list = progress->currentPlayerEquipment->equipment;
    // The entry is found by its item and not by its index, so the test does not rely on the order
    // of the saved list.
    const auto entry = std::find_if(list.begin(), list.end(),
                                    [item](const Equipment& e) { return e.equipmentItem == item; });
    ASSERT_NE(entry, list.end());
    EXPECT_EQ(entry->gridItemXPos, 5);
    EXPECT_EQ(entry->gridItemYPos, 1);
    EXPECT_EQ(entry->draggedCellXPos, 1);
    EXPECT_EQ(entry->draggedCellYPos, 1);
}

// The offers depend on the seed and on how many numbers were drawn before the menu opened.
// Starting the stream again from the same seed must therefore give the same items in the same
// order and use the same number of draws.
TEST_F(EquipmentMenu, TheOffersRepeatFromTheirStreamAndExcludeWhatTheyMust) {
    EquipmentMenuController* first = Open(EquipmentMenuController::lootTemplate, true, false, true);
    ASSERT_NE(first, nullptr);
    const std::vector<Item> offers = Offers(*first);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(std::set<Item>(offers.begin(), offers.end()).size(), 3u) << "no item twice";
    for (Item offer : offers) {
        const Equipment* row = Row(offer);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(Owned(offer));
        EXPECT_NE(row->equipmentType, Equipment::EquipmentType::Charm);
        EXPECT_NE(row->equipmentType, Equipment::EquipmentType::CursedEquipment);
    }
    const std::int32_t draws = game->tavernRewardSeedCalledAmount;
    // Three slots with two draws each make at least 6. The exact number is kept and compared with
    // the second opening.
    EXPECT_GE(draws, 6) << "a tier roll and a pick per slot";
    Click(*first->doneButton);
    h.Advance(2);

    // A resumed run replays the stream up to where the menu began.
    game->RestoreRandomStream(Seed::TavernRewardSeed,
                              progress->currentTaverns->tavernTavernRewardSeed, 0);
    // The first menu was left without taking an offer, so the run still carries the same items and
    // the candidates are unchanged. A taken item would drop out and could alter the result.
    EquipmentMenuController* again = Open(EquipmentMenuController::lootTemplate, true, false, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Offers(*again), offers);
    EXPECT_EQ(game->tavernRewardSeedCalledAmount, draws);
}

// A charm offer that is not a tavern reward draws from the bounty stream. Its counter shows that
// the right stream was used, so it does not move the tavern reward stream along.
TEST_F(EquipmentMenu, ACharmOfferHoldsOnlyCharms) {
    EquipmentMenuController* menu = Open(EquipmentMenuController::lootTemplate, true, true, false);
    ASSERT_NE(menu, nullptr);
    const std::vector<Item> offers = Offers(*menu);
    ASSERT_FALSE(offers.empty());
    for (Item offer : offers) {
        EXPECT_EQ(Row(offer)->equipmentType, Equipment::EquipmentType::Charm);
    }
    EXPECT_GT(game->bountyRewardSeedCalledAmount, 0) << "the bounty stream";
}

TEST_F(EquipmentMenu, CandidatesLeaveOutLockedItemsExceptInTheWeeklyMode) {
    // The Rogue's higher whetstones are locked in a fresh progress store.
    ASSERT_FALSE(progress->unlocks.characterUnlockData.empty());
    // An item counts as locked when some character has an unlock record for it that is not yet
    // unlocked. An item without any record counts as free.
    const auto locked = [this](Item item) {
        for (const auto& character : progress->unlocks.characterUnlockData) {
            for (const auto& unlock : character.equipmentUnlockData) {
                if (unlock.equipmentItem == item && !unlock.isUnlocked) {
                    return true;
                }
            }
        }
        return false;
    };
    // Checked first, so that the missing whetstone below can be put down to its lock.
    ASSERT_TRUE(locked(Item::Whetstone2));
    const auto offered = [](const std::vector<Equipment*>& list, Item item) {
        return std::any_of(list.begin(), list.end(),
                           [item](const Equipment* e) { return e->equipmentItem == item; });
    };
    const std::vector<Equipment*> normal = LootUIController::Candidates({}, false);
    EXPECT_FALSE(offered(normal, Item::Whetstone2));
    EXPECT_FALSE(offered(normal, Item::Whetstone1)) << "carried";
    EXPECT_TRUE(offered(normal, Item::IronBoots));
    EXPECT_FALSE(offered(normal, Item::MaxHpAndEnergy)) << "cursed";
    // The first argument lists what other slots have already picked. IronBoots is a candidate with
    // an empty list and drops out once it is passed in, which keeps an item from being offered
    // twice.
    EXPECT_FALSE(
        offered(LootUIController::Candidates({Row(Item::IronBoots)}, false), Item::IronBoots))
        << "picked for another slot";
    // The mode is read from the save at the time of the call, so changing it here is enough to let
    // the locked whetstone in.
    progress->currentGameMode = GameController::GameMode::weekly;
    EXPECT_TRUE(offered(LootUIController::Candidates({}, false), Item::Whetstone2));
}

struct TierCase {
    int level;
    int roll;
    int tier;
};

class LootTier : public ::testing::TestWithParam<TierCase> {};

TEST_P(LootTier, FollowsTheTavernLevel) {
    EXPECT_EQ(LootUIController::WantedTier(GetParam().level, GetParam().roll), GetParam().tier);
}

// Many rows sit on either side of a limit: at level 1 a roll of 24 gives tier 2 and 25 gives tier
// 1, while at level 3 the step lies between 44 and 45. Levels 0 and 6 fall outside the table and
// give tier 0.
INSTANTIATE_TEST_SUITE_P(
    Rolls, LootTier,
    ::testing::Values(TierCase{1, 1, 2}, TierCase{1, 24, 2}, TierCase{1, 25, 1}, TierCase{2, 2, 3},
                      TierCase{2, 3, 2}, TierCase{2, 35, 1}, TierCase{3, 9, 3}, TierCase{3, 44, 2},
                      TierCase{3, 45, 1}, TierCase{4, 24, 3}, TierCase{4, 74, 2},
                      TierCase{4, 75, 1}, TierCase{5, 29, 3}, TierCase{5, 84, 2},
                      TierCase{5, 100, 1}, TierCase{0, 1, 0}, TierCase{6, 50, 0}),
    [](const auto& p) {
        // Test names must be unique within the suite, so two rows may not share both level and
        // roll.
        return "Level" + std::to_string(p.param.level) + "Roll" + std::to_string(p.param.roll);
    });

// When the wanted tier is present, the list is cut down to it. When it is absent, the list keeps
// what it has except tier 3: asking for 3 among {1, 2} changes nothing, and asking for 2 among {1,
// 3} leaves 1. A missing tier thus never hands out the top one.
TEST(LootTierFallback, WithoutTheWantedTierTierThreeIsLeftOut) {
    Equipment one, two, three;
    one.tier = 1;
    two.tier = 2;
    three.tier = 3;
    // The list holds plain pointers to the three local items, so the comparisons below are by
    // address and the items must outlive the list.
    std::vector<Equipment*> candidates{&one, &two, &three};
    LootUIController::KeepTier(candidates, 2);
    EXPECT_EQ(candidates, std::vector<Equipment*>{&two});
    candidates = {&one, &two};
    LootUIController::KeepTier(candidates, 3);
    EXPECT_EQ(candidates, (std::vector<Equipment*>{&one, &two}));
    candidates = {&one, &three};
    LootUIController::KeepTier(candidates, 2);
    EXPECT_EQ(candidates, std::vector<Equipment*>{&one});
}

// Deck, items and taverns are passed in, so the sum works for a run other than the current one and
// needs no scene. A talisman level of 2 adds nothing until the Talisman is in the list. The chest
// gives 3, and MaxHpAndEnergy takes the same 3 away again.
TEST(EquipmentMaxHealth, CountsTheItemsOfTheRunShown) {
    using E = Equipment;
    const auto items = [](std::initializer_list<Item> list) {
        std::vector<E> out;
        for (Item item : list) {
            E e;
            e.equipmentItem = item;
            out.push_back(e);
        }
        return out;
    };
    PlayerDeck deck;
    deck.talismanLevel = 2;
    // Only the first tavern costs a point: it is completed with its boss unbeaten. The second boss
    // was beaten and the third tavern is not completed, so the last check comes to 2 - 1 = 1.
    std::vector<Tavern> taverns(3);
    taverns[0].tavernCompleted = true;
    taverns[1].tavernCompleted = true;
    taverns[1].tavernBossDefeated = true;
    taverns[2].tavernCompleted = false;
    EXPECT_EQ(EquipmentMenuController::GetPlayerMaxHealthOffset(deck, {}, taverns), 0);
    EXPECT_EQ(EquipmentMenuController::GetPlayerMaxHealthOffset(
                  deck, items({Item::DragonScaleChest}), taverns),
              3);
    EXPECT_EQ(EquipmentMenuController::GetPlayerMaxHealthOffset(
                  deck, items({Item::DragonScaleChest, Item::MaxHpAndEnergy}), taverns),
              0);
    EXPECT_EQ(EquipmentMenuController::GetPlayerMaxHealthOffset(
                  deck, items({Item::Talisman, Item::MaxHpForBossFail}), taverns),
              2 - 1);
}

// The reward menu counts as done only after the loot menu it opened has closed. Choosing a slot
// sets hasChose at once, and isDone has to stay false in between, or whoever waits for the reward
// would carry on behind an open menu.
TEST_F(EquipmentMenu, TheTavernRewardOpensTheLootMenuAndWaitsForIt) {
    auto* reward = platform::ObjectPool::Get("Game").Spawn<TavernRewardMenuController>(
        "TavernRewardMenu", game->GameAnchor);
    ASSERT_NE(reward, nullptr);
    // Cleared by hand because a pooled object may still carry the flag from earlier use. The true
    // at the end then has to come from this run.
    reward->isDone = false;
    reward->Setup(false);
    h.Advance(1.2);
    ASSERT_EQ(reward->selectionSlots.size(), 3u);
    Click(*reward->selectionSlots.front());
    // The choice slides away before the loot menu slides in.
    h.Advance(2.5);
    EXPECT_TRUE(reward->hasChose);
    EXPECT_FALSE(reward->isDone);
    auto* menu = dynamic_cast<EquipmentMenuController*>(
        platform::SceneManager::Get().sceneRoot().FindChild(EquipmentMenuController::lootTemplate));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isTavernReward);
    // Nothing was dragged, so this press skips the offer. Skipping must finish the reward just as
    // taking an item would, and the time advanced afterwards covers the closing of the menu.
    Click(*menu->doneButton);
    h.Advance(4);
    EXPECT_TRUE(reward->isDone);
}

}  // namespace
