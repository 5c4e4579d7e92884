/*
 * Checks that the picture suits the shape of the window, first as arithmetic and then in a running
 * game. The camera size and viewport tests call static functions with plain numbers. The later
 * tests start a Harness of a given window size and read the camera, the screen offset, the
 * full-screen state or the place of the characters around the board. The start-up cases apply the
 * same size rule as the arithmetic ones, scaled into view units.
 */
#include <gtest/gtest.h>

#include <string>

#include "../run/StoredRun.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "progression/TavernCharacterAnimationController.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameController.h"
#include "shell/CameraResizeController.h"
#include "shell/CharacterPortraitAnimationController.h"
#include "shell/DesktopHelper.h"
#include "shell/WindowResizeManager.h"
#include "support/Harness.h"
#include "view/UIUtility.h"

namespace {

using testing_support::Harness;

// Shared by the camera and the scene tests. The scene cases carry 0 as orthographicSize, because
// that test works from the name and the window size alone.
struct Screen {
    std::string name;
    float width;
    float height;
    float orthographicSize;
};

class CameraFit : public ::testing::TestWithParam<Screen> {};

// Half the visible height in units of the reference picture: the whole height up to a ratio
// of 1.9, the whole width above it.
TEST_P(CameraFit, FollowsTheRatioOfTheScreen) {
    const Screen& screen = GetParam();
    EXPECT_NEAR(CameraResizeController::OrthographicSizeFor(screen.width, screen.height),
                screen.orthographicSize, 0.1f);
}

// Above the limit the size is 640 times height by width: 2340/1080*640 = 1386.7 and 1.9*640 =
// 1216. Below it the size stays 1136, so it jumps by 80 at the limit instead of growing smoothly;
// 1899 and 1900 pin the two sides of that step.
INSTANTIATE_TEST_SUITE_P(Screens, CameraFit,
                         ::testing::Values(Screen{"Phone16by9", 1080, 1920, 1136},
                                           Screen{"TallPhone", 1080, 2340, 1386.7f},
                                           Screen{"Tablet4by3", 1536, 2048, 1136},
                                           Screen{"JustBelowTheTallRule", 1000, 1899, 1136},
                                           Screen{"AtTheTallRule", 1000, 1900, 1216},
                                           Screen{"LandscapeWindow", 1280, 720, 1136}),
                         [](const auto& screen) { return screen.param.name; });

// The viewport is given in fractions of the window, from 0 to 1, not in pixels; target is width
// divided by height.
struct Bars {
    std::string name;
    float width;
    float height;
    float target;
    platform::Rect viewport;
};

class ViewportBars : public ::testing::TestWithParam<Bars> {};

TEST_P(ViewportBars, FitThePictureWithBars) {
    const Bars& bars = GetParam();
    const platform::Rect viewport =
        CameraResizeController::ViewportFor(bars.width, bars.height, bars.target);
    EXPECT_NEAR(viewport.x, bars.viewport.x, 1e-4f);
    EXPECT_NEAR(viewport.y, bars.viewport.y, 1e-4f);
    EXPECT_NEAR(viewport.width, bars.viewport.width, 1e-4f);
    EXPECT_NEAR(viewport.height, bars.viewport.height, 1e-4f);
}

// A square on 1080x1920 takes 1080/1920 = 0.5625 of the height, and the rest is split into two
// bars of 0.21875. On 2560x1080 a 16:9 picture is 1920 wide, 0.75 of the window, with 0.125 left
// at either side. Equal ratios give the full window.
INSTANTIATE_TEST_SUITE_P(
    Screens, ViewportBars,
    ::testing::Values(Bars{"SquareOnAPhone", 1080, 1920, 1, {0, 0.21875f, 1, 0.5625f}},
                      Bars{"WideOnAWideScreen", 1920, 1080, 16.0f / 9.0f, {0, 0, 1, 1}},
                      Bars{"WideOnAnUltraWide", 2560, 1080, 16.0f / 9.0f, {0.125f, 0, 0.75f, 1}}),
    [](const auto& bars) { return bars.param.name; });

// The start-up fits the camera and fixes the extra height of tall screens once.
TEST(ScreenAdaptation, StartUpFitsTheCameraAndFixesTheTallScreenOffset) {
    struct Case {
        int width;
        int height;
        float viewSize;
        float offset;
    };
    // Converts sizes of the reference picture into the view units in which the running camera is
    // measured.
    const float toView = UIUtility::viewHeight / UIUtility::referenceHeight;
    // 720x1440 has ratio 2, so the half height is 2*640 = 1280. The offset is the whole height
    // gained over the normal picture, 2*(1280-1136) = 288, and stays in reference units. The other
    // two shapes lie below the limit and gain nothing.
    for (const Case& c : {Case{720, 1280, 1136 * toView, 0}, Case{720, 1440, 1280 * toView, 288},
                          Case{1200, 800, 1136 * toView, 0}}) {
        Harness h(60, c.width, c.height);
        h.LoadScene("SplashScene");
        h.StepFrames(2);
        EXPECT_NEAR(h.app().camera().orthographicSize, c.viewSize, 0.05f) << c.height;
        EXPECT_NEAR(UIUtility::GetScreenOffset(), c.offset, 0.5f) << c.height;
    }
}

// F11 switches to full screen and back; the choice is kept for the next launch.
TEST(ScreenAdaptation, FullScreenIsToggledAndRemembered) {
    Harness h;
    h.LoadScene("SplashScene");
    h.StepFrames(2);
    ASSERT_NE(DesktopHelper::Instance(), nullptr);
    WindowResizeManager& window = *DesktopHelper::Instance()->windowResizeManager;
    EXPECT_EQ(window.widthInit, 720);
    EXPECT_EQ(window.heightInit, 1280);
    // The press and the release get a frame each, so the game sees the key go down before it comes
    // up.
    platform::Input::Get().InjectKeyDown(platform::Input::Key::F11);
    h.StepFrames(1);
    platform::Input::Get().InjectKeyUp(platform::Input::Key::F11);
    h.StepFrames(1);
    EXPECT_TRUE(window.fullscreenIsActive);
    // The fallback is the opposite of the expected value, here and in the check after switching
    // back, so a preference that was not written fails the test.
    EXPECT_FALSE(platform::PreferenceStore::Get().GetBool("isWindowedMode", true));
    window.ToggleFullScreen(false);
    EXPECT_FALSE(window.fullscreenIsActive);
    EXPECT_TRUE(platform::PreferenceStore::Get().GetBool("isWindowedMode", false));
    h.Advance(1.5);
    EXPECT_EQ(window.widthInit, 720) << "the window kept its size";
}

// The tavern at three window shapes, with the boss above the board and the portrait below.
class GameSceneShapes : public ::testing::TestWithParam<Screen> {};

// The order on the screen is tested from top to bottom: boss, board, portrait. The "mouth" slot
// stands for the face, so hair or clothes reaching past the edge do not matter.
TEST_P(GameSceneShapes, ShowsTheWholeBoardWithItsCharacters) {
    const Screen& screen = GetParam();
    Harness h(60, static_cast<int>(screen.width), static_cast<int>(screen.height));
    PersistentDataManager* progress = stored_run::PrepareStoredNormalRun(h);
    ASSERT_NE(progress, nullptr);
    GameController* opened = stored_run::OpenStoredRunAtTheTable(h);
    ASSERT_NE(opened, nullptr);
    GameController& game = *opened;
    // Saved ahead of the placement checks, so a shape that fails them still leaves a picture to
    // look at.
    ASSERT_TRUE(h.app().SaveScreenshot(
        (Harness::OutputFolder() / ("game-scene-" + screen.name + ".png")).string()));
    const platform::Camera& camera = h.app().camera();
    ASSERT_NE(game.tavernCharacterAnimationController, nullptr);
    platform::SkeletonAnimation* boss =
        game.tavernCharacterAnimationController->currentBossAnimation.Get();
    ASSERT_NE(boss, nullptr);
    const platform::Vector2 face = camera.WorldToScreen(
        {boss->SlotWorldPosition("mouth").x, boss->SlotWorldPosition("mouth").y, 0});
    // Screen y grows downwards from 0 at the top edge. A face above 0 is thus inside the window,
    // and a smaller y means higher up.
    EXPECT_GT(face.y, 0) << "the boss's face is in the view";
    EXPECT_LT(face.y, camera.WorldToScreen(game.cardGrid[1][0]->position()).y) << "above the board";
    EXPECT_EQ(boss->color().r, 1) << "out of the dark";
    platform::SkeletonAnimation* portrait =
        game.characterPortraitAnimationController->currentCharacterAnimation.Get();
    ASSERT_NE(portrait, nullptr);
    const platform::Vector2 portraitFace = camera.WorldToScreen(
        {portrait->SlotWorldPosition("mouth").x, portrait->SlotWorldPosition("mouth").y, 0});
    EXPECT_LT(portraitFace.y, screen.height) << "the portrait's face is in the view";
    // In cardGrid the second index runs down the board: [1][0] is the card compared with the boss
    // above, [1][2] the one compared with the portrait below.
    EXPECT_GT(portraitFace.y, camera.WorldToScreen(game.cardGrid[1][2]->position()).y)
        << "below the board";
}

INSTANTIATE_TEST_SUITE_P(Windows, GameSceneShapes,
                         ::testing::Values(Screen{"Portrait", 720, 1280, 0},
                                           Screen{"Landscape", 1280, 720, 0},
                                           Screen{"TallPhone", 540, 1170, 0}),
                         [](const auto& screen) { return screen.param.name; });

}  // namespace
