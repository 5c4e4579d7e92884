/*
 * Checks the card popup of the library scene, from the filter that picks its cards to opening,
 * using and closing it in the running game. The filter test needs no scene; the others go from the
 * main screen to LibraryScene with no card discovered. Open returns a menu that is still being
 * built, so tests that read its cards and holders first wait for isSetUp. Closing empties the
 * menu's card list at once but removes the menu itself later, which the tests follow through an
 * ObjectRef.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/ObjectPool.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "shell/CardLibraryHolderController.h"
#include "shell/CardLibraryMenuController.h"
#include "shell/FrontDoor.h"
#include "shell/LibraryController.h"
#include "view/CardUI.h"
#include "view/ToolTipMenuController.h"

namespace {

using namespace front_door;
using Name = CardEnumerations::CardName;

TEST(CardLibraryMenuCards, LeavesOutItsFifteenCardsAndKeepsTheRestInTheDatabasesOrder) {
    std::vector<CardData> database;
    // Of these seven, Frog, BonfirePotatoe and CursedApple must be dropped. The other four have to
    // come back in the order given here.
    for (Name name : {Name::Key, Name::Frog, Name::Apple, Name::BonfirePotatoe, Name::RustyDagger,
                      Name::CursedApple, Name::HeavyGoldCoin}) {
        CardData card;
        card.cardName = name;
        database.push_back(card);
    }
    const std::vector<CardData> shown = CardLibraryMenuController::MenuCards(database);
    std::vector<Name> names;
    for (const CardData& card : shown) {
        names.push_back(card.cardName);
    }
    // The popup keeps cards the library scene leaves out (the key, the rusty dagger, the heavy
    // coin) and leaves out the potato the scene shows.
    EXPECT_EQ(names,
              (std::vector<Name>{Name::Key, Name::Apple, Name::RustyDagger, Name::HeavyGoldCoin}));
    EXPECT_EQ(CardLibraryMenuController::ExcludedCards().size(), 15u);
}

class CardLibraryMenu : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchToMainScreen(h);
        // Cleared before the library loads, so each test begins with no card met and adds the ones
        // it needs.
        PersistentDataManager::Instance()->generalSaveData.discoveredCards.clear();
        LoadManager::Instance()->LoadScene("LibraryScene", 350);
        ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("LibraryScene"); }));
        library = Find<LibraryController>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use library
        // without checking it again.
        ASSERT_NE(library, nullptr);
        h.StepFrames(2);
    }

    // Waits with EXPECT because the ASSERT macros need a function that returns void, and this one
    // hands back the menu.
    CardLibraryMenuController* OpenAndBuild() {
        CardLibraryMenuController* menu = CardLibraryMenuController::Open(*library);
        EXPECT_TRUE(AdvanceUntil(
            h, [menu] { return menu->isSetUp; }, 60));
        // Being set up does not mean being in place: the extra time lets the popup finish its
        // slide.
        h.Advance(1);
        return menu;
    }

    Harness h;
    LibraryController* library = nullptr;
};

TEST_F(CardLibraryMenu, ShowsEveryCardOfItsListFaceUpInRowsOfThreeOverTheScreen) {
    CardLibraryMenuController* menu = OpenAndBuild();
    const std::vector<CardData> expected =
        CardLibraryMenuController::MenuCards(GameDataManager::Instance()->cardDatabase);
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(menu->cards.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(platform::EnumName(expected[i].cardName));
        const Card& card = *menu->cards[i];
        EXPECT_EQ(card.cardName, expected[i].cardName);
        EXPECT_TRUE(card.cardUI->frontIsVisible) << "met or not, every card shows its face";
        EXPECT_EQ(card.cardUI->layer, 205);
        EXPECT_FALSE(card.cardUI->col.enabled);
    }
    // Three to a row: the fourth card starts the second row under the first.
    ASSERT_GE(menu->holders.size(), 4u);
    EXPECT_FLOAT_EQ(menu->holders[3]->localPosition.x, menu->holders[0]->localPosition.x);
    EXPECT_LT(menu->holders[3]->localPosition.y, menu->holders[0]->localPosition.y);
    EXPECT_FLOAT_EQ(menu->holders[1]->localPosition.y, menu->holders[0]->localPosition.y);
    EXPECT_EQ(menu->canvas->sortingOrder, 201);
    EXPECT_NEAR(menu->position().y, 0, 1) << "slid into view";
    EXPECT_GT(menu->scrollUI->maxY, menu->scrollUI->minY) << "the long list scrolls";
    h.app().RenderNow();
    h.app().SaveScreenshot((Harness::OutputFolder() / "card-library-popup.png").string());
}

TEST_F(CardLibraryMenu, OnlyAMetCardOpensItsDetails) {
    CardLibraryMenuController* menu = OpenAndBuild();
    ASSERT_GE(menu->holders.size(), 2u);
    // The card is marked as met after the menu was built, so DisplayToolTipMenu has to look at the
    // progress when it is called and not at a state kept from the build.
    PersistentDataManager::Instance()->generalSaveData.discoveredCards.push_back(
        menu->holders[1]->card->cardName);
    // The card that must be refused goes first. With a tool tip menu already open, Find could not
    // tell whether this call had opened one.
    menu->holders[0]->DisplayToolTipMenu();
    h.StepFrames(2);
    EXPECT_EQ(Find<ToolTipMenuController>(), nullptr) << "a card not met yet opens nothing";
    menu->holders[1]->DisplayToolTipMenu();
    h.StepFrames(2);
    EXPECT_NE(Find<ToolTipMenuController>(), nullptr);
}

TEST_F(CardLibraryMenu, TheBackKeyClosesThePopupBeforeItLeavesTheLibrary) {
    CardLibraryMenuController* menu = OpenAndBuild();
    // A copy, because closing empties menu->cards and the pool check below still needs the
    // pointers.
    const std::vector<Card*> shown = menu->cards;
    // The ref turns false once the popup is destroyed, where the plain pointer would dangle. The
    // menu pointer is read only before that wait.
    const platform::ObjectRef<CardLibraryMenuController> ref(menu);
    PressKey(h, platform::Input::Key::Escape);
    EXPECT_FALSE(menu->isOpen);
    EXPECT_TRUE(menu->cards.empty());
    for (const Card* card : shown) {
        EXPECT_FALSE(platform::ObjectPool::Get("Game").IsSpawned(card)) << "back in the pool";
    }
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return !ref; }, 3))
        << "the popup slides away and is gone";
    EXPECT_TRUE(SceneIsUp("LibraryScene")) << "the library itself stays";
    // With the popup gone the same key now reaches the library, which leaves for the character
    // selection.
    PressKey(h, platform::Input::Key::Escape);
    EXPECT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); }));
}

TEST_F(CardLibraryMenu, ClosedWhileItIsStillBeingBuiltItKeepsNoCard) {
    CardLibraryMenuController* menu = CardLibraryMenuController::Open(*library);
    // Three frames after Open, with no wait for isSetUp, the popup is closed in the middle of its
    // build.
    h.StepFrames(3);
    const platform::ObjectRef<CardLibraryMenuController> ref(menu);
    menu->Close();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return !ref; }, 5));
    // Gives any build step still pending the time to run, so a popup or card holder it made late
    // would be found below.
    h.Advance(1);
    for (const auto& child : library->children()) {
        EXPECT_EQ(dynamic_cast<CardLibraryMenuController*>(child.get()), nullptr);
    }
    EXPECT_EQ(Find<CardLibraryMenuController>(), nullptr);
}

}  // namespace
