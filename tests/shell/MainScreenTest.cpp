/*
 * Tests the main screen on two levels: the decisions behind it, and the screen running inside a
 * Harness. The parameterised tables hand DecideStart a stored progress, or the day time controller
 * a clock reading, without loading a scene. The other tests launch the game, change progress or
 * preferences where needed before the main scene comes up, let time pass with Advance or
 * AdvanceUntil, and then click buttons and check the controller's state, the button boxes or the
 * drawn pixels. The window tests repeat the layout checks for wide, square and narrow windows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "online/SaveGameMenuController.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/PreferenceStore.h"
#include "platform/Renderer.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "run/GameBoardState.h"
#include "shell/FrontDoor.h"
#include "shell/MainController.h"
#include "shell/MainScreenDayTimeController.h"
#include "support/WindowShapes.h"

namespace {

using namespace front_door;
using GameMode = GameBoardState::GameMode;
using Target = MainController::StartTarget;

// One stored progress and the start it leads to. The mode is compared only when the target is not
// the character selection, so rows with that target carry GameMode::normal merely to fill the
// field.
struct StartCase {
    std::string name;
    bool tutorialShown;
    std::vector<ActiveSaveGame> saves;
    Target target;
    GameMode mode;
};

class StartDecision : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartDecision, LeadsWhereTheProgressSays) {
    GeneralSaveData general;
    general.hasShownTutorialIntroduction = GetParam().tutorialShown;
    general.activeSaveGames = GetParam().saves;
    const MainController::StartDecision decision = MainController::DecideStart(general);
    EXPECT_EQ(decision.target, GetParam().target);
    if (decision.target != Target::CharacterSelection) {
        EXPECT_EQ(decision.mode, GetParam().mode);
    }
}

// The rows fix the order of the checks. A stored run that is not weekly wins even over a tutorial
// not yet shown; only without such a run does the tutorial flag decide. Weekly entries are passed
// over rather than ending the search: in the last row the weekly run is skipped, the cursed one is
// taken and the normal one behind it no longer counts. The boolean of a save makes no difference
// to the offer.
INSTANTIATE_TEST_SUITE_P(
    MainScreen, StartDecision,
    ::testing::Values(
        StartCase{"FirstLaunchPlaysTheTutorial", false, {}, Target::Tutorial, GameMode::tutorial},
        StartCase{"AfterTheTutorialCharacterSelection",
                  true,
                  {},
                  Target::CharacterSelection,
                  GameMode::normal},
        StartCase{"AStoredNormalRunIsOffered",
                  true,
                  {{false, GameMode::normal}},
                  Target::ContinuePrompt,
                  GameMode::normal},
        StartCase{"AStoredRunComesBeforeTheTutorial",
                  false,
                  {{true, GameMode::endless}},
                  Target::ContinuePrompt,
                  GameMode::endless},
        StartCase{"AWeeklyRunAloneIsLeftToTheWeeklyButton",
                  true,
                  {{true, GameMode::weekly}},
                  Target::CharacterSelection,
                  GameMode::normal},
        StartCase{"TheFirstNonWeeklyEntryDecides",
                  true,
                  {{true, GameMode::weekly}, {false, GameMode::cursed}, {true, GameMode::normal}},
                  Target::ContinuePrompt,
                  GameMode::cursed}),
    [](const auto& testCase) { return testCase.param.name; });

// One clock reading and what follows from it. The share runs from 0 to 100 with both ends
// included, because the last seconds of a day round up to 100 instead of wrapping to 0.
struct ClockCase {
    std::string name;
    MainScreenDayTimeController::LocalTime time;
    int dayShare;
    bool night;
    bool thief;
};

class DayTime : public ::testing::TestWithParam<ClockCase> {};

TEST_P(DayTime, ReadsTheShareOfTheDayFromTheLocalClock) {
    const int share = MainScreenDayTimeController::DayShare(GetParam().time);
    EXPECT_EQ(share, GetParam().dayShare);
    EXPECT_EQ(MainScreenDayTimeController::IsNight(share), GetParam().night);
    EXPECT_EQ(MainScreenDayTimeController::ShowsThief(share), GetParam().thief);
}

// The share is the seconds since midnight divided by 86400, times 100, with halves rounded to the
// even neighbour. 2:31:12 is 9072 seconds, exactly 10.5, and gives 10, still night; one second
// later gives 11, which is day. 19:04:48 is 79.5 and gives 80, night again. For the thief,
// 22:40:48 is 94.5 and gives 94, too early, while 1:19:12 is 5.5 and gives 6, too late.
INSTANTIATE_TEST_SUITE_P(
    MainScreen, DayTime,
    ::testing::Values(ClockCase{"Midnight", {0, 0, 0}, 0, true, true},
                      ClockCase{"Noon", {12, 0, 0}, 50, false, false},
                      ClockCase{"LastSecondsOfTheDay", {23, 59, 50}, 100, true, true},
                      ClockCase{"HalfRoundsDownToEvenAndStaysNight", {2, 31, 12}, 10, true, false},
                      ClockCase{"JustAfterIsMorning", {2, 31, 13}, 11, false, false},
                      ClockCase{"HalfRoundsUpToEvenAndIsNight", {19, 4, 48}, 80, true, false},
                      ClockCase{"ThiefNotYetAtItsHalf", {22, 40, 48}, 94, true, false},
                      ClockCase{"ThiefGoneAtItsHalf", {1, 19, 12}, 6, true, false},
                      ClockCase{"ThiefAtDeepNight", {1, 0, 0}, 4, true, true}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(MainScreen, AFirstLaunchPlaysTheIntroWithTheStartHeldAndOnlyTheAdventureButton) {
    Harness h;
    LaunchToMainScreen(h);
    MainController& main = *Find<MainController>();
    EXPECT_FALSE(main.introScrollDone);
    EXPECT_FALSE(main.startButton->interactable);
    EXPECT_FALSE(main.libraryButton->activeSelf());
    EXPECT_FALSE(main.weeklyButton->activeSelf());
    EXPECT_FALSE(main.historyButton->activeSelf());
    EXPECT_EQ(main.adventureButton->localPosition.y, 0);
    EXPECT_FALSE(platform::PreferenceStore::Get().GetBool("canShowIntroAnimation"));
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return main.introScrollDone; }, 4));
    EXPECT_TRUE(main.startButton->interactable);

    Click(h, main.startButton);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("GameScene"); }));
    EXPECT_EQ(PersistentDataManager::Instance()->currentGameMode, GameMode::tutorial);
}

TEST(MainScreen, AClickDuringTheIntroOnlySkipsItOnceTheTutorialWasShown) {
    Harness h;
    h.LoadScene("SplashScene");
    ASSERT_TRUE(AdvanceUntil(h, [] {
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        return progress && progress->isInit;
    }));
    // Both flags are set between the end of loading and the arrival of the main scene: before
    // isInit the progress is not ready to be changed, and once the scene is up the controller may
    // already have taken the path of a first launch.
    PersistentDataManager::Instance()->generalSaveData.hasShownTutorialIntroduction = true;
    platform::PreferenceStore::Get().SetBool("hasShownPrivacy", true);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("MainScene"); }));
    MainController& main = *Find<MainController>();
    ASSERT_FALSE(main.introScrollDone);
    // The same button does two jobs. During the scroll a click only ends the scroll, so the main
    // scene must still be active afterwards. The second click starts, and with the tutorial shown
    // and no run stored it leads to the character selection.
    Click(h, main.startButton);
    h.Advance(1.1);
    EXPECT_TRUE(main.introScrollDone);
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "MainScene");
    EXPECT_EQ(main.front->localPosition, platform::Vector3{});
    Click(h, main.startButton);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); }));
    EXPECT_TRUE(platform::PreferenceStore::Get().GetBool("canIntroScroll"));
}

// The second visit happens within the same run of the game, after the first has used up the intro,
// so the screen must already stand in its final state with no time given to a scroll.
TEST(MainScreen, ASecondVisitOpensAtRestWithTheHistoryDimmedWhenEmpty) {
    Harness h;
    LaunchToMainScreen(h);
    LoadManager::Instance()->LoadScene("MainScene", 350);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("MainScene"); }));
    MainController& main = *Find<MainController>();
    EXPECT_TRUE(main.introScrollDone);
    EXPECT_TRUE(main.startButton->interactable);
    EXPECT_EQ(main.MainScaler->localScale, platform::Vector3::One());
    EXPECT_FALSE(main.historyButton->interactable);
    EXPECT_FLOAT_EQ(main.historyButtonText->alpha(), 0.3f);
}

TEST(MainScreen, TheDeveloperDeckInputTakesOnlyANumberNamingADeck) {
    Harness h;
    LaunchToMainScreen(h);
    MainController& main = *Find<MainController>();
    GeneralSaveData& general = PersistentDataManager::Instance()->generalSaveData;
    const auto decks = GameDataManager::Instance()->playerDecks.size();
    general.currentPlayerDeckID = 7;
    // Decks are numbered from 0, so decks - 1 is the last number taken and decks itself the first
    // one refused: with 5 decks, 4 is taken and 5 is not.
    main.SetPlayerDeckID(std::to_string(decks - 1));
    EXPECT_EQ(general.currentPlayerDeckID, static_cast<int>(decks) - 1);
    // A refused text must leave the number set above untouched rather than reset it. "2x" checks
    // that the whole text has to be a number, not just its beginning.
    for (const std::string& text :
         std::vector<std::string>{"x", "2x", "-1", std::to_string(decks)}) {
        main.SetPlayerDeckID(text);
        EXPECT_EQ(general.currentPlayerDeckID, static_cast<int>(decks) - 1) << text;
    }
}

}  // namespace

namespace {

// In a window wider than the picture the main screen shows one clean column: beside the sky
// nothing of the mountains, the wood or the houses shows.
TEST(MainScreenInAWideWindow, ShowsNothingBesideThePicture) {
    Harness h(60, 1280, 800);
    LaunchToMainScreen(h);
    auto* main = Find<MainController>();
    ASSERT_NE(main, nullptr);
    h.Advance(8);
    h.app().RenderNow();
    h.app().SaveScreenshot((Harness::OutputFolder() / "main-screen-in-a-wide-window.png").string());
    const auto* sky =
        dynamic_cast<const platform::Sprite*>(main->MainScaler->children().front().get());
    ASSERT_NE(sky, nullptr);
    const platform::Camera& camera = h.app().camera();
    // The sky's edges lie half its width to either side of its own centre. TransformPoint brings
    // them into the world, with the scale of the parents included, and the camera turns them into
    // window pixels.
    const float left = camera.WorldToScreen(sky->TransformPoint({-sky->size.x / 2, 0, 0})).x;
    const float right = camera.WorldToScreen(sky->TransformPoint({sky->size.x / 2, 0, 0})).x;
    ASSERT_GT(left, 20) << "the window shows space beside the picture";
    platform::Renderer& screen = *h.app().GetRenderer();
    const window_shapes::Beside beside =
        window_shapes::DrawnBesideColumn(screen, left, right, 0, 800, 1280);
    // Without a good number of inspected pixels, a count of zero drawn ones would prove nothing.
    ASSERT_GT(beside.looked, 1000);
    EXPECT_EQ(beside.drawn, 0);
}

using window_shapes::WindowCase;

class MainScreenWindow : public ::testing::TestWithParam<WindowCase> {};

// The settings button in the top corner and the row of buttons at the foot stand whole inside
// windows of every shape.
TEST_P(MainScreenWindow, ShowsTheCornerButtonsWhole) {
    Harness h(60, GetParam().width, GetParam().height);
    // A returning player, for whom the screen shows all its buttons.
    h.LoadScene("SplashScene");
    ASSERT_TRUE(AdvanceUntil(h, [] {
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        return progress && progress->isInit;
    }));
    // Without this the library, weekly and history buttons stay hidden, as on a first launch, and
    // the count of five below fails.
    PastTheFirstGame(*PersistentDataManager::Instance());
    platform::PreferenceStore::Get().SetBool("hasShownPrivacy", true);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("MainScene"); }));
    auto* main = Find<MainController>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return main->introScrollDone; }, 8));
    h.Advance(2);
    const platform::Camera& camera = h.app().camera();
    // The window's corners in world units. Screen y grows downwards and world y upwards, so
    // topLeft.y is the upper limit for a button's box and bottomRight.y the lower one.
    const platform::Vector3 topLeft = camera.ScreenToWorld({0, 0});
    const platform::Vector3 bottomRight = camera.ScreenToWorld(
        {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    int looked = 0;
    for (const platform::Button* button :
         {main->settingsButton, main->adventureButton, main->weeklyButton, main->libraryButton,
          main->historyButton}) {
        ASSERT_NE(button, nullptr);
        if (!button->activeInHierarchy()) {
            continue;
        }
        ++looked;
        const platform::Rect box = button->HitBounds();
        EXPECT_GE(box.x, topLeft.x - 0.5f) << button->name << " reaches past the left edge";
        EXPECT_LE(box.x + box.width, bottomRight.x + 0.5f)
            << button->name << " reaches past the right edge";
        EXPECT_LE(box.y + box.height, topLeft.y + 0.5f) << button->name << " reaches above";
        EXPECT_GE(box.y, bottomRight.y - 0.5f) << button->name << " reaches below";
    }
    // The loop passes over hidden buttons, so without this count a screen showing none of them
    // would pass.
    EXPECT_EQ(looked, 5) << "the main screen hides some of its buttons";

    // The picture fills the window's height: neither above the sky nor below the ground does
    // the empty background show.
    h.app().RenderNow();
    platform::Renderer& screen = *h.app().GetRenderer();
    const platform::Color background = camera.backgroundColor;
    // The background's channels run from 0 to 1 and a pixel's from 0 to 255, hence the factor; a
    // difference below 2 absorbs rounding. One channel that differs more is enough to count the
    // pixel as drawn.
    const auto empty = [&](int x, int y) {
        const platform::Pixel pixel = screen.ReadPixel(x, y);
        return std::abs(pixel.r - background.r * 255) < 2 &&
               std::abs(pixel.g - background.g * 255) < 2 &&
               std::abs(pixel.b - background.b * 255) < 2;
    };
    const int middle = GetParam().width / 2;
    // One pixel in from the top, the middle, and one in from the foot: rows 1, 400 and 798 in a
    // window 800 high.
    for (const int y : {1, GetParam().height / 2, GetParam().height - 2}) {
        EXPECT_FALSE(empty(middle, y)) << "the window is empty at height " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, MainScreenWindow,
    ::testing::Values(WindowCase{"Desktop16x10", 1280, 800}, WindowCase{"Landscape4x3", 1280, 960},
                      WindowCase{"Square", 900, 900}, WindowCase{"Portrait2x3", 800, 1200},
                      WindowCase{"Portrait9x16", 720, 1280}, WindowCase{"Portrait9x21", 720, 1680}),
    [](const ::testing::TestParamInfo<WindowCase>& window) { return window.param.name; });

}  // namespace
