/*
 * Drives the screen listing finished runs on top of a real main screen started in the test
 * harness. A test first puts results in the stored high-score list and then creates the menu,
 * because Setup builds the rows from what is stored at that moment. The checks read back headings,
 * rows and detail texts, or press buttons and keys and advance time to watch the menu give way to
 * the equipment view and return. The tests work on one shared progress object, whose list the
 * fixture empties before each of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/Text.h"
#include "run/GameBoardState.h"
#include "shell/FrontDoor.h"
#include "shell/GameHistoryMenuController.h"
#include "shell/GameResultListItemController.h"
#include "shell/LocManager.h"
#include "shell/MainController.h"
#include "shell/ResultTexts.h"
#include "view/TextUtility.h"

namespace {

using namespace front_door;
using GameMode = GameBoardState::GameMode;
using CharacterName = Character::CharacterName;

// Builds a result whose numbers cannot be confused. The deck's gold is 1000 above the entry's, so
// a menu that took the score from the deck would show 1030 for an entry of 30. Of five taverns two
// are completed, one of these with its boss beaten, and no quest is marked as done, which the
// details give as 2/5, 1/5 and 0/5.
HighscoreData Entry(GameMode mode, bool win, int gold,
                    CharacterName character = CharacterName::Rogue) {
    HighscoreData entry;
    entry.gameMode = mode;
    entry.isWin = win;
    entry.gold = gold;
    entry.playerDeck.character.characterName = character;
    entry.playerDeck.gold = gold + 1000;
    entry.taverns.taverns.resize(5);
    entry.taverns.taverns[0].tavernCompleted = true;
    entry.taverns.taverns[0].tavernBossDefeated = true;
    entry.taverns.taverns[1].tavernCompleted = true;
    return entry;
}

// The main screen of a player past the first game, with the history list the test sets.
class GameHistoryMenuTest : public ::testing::Test {
protected:
    // The list is emptied so that ranks and row counts come from the test's own entries alone.
    // When an ASSERT fails here, the test body does not run, so it never meets a null progress.
    void SetUp() override {
        LaunchToMainScreen(h);
        progress = PersistentDataManager::Instance();
        ASSERT_NE(progress, nullptr);
        progress->highscores.highscoreList.clear();
    }

    // The order of the entries does not matter to the listing, which comes out grouped by mode and
    // sorted. They must be added before Setup. The scene owns the returned menu, so the pointer is
    // good only until the menu closes.
    GameHistoryMenuController* Open(const std::vector<HighscoreData>& entries) {
        for (const HighscoreData& entry : entries) {
            progress->highscores.Add(entry);
        }
        auto* menu =
            platform::SceneManager::Get().sceneRoot().CreateChild<GameHistoryMenuController>();
        menu->Setup();
        h.Advance(1.2);
        return menu;
    }

    // The list from the top: a heading's title, or a row's rank and score.
    static std::vector<std::string> Listing(const GameHistoryMenuController& menu) {
        std::vector<std::string> lines;
        // Counts rows and skips headings, because highscoreList holds rows alone. The nth row
        // under the content is paired with its nth element, and at() throws if the content has
        // more rows than the list.
        std::size_t row = 0;
        for (const auto& child : menu.scrollUI->content->children()) {
            if (auto* header = dynamic_cast<GameResultListHeaderController*>(child.get())) {
                lines.push_back("# " + header->headerText->text);
            } else if (dynamic_cast<GameResultListItemController*>(child.get())) {
                const GameResultListItemController* item = menu.highscoreList.at(row++);
                lines.push_back(item->rankText->text + " " + std::to_string(item->highscore.gold));
            }
        }
        return lines;
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
};

// Entries go in mixed up to show both levels of order. Modes come as normal, weekly, cursed,
// endless, with ranks starting again at 1 in each. Within a mode won runs precede lost ones and
// higher gold comes first, so the lost 90 ranks third behind the won 30 and 12.
TEST_F(GameHistoryMenuTest, ResultsStandUnderTheirModeRankedFromOneInEach) {
    GameHistoryMenuController* menu =
        Open({Entry(GameMode::endless, false, 3), Entry(GameMode::normal, false, 90),
              Entry(GameMode::weekly, true, 40), Entry(GameMode::normal, true, 12),
              Entry(GameMode::cursed, true, 5), Entry(GameMode::normal, true, 30)});
    const std::vector<std::string> expected{"# " + LocManager::GetText("button.adventure"),
                                            "1. 30",
                                            "2. 12",
                                            "3. 90",
                                            "# " + LocManager::GetText("button.weekly"),
                                            "1. 40",
                                            "# " + LocManager::GetText("button.cursemode"),
                                            "1. 5",
                                            "# " + LocManager::GetText("endlessmenu.headline"),
                                            "1. 3"};
    EXPECT_EQ(Listing(*menu), expected);
    EXPECT_EQ(menu->headlineText->text, LocManager::GetText("button.history"));
    // The detail button is visible in this menu, and each row needs its pointer back to the menu
    // to have its result shown there.
    for (const GameResultListItemController* row : menu->highscoreList) {
        EXPECT_TRUE(row->detailButton->activeSelf());
        EXPECT_EQ(row->gameHistoryMenuController, menu);
    }
    ASSERT_TRUE(menu->currentActiveHighscore.has_value()) << "the first row is shown in detail";
    EXPECT_EQ(menu->currentActiveHighscore->gold, 30);
}

// A mode without results gets no heading, so the cursed one is the first child of the list. The
// won 2 stands above the lost 1.
TEST_F(GameHistoryMenuTest, AHistoryOfCursedRunsOnlyStartsWithTheirHeading) {
    GameHistoryMenuController* menu =
        Open({Entry(GameMode::cursed, false, 1), Entry(GameMode::cursed, true, 2)});
    EXPECT_EQ(Listing(*menu), (std::vector<std::string>{
                                  "# " + LocManager::GetText("button.cursemode"), "1. 2", "2. 1"}));
}

TEST_F(GameHistoryMenuTest, ARowsDetailButtonShowsItsResult) {
    GameHistoryMenuController* menu =
        Open({Entry(GameMode::normal, true, 30),
              Entry(GameMode::weekly, true, 44, CharacterName::Necromancer)});
    // Index 1 is the weekly run because the normal group comes first. The menu opens with the 30
    // in detail, so only the click can bring up the 44.
    GameResultListItemController* weekly = menu->highscoreList.at(1);
    Click(h, weekly->detailButton);
    ASSERT_TRUE(menu->currentActiveHighscore.has_value());
    EXPECT_EQ(menu->currentActiveHighscore->gold, 44);
    EXPECT_EQ(menu->playerNameText->text, LocManager::GetText("Necromancer"));
    EXPECT_EQ(menu->tavernsCompletedText->text, "2/5");
    EXPECT_EQ(menu->bossDefeatedText->text, "1/5");
    EXPECT_EQ(menu->questCompletedText->text, "0/5");
    EXPECT_EQ(menu->extraGoldRewardText->text, "44");
}

// The same score of 6 is worded in two ways: the row uses the level text and hides its icon, while
// the details use the score line.
TEST_F(GameHistoryMenuTest, AnEndlessRowShowsLevelsWhileItsDetailsShowTheNumberWithGold) {
    GameHistoryMenuController* menu = Open({Entry(GameMode::endless, false, 6)});
    const GameResultListItemController* row = menu->highscoreList.front();
    EXPECT_EQ(row->scoreText->text, result_texts::EndlessScoreText(6));
    EXPECT_FALSE(row->icon->activeSelf());
    EXPECT_EQ(menu->tavernScroeText->text, result_texts::ScoreLine(6, true));
}

TEST_F(GameHistoryMenuTest, AnEmptyHistoryShowsNoDetailsAndItsEquipmentButtonDoesNothing) {
    GameHistoryMenuController* menu = Open({});
    EXPECT_TRUE(menu->highscoreList.empty());
    EXPECT_FALSE(menu->currentActiveHighscore.has_value());
    // Nothing is selected here, so there is no run whose equipment could be shown. Time is
    // advanced before the check so that a view opening late would be noticed too.
    menu->ShowInventory();
    h.Advance(2);
    EXPECT_EQ(Find<EquipmentMenuController>(), nullptr);
}

TEST_F(GameHistoryMenuTest, TheEquipmentViewShowsTheShownRunAndGivesTheHistoryBack) {
    HighscoreData entry = Entry(GameMode::normal, true, 30, CharacterName::Mechanica);
    Equipment needle;
    needle.equipmentItem = Equipment::EquipmentItem::IronHelmet;
    entry.playerEquipment.equipment.push_back(needle);
    GameHistoryMenuController* menu = Open({entry});
    // The resting position is kept to compare with later: the menu stays alive while the equipment
    // view is open and is merely moved more than 1000 up, then returns to within 1 of this place.
    const platform::Vector3 shown = menu->position();
    menu->ShowInventory();
    h.Advance(3);
    auto* view = Find<EquipmentMenuController>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->currentHighscore.has_value());
    EXPECT_EQ(view->currentHighscore->playerDeck.character.characterName, CharacterName::Mechanica);
    EXPECT_GT(menu->position().y, shown.y + 1000) << "the history waits out of view";
    // The back key closes the view first and brings the history back.
    PressKey(h, platform::Input::Key::Escape);
    h.Advance(3);
    EXPECT_EQ(Find<EquipmentMenuController>(), nullptr);
    EXPECT_NEAR(menu->position().y, shown.y, 1);
    EXPECT_NE(Find<GameHistoryMenuController>(), nullptr);
}

TEST_F(GameHistoryMenuTest, TheMainScreensHistoryButtonOpensAFreshMenuEachTime) {
    progress->highscores.Add(Entry(GameMode::normal, true, 30));
    MainController* main = Find<MainController>();
    ASSERT_NE(main, nullptr);
    main->RunHistory();
    h.Advance(1.2);
    GameHistoryMenuController* first = Find<GameHistoryMenuController>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->highscoreList.size(), 1u);
    // This key press destroys the menu, so first must not be used afterwards; the menu is looked
    // up anew.
    PressKey(h, platform::Input::Key::Escape);
    h.Advance(1.5);
    EXPECT_EQ(Find<GameHistoryMenuController>(), nullptr) << "closing destroys the menu";
    EXPECT_TRUE(SceneIsUp("MainScene")) << "the back key closed the menu, not the game";
    // Added while no menu is open. The second menu lists 2 rows, which shows that the list is read
    // again at each opening.
    progress->highscores.Add(Entry(GameMode::cursed, true, 4));
    main->RunHistory();
    h.Advance(1.2);
    GameHistoryMenuController* second = Find<GameHistoryMenuController>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->highscoreList.size(), 2u);
}

// Covers the four modes with won and lost runs in one picture. The test passes once the screenshot
// is saved; it does not compare the image with anything.
TEST_F(GameHistoryMenuTest, TheHistoryIsDrawn) {
    Open({Entry(GameMode::normal, true, 30), Entry(GameMode::normal, false, 70),
          Entry(GameMode::weekly, true, 44, CharacterName::Necromancer),
          Entry(GameMode::cursed, true, 5, CharacterName::FlameMage),
          Entry(GameMode::endless, false, 6, CharacterName::FrostWarden)});
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "run-history.png").string()));
}

}  // namespace
