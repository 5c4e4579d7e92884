/*
 * Plays the prompt that offers to continue or abandon a stored run, from the main screen, the
 * character carousel and the weekly mode. The fixture launches the game to the main scene; a test
 * then plants a run with Store, opens the prompt through the real controllers and checks the
 * scene, the saved data or both. Store must come before the prompt is opened, since the stored run
 * is what brings it up. The header texts are checked apart from this, without a launched game.
 */
#include <gtest/gtest.h>

#include "data/PersistentDataManager.h"
#include "online/SaveGameMenuController.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Button.h"
#include "platform/PreferenceStore.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "run/GameBoardState.h"
#include "shell/BackButtonController.h"
#include "shell/CharacterSelectionController.h"
#include "shell/CharacterSelectionItem.h"
#include "shell/FrontDoor.h"
#include "shell/LocManager.h"
#include "shell/MainController.h"
#include "shell/ScrollController.h"

namespace {

using namespace front_door;
using GameMode = GameBoardState::GameMode;

// A launched game past its first run, with a stored run of the mode.
class SaveGameMenuTest : public ::testing::Test {
protected:
    // The flags can be set once the data manager reports isInit, and they are set before waiting
    // for MainScene so that the launch goes there and not into the first-run path. A failed ASSERT
    // here makes GoogleTest skip the test body, so tests may use progress without a null check.
    void SetUp() override {
        h.LoadScene("SplashScene");
        ASSERT_TRUE(AdvanceUntil(h, [] {
            const PersistentDataManager* p = PersistentDataManager::Instance();
            return p && p->isInit;
        }));
        progress = PersistentDataManager::Instance();
        GeneralSaveData& general = progress->generalSaveData;
        general.hasShownTutorialIntroduction = true;
        general.hasStartedFirstGame = true;
        // A value other than zero, so that tests can tell a kept streak (4) from a reset one (0).
        general.winStreakAmount = 4;
        platform::PreferenceStore::Get().SetBool("hasShownPrivacy", true);
        platform::PreferenceStore::Get().SetBool("canShowIntroAnimation", false);
        ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("MainScene"); }));
    }

    // Registers a run in activeSaveGames and fills the record of its mode. A cursed run shares
    // normalGameData with a normal one. The GameState is created even without a snapshot, with
    // turnCounter 0 instead of 3, so a non-null gameState does not mean that the run stands inside
    // a tavern.
    void Store(GameMode mode, bool withSnapshot) {
        progress->generalSaveData.activeSaveGames.push_back({withSnapshot, mode});
        auto snapshot = std::make_shared<GameState>();
        snapshot->turnCounter = withSnapshot ? 3 : 0;
        if (mode == GameMode::weekly) {
            progress->weeklyTavernWendlData.gameState = snapshot;
            progress->weeklyTavernWendlData.taverns = std::make_shared<TavernData>();
            // The weekly test expects this level back as the weekday index of its report.
            progress->weeklyTavernWendlData.taverns->currentTavernLevel = 2;
        } else if (mode == GameMode::endless) {
            progress->endlessGameData.gameState = snapshot;
        } else {
            progress->normalGameData.gameState = snapshot;
        }
    }

    // Returns null if the prompt does not appear in time, as the result of the wait is not checked
    // here; callers assert on the pointer. The extra 1.1 gives the prompt time to finish opening
    // before it is read or clicked.
    SaveGameMenuController* OpenFromMainScreen() {
        MainController* main = Find<MainController>();
        Click(h, main->adventureButton);
        AdvanceUntil(
            h, [&] { return main->saveGameMenu != nullptr; }, 2);
        h.Advance(1.1);
        return main->saveGameMenu;
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
};

TEST_F(SaveGameMenuTest, OnTheMainScreenItOffersOnlyToContinueCentredWithoutBackdrop) {
    Store(GameMode::normal, true);
    SaveGameMenuController* prompt = OpenFromMainScreen();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->name, "SaveGameMenu");
    EXPECT_FALSE(prompt->cancleButton->activeSelf());
    EXPECT_FALSE(prompt->shadow->activeSelf());
    EXPECT_EQ(prompt->continueButton->localPosition.x, 0);
    EXPECT_EQ(prompt->descText->text, LocManager::GetText("savegamemenu.main.header"));
    Screenshot(h, "continue-prompt-main-screen");
}

// The prompt of the main screen has a continue button only: its header must not offer
// abandoning, in any language.
struct MainHeaderCase {
    std::string language;
    std::string abandonWord;
};

class MainScreenHeader : public ::testing::TestWithParam<MainHeaderCase> {};

TEST_P(MainScreenHeader, OffersOnlyWhatItsButtonDoes) {
    const std::string header = LocManager::GetText("savegamemenu.main.header", GetParam().language);
    // An empty header would pass the search below without proving anything. That search is an
    // exact match of bytes, so it respects upper and lower case.
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(header.find(GetParam().abandonWord), std::string::npos) << header;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MainScreenHeader,
    ::testing::Values(MainHeaderCase{"English", "abandon"}, MainHeaderCase{"German", "aufgeben"},
                      MainHeaderCase{"Spanish", "abandon"}, MainHeaderCase{"Russian", "новый"},
                      MainHeaderCase{"Japanese", "放棄"},
                      MainHeaderCase{"ChineseSimplified", "放弃"}),
    [](const ::testing::TestParamInfo<MainHeaderCase>& param) { return param.param.language; });

