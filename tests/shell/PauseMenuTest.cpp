/*
 * Opens the pause menu over a stored run at the table and checks what each way out of it leaves
 * behind: the menu object, the board's taps, the current scene, the music and the saved records.
 * The fixture prepares the run, puts it into the wanted mode and clicks the pause button, so a
 * test starts from a menu that has finished opening. From there it calls the menu's own methods or
 * presses the back key, then advances the harness until the effect shows. What changes at once is
 * checked before time moves on, and what needs an animation or a scene change afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/PersistentDataManager.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Button.h"
#include "platform/ObjectPool.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "progression/TavernResultMenuController.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "shell/AudioManager.h"
#include "shell/DeveloperBuild.h"
#include "shell/ExportSaveGameMenuController.h"
#include "shell/FrontDoor.h"
#include "shell/LoadManager.h"
#include "shell/ManualMenuController.h"
#include "shell/MenuSlider.h"
#include "shell/PauseMenuController.h"
#include "tutorial/TutorialController.h"

namespace {

using front_door::AdvanceUntil;
using front_door::Click;
using front_door::Find;
using front_door::PressKey;
using front_door::Screenshot;
using GameMode = GameController::GameMode;
using testing_support::Harness;

// Googletest builds a new fixture for each test, so the harness and the game pointer never carry
// over from one test to the next.
class PauseMenu : public ::testing::Test {
protected:
    // The stored run at the table in the mode, with the pause menu opened by its button.
    PauseMenuController* OpenInMode(GameMode mode) {
        // A null from any step is handed on to the caller, so a test has to assert on the returned
        // menu before it uses the menu or game.
        PersistentDataManager* progress = stored_run::PrepareStoredNormalRun(h);
        if (!progress) {
            return nullptr;
        }
        // The tutorial's own run is not stored: a stored run stands in for its table.
        if (mode != GameMode::tutorial) {
            // The mode has to be in the saved data before the run is opened from it below.
            stored_run::UseStoredRunIn(*progress, mode);
        }
        game = stored_run::OpenStoredRunAtTheTable(h);
        if (!game) {
            return nullptr;
        }
        if (mode == GameMode::tutorial) {
            // Set once the controller exists, because isTutorial lives on it, and before the
            // click, so that the menu already opens as it does in the tutorial.
            progress->currentGameMode = GameMode::tutorial;
            game->isTutorial = true;
        }
        Click(h, platform::SceneManager::Get().sceneRoot().FindChild("pauseButton"));
        // Lets the menu come to rest: the first test expects its y within 1 of 0 right after this.
        h.Advance(1.1);
        return Find<PauseMenuController>();
    }

    // The entries of playingMusic are pairs with the event first. With no music playing the answer
    // is false.
    bool MusicPlays(AudioManager::MusicEvent music) const {
        const auto& playing = AudioManager::Instance()->playingMusic;
        return std::any_of(playing.begin(), playing.end(),
                           [&](const auto& entry) { return entry.first == music; });
    }

    Harness h;
    // Not owned. Null until OpenInMode has brought the run to the table.
    GameController* game = nullptr;
};

TEST_F(PauseMenu, TheHudButtonOpensItOverABoardThatTakesNoTaps) {
    PauseMenuController* menu = OpenInMode(GameMode::normal);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isOpen);
    EXPECT_EQ(menu->name, "PauseMenu");
    EXPECT_FALSE(game->canTap);
    EXPECT_EQ(menu->parent(), &platform::SceneManager::Get().sceneRoot());
    EXPECT_NEAR(menu->position().y, 0, 1);
    // Compared with the build kind instead of a fixed value, so the test holds in both developer
    // and other builds.
    EXPECT_EQ(menu->completeButton->activeSelf(), IsDeveloperBuild());
    Screenshot(h, "pause-menu");
    menu->Close();
    // Close gives the taps back at once, while the menu object is expected to be gone only after
    // the wait that follows.
    EXPECT_TRUE(game->canTap);
    h.Advance(1.2);
    EXPECT_EQ(Find<PauseMenuController>(), nullptr);
}

TEST_F(PauseMenu, CompleteClosesTheMenuAndTheTavernResultFollows) {
    if (!IsDeveloperBuild()) {
        GTEST_SKIP() << "the control exists only in developer builds";
    }
    PauseMenuController* menu = OpenInMode(GameMode::normal);
    ASSERT_NE(menu, nullptr);
    menu->Complete();
    EXPECT_FALSE(menu->isOpen);
    EXPECT_TRUE(AdvanceUntil(
        h, [] { return Find<TavernResultMenuController>() != nullptr; }, 10));
    h.Advance(1.2);
    EXPECT_EQ(Find<PauseMenuController>(), nullptr) << "nothing of the menu over the result";
    // Unlike a plain Close, completing must not give the board its taps back, since the tavern
    // result now stands in front of it.
    EXPECT_FALSE(game->canTap);
    Screenshot(h, "pause-complete-tavern-result");
}

// One mode and whether its menu offers saving. The name becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct SaveButtonCase {
    std::string name;
    GameMode mode;
    bool shown;
};

// Joins the fixture to the parameter, so a case can use OpenInMode with its own mode.
class PauseSaveButton : public PauseMenu, public ::testing::WithParamInterface<SaveButtonCase> {};

TEST_P(PauseSaveButton, ShowsOnlyWhereTheRunCanBeResumed) {
    PauseMenuController* menu = OpenInMode(GetParam().mode);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->saveButton->activeSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Modes, PauseSaveButton,
                         ::testing::Values(SaveButtonCase{"Normal", GameMode::normal, true},
                                           SaveButtonCase{"Endless", GameMode::endless, true},
                                           SaveButtonCase{"Tutorial", GameMode::tutorial, false},
                                           SaveButtonCase{"Weekly", GameMode::weekly, false}),
                         [](const auto& p) { return p.param.name; });

TEST_F(PauseMenu, AbandonLosesTheRunAsQuit) {
    PauseMenuController* menu = OpenInMode(GameMode::normal);
    ASSERT_NE(menu, nullptr);
    menu->Quit();
    // The lost run is recognised by its music, which may start some frames after Quit.
    EXPECT_TRUE(AdvanceUntil(
        h, [this] { return MusicPlays(AudioManager::MusicEvent::GameFailed); }, 5));
}

TEST_F(PauseMenu, AbandonInTheWeeklyModeReportsTheDaysTavernLostFirst) {
    PauseMenuController* menu = OpenInMode(GameMode::weekly);
    ASSERT_NE(menu, nullptr);
    // No game server in tests: the report waits in its queue.
    const auto& reports = PersistentDataManager::Instance()->generalSaveData.weeklyMatchSynchData;
    // The queue may already hold reports, so the test remembers its length. The first new report
    // then sits at index before: with two old entries it is reports[2]. The reference above sees
    // the growth without being fetched again.
    const std::size_t before = reports.size();
    menu->Quit();
    // An assertion that stops the test, because the next line would otherwise index past the end.
    ASSERT_GT(reports.size(), before);
    // The result is stored as text, not as a bool. It is read before time is advanced, so the
    // report must be queued within Quit itself, ahead of the game over.
    EXPECT_EQ(reports[before].isWin, "False");
    EXPECT_TRUE(AdvanceUntil(
        h, [this] { return MusicPlays(AudioManager::MusicEvent::GameFailed); }, 5));
}

TEST_F(PauseMenu, AbandonInTheTutorialGoesStraightToTheMainScreen) {
    PauseMenuController* menu = OpenInMode(GameMode::tutorial);
    ASSERT_NE(menu, nullptr);
    menu->Quit();
    EXPECT_TRUE(
        AdvanceUntil(h, [] { return LoadManager::Instance()->GetCurrentScene() == "MainScene"; }));
    // Checked only once the main screen is up, when a game over on the way there would have had
    // time to start.
    EXPECT_FALSE(MusicPlays(AudioManager::MusicEvent::GameFailed)) << "no game over";
}

TEST_F(PauseMenu, SaveAndQuitLeavesTheStoredRunForTheMainScreen) {
    PauseMenuController* menu = OpenInMode(GameMode::normal);
    ASSERT_NE(menu, nullptr);
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    // Without a stored run at the start, the last check would say nothing about what SaveAndQuit
    // keeps.
    ASSERT_FALSE(progress->generalSaveData.activeSaveGames.empty());
    menu->SaveAndQuit();
    EXPECT_TRUE(
        AdvanceUntil(h, [] { return LoadManager::Instance()->GetCurrentScene() == "MainScene"; }));
    EXPECT_FALSE(PersistentDataManager::Instance()->generalSaveData.activeSaveGames.empty());
}

TEST_F(PauseMenu, TheBackKeyClosesItAndInTheTutorialTheTutorialCloses) {
    PauseMenuController* menu = OpenInMode(GameMode::normal);
    ASSERT_NE(menu, nullptr);
    PressKey(h, platform::Input::Key::Escape);
    EXPECT_FALSE(menu->isOpen);
    EXPECT_TRUE(game->canTap);
    // Lets the closed menu go away, so that the Find below can only meet the second one.
    h.Advance(1.2);

    // The same run is turned into a tutorial in place, which lets one test compare both ways of
    // closing.
    game->isTutorial = true;
    Click(h, platform::SceneManager::Get().sceneRoot().FindChild("pauseButton"));
    h.Advance(1.1);
    menu = Find<PauseMenuController>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isOpen);
    TutorialController& tutorial = *game->tutorialController;
    EXPECT_TRUE(tutorial.pauseMenuOpen);
    // The tutorial remembers canTap as it was on opening. It is true here because the first Escape
    // gave the taps back.
    EXPECT_TRUE(tutorial.gameCanTapState) << "the board took taps when the menu opened";
    // Forced to false so that the true expected at the end has to come from the remembered state
    // and not from a value left standing.
    game->canTap = false;
    PressKey(h, platform::Input::Key::Escape);
    EXPECT_FALSE(menu->isOpen);
    // The menu counts as closed right after the key press; the tutorial's flag and the taps are
    // checked after this wait.
    h.Advance(2);
    EXPECT_FALSE(tutorial.pauseMenuOpen);
    EXPECT_TRUE(game->canTap) << "the board's taps as they stood when the menu opened";
}

TEST_F(PauseMenu, TheManualOpensUnderTheMenusParentAndHandsTheBoardBack) {
    PauseMenuController* menu = OpenInMode(GameMode::normal);
    ASSERT_NE(menu, nullptr);
    // Read before Manual(), so the comparison below does not depend on the pause menu still
    // existing.
    const platform::SceneObject* menuParent = menu->parent();
    menu->Manual();
    h.Advance(1.2);
    auto* manual = Find<ManualMenuController>();
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->parent(), menuParent) << "under the pause menu's parent";
    // The taps stay withheld from one menu to the next and return when the manual closes.
    EXPECT_FALSE(game->canTap);
    manual->Close();
    EXPECT_TRUE(game->canTap);
}

TEST_F(PauseMenu, TheReportButtonOpensTheBugReport) {
    PauseMenuController* menu = OpenInMode(GameMode::normal);
    ASSERT_NE(menu, nullptr);
    menu->ExportSaveGame();
    h.Advance(1.2);
    auto* report = Find<ExportSaveGameMenuController>();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isOpen);
    EXPECT_FALSE(game->canTap);
    // The report must already carry the save data when it opens, without a further step by the
    // player.
    EXPECT_FALSE(report->saveGameData.empty());
    Screenshot(h, "bug-report");
    PressKey(h, platform::Input::Key::Escape);
    EXPECT_TRUE(report->isOpen) << "the back key leaves the report alone";
}

}  // namespace