// The scene depends on mode and snapshot together: a normal run with a snapshot reopens GameScene
// and one without goes to WorldMapScene, while the endless case expects GameScene even without a
// snapshot.
struct ContinueCase {
    std::string name;
    GameMode mode;
    bool withSnapshot;
    std::string scene;
};

class ContinueFromMainScreen : public SaveGameMenuTest,
                               public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(ContinueFromMainScreen, OpensTheSceneTheStoredRunStandsIn) {
    Store(GetParam().mode, GetParam().withSnapshot);
    SaveGameMenuController* prompt = OpenFromMainScreen();
    ASSERT_NE(prompt, nullptr);
    // The mode is taken over when the prompt opens, before the continue button is pressed.
    EXPECT_EQ(progress->currentGameMode, GetParam().mode);
    Click(h, prompt->continueButton);
    ASSERT_TRUE(AdvanceUntil(h, [] { return !LoadManager::Instance()->isLoading(); }));
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), GetParam().scene);
    EXPECT_FALSE(progress->generalSaveData.activeSaveGames.empty()) << "the run stays stored";
}

INSTANTIATE_TEST_SUITE_P(
    SaveGameMenu, ContinueFromMainScreen,
    ::testing::Values(
        ContinueCase{"NormalInsideATavern", GameMode::normal, true, "GameScene"},
        ContinueCase{"NormalBetweenTaverns", GameMode::normal, false, "WorldMapScene"},
        ContinueCase{"CursedBetweenTaverns", GameMode::cursed, false, "WorldMapScene"},
        ContinueCase{"EndlessAlwaysInTheGame", GameMode::endless, false, "GameScene"}),
    [](const auto& testCase) { return testCase.param.name; });

// Going back is not abandoning: the entry in activeSaveGames and the streak of 4 must both
// survive, unlike after the cancel button in the next test.
TEST_F(SaveGameMenuTest, TheBackKeyOnTheMainScreenGoesToCharacterSelectionKeepingTheRun) {
    Store(GameMode::normal, false);
    ASSERT_NE(OpenFromMainScreen(), nullptr);
    PressKey(h, platform::Input::Key::Escape);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); }));
    ASSERT_EQ(progress->generalSaveData.activeSaveGames.size(), 1u);
    EXPECT_EQ(progress->generalSaveData.winStreakAmount, 4);
    EXPECT_TRUE(platform::PreferenceStore::Get().GetBool("canIntroScroll"));
}

TEST_F(SaveGameMenuTest, AbandoningInTheCarouselResetsTheStreakAndLetsThePlayerPickAtOnce) {
    Store(GameMode::normal, true);
    LoadManager::Instance()->LoadScene("CharacterSelectionScene", 350);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); }));
    auto* scene = Find<CharacterSelectionController>();
    h.Advance(3);
    // With a run stored, this click must bring up the prompt and leave isSelected false. The same
    // click at the end of the test selects the character, because by then the run is gone.
    Click(h, scene->characterSelectionItems[0]->detailButton);
    h.Advance(1.1);
    SaveGameMenuController* prompt = scene->scrollController->saveGameMenu.Get();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->cancleButton->activeSelf());
    EXPECT_TRUE(prompt->shadow->activeSelf());
    EXPECT_FALSE(scene->scrollController->isSelected) << "the prompt comes instead of the zoom";
    Screenshot(h, "continue-prompt-carousel");

    Click(h, prompt->cancleButton);
    EXPECT_TRUE(progress->generalSaveData.activeSaveGames.empty());
    EXPECT_EQ(progress->generalSaveData.winStreakAmount, 0);
    EXPECT_TRUE(progress->generalSaveData.hasCompletedFirstGame);
    // Abandoning empties activeSaveGames but leaves the game state in place. Whether a run can be
    // continued must therefore be read from the list, not from this pointer.
    EXPECT_TRUE(progress->normalGameData.gameState) << "the stored record stays until overwritten";
    h.Advance(1);
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "CharacterSelectionScene");
    Click(h, scene->characterSelectionItems[0]->detailButton);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return scene->scrollController->isSelected; }, 2));
}

// Calls the handlers directly instead of clicking. The prompt must already exist when Cancle runs,
// hence the wait and the null check before it.
TEST_F(SaveGameMenuTest, AbandoningAWeeklyRunReportsTheDayLostAndReturnsToTheHub) {
    Store(GameMode::weekly, true);
    MainController* main = Find<MainController>();
    main->WeeklyWendl();
    h.Advance(1.1);
    ASSERT_NE(main->saveGameMenu, nullptr);
    main->saveGameMenu->Cancle();
    ASSERT_TRUE(AdvanceUntil(h, [] { return !LoadManager::Instance()->isLoading(); }));
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "WeeklyWendlScene");
    // No game server in tests: the report waits in its queue.
    const auto& reports = progress->generalSaveData.weeklyMatchSynchData;
    ASSERT_EQ(reports.size(), 1u);
    // Store put the weekly run at tavern level 2, and the report carries that number as text. The
    // result is text as well, "False" with a capital letter.
    EXPECT_EQ(reports.front().weekdayIndex, "2");
    EXPECT_EQ(reports.front().isWin, "False");
    EXPECT_TRUE(progress->generalSaveData.activeSaveGames.empty());
}

}  // namespace
