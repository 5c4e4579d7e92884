/*
 * Checks where the warning's pictures lie in the world and how their fade runs against the routine
 * that starts it. The fixture builds a harness at the window size under test, passes through the
 * splash scene, then hangs the controller in an empty scene. Its test toggles the overlay on and
 * compares sprite rectangles with the camera's corners. The fade test depends on no window shape,
 * so it builds its own harness and controller.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "support/Harness.h"
#include "view/GameOverOverlayController.h"
#include "view/UIUtility.h"

namespace {

using testing_support::Harness;

struct WindowCase {
    std::string name;
    int width = 720;
    int height = 1280;
};

class GameOverOverlay : public ::testing::TestWithParam<WindowCase> {
protected:
    GameOverOverlay() : h(60, GetParam().width, GetParam().height) {
        // The start-up brings the interface atlas with the warning's pictures.
        h.LoadScene("SplashScene");
        h.Advance(0.5);
        h.LoadScene(testing_support::kEmptyScene);
        // The camera is fitted to the window before the controller is created, and one frame then
        // passes before a test touches the overlay.
        UIUtility::FitCamera();
        overlay =
            platform::SceneManager::Get().sceneRoot().CreateChild<GameOverOverlayController>();
        h.StepFrames(1);
    }

    // The world rectangle the sprite covers: lower-left and upper-right.
    static std::pair<platform::Vector2, platform::Vector2> Bounds(const platform::Sprite& sprite) {
        const platform::Vector3 at = sprite.position();
        // Position is taken as the sprite's centre and its scale is not applied, so this holds for
        // sprites drawn at scale one: at (10, 20) with size (100, 40) it gives (-40, 0) and (60,
        // 40).
        return {{at.x - sprite.size.x / 2, at.y - sprite.size.y / 2},
                {at.x + sprite.size.x / 2, at.y + sprite.size.y / 2}};
    }

    Harness h;
    GameOverOverlayController* overlay = nullptr;
};

// The warning reaches every edge of the window, and its rims sit on the top and bottom edges,
// on a desktop window as on a tall phone.
TEST_P(GameOverOverlay, CoversTheWholeWindowWithItsRimsOnTheEdges) {
    overlay->StartRoutine(overlay->CoToggleOverlay(true));
    h.Advance(0.5);
    const platform::Camera& camera = h.app().camera();
    // Screen y grows downwards and world y upwards, so screen (0, 0) yields the largest world y in
    // view.
    const platform::Vector3 topLeft = camera.ScreenToWorld({0, 0});
    const platform::Vector3 bottomRight = camera.ScreenToWorld(
        {static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight())});

    ASSERT_NE(overlay->overlay->texture, nullptr);
    const auto [low, high] = Bounds(*overlay->overlay);
    EXPECT_LE(low.x, topLeft.x);
    EXPECT_GE(high.x, bottomRight.x);
    EXPECT_LE(low.y, bottomRight.y);
    EXPECT_GE(high.y, topLeft.y);

    const auto [topLow, topHigh] = Bounds(*overlay->overlayTop);
    // Each rim must straddle its edge: one side at or past the edge, the other strictly inside. A
    // rim lying wholly outside the window would pass the first check alone.
    EXPECT_GE(topHigh.y, topLeft.y) << "the top rim reaches the top edge";
    EXPECT_LT(topLow.y, topLeft.y) << "and shows inside the window";
    const auto [bottomLow, bottomHigh] = Bounds(*overlay->overlayBottom);
    EXPECT_LE(bottomLow.y, bottomRight.y) << "the bottom rim reaches the bottom edge";
    EXPECT_GT(bottomHigh.y, bottomRight.y) << "and shows inside the window";
}

INSTANTIATE_TEST_SUITE_P(Windows, GameOverOverlay,
                         ::testing::Values(WindowCase{"Desktop", 1600, 1000},
                                           WindowCase{"Portrait", 720, 1280},
                                           WindowCase{"TallPhone", 720, 1560}),
                         [](const ::testing::TestParamInfo<WindowCase>& w) {
                             // The name becomes part of the test's name, so gtest needs it unique
                             // and made of letters, digits or underscores.
                             return w.param.name;
                         });

// The routine hands back after a frame while the pictures go on fading to full.
TEST(GameOverOverlayFade, TheRoutineEndsAtOnceWhileThePicturesFadeOnToFull) {
    Harness h;
    auto* overlay =
        platform::SceneManager::Get().sceneRoot().CreateChild<GameOverOverlayController>();
    bool ended = false;
    // The target and the flag come in as parameters because a coroutine copies those into its
    // frame, while captures would stay behind in the lambda object.
    auto waiter = [](GameOverOverlayController* target, bool* done) -> platform::Routine {
        co_await target->CoToggleOverlay(true);
        *done = true;
    };
    overlay->StartRoutine(waiter(overlay, &ended));
    h.StepFrames(2);
    EXPECT_TRUE(ended);
    // With the flag already set, an alpha below one shows that awaiting the toggle does not wait
    // for the fade.
    EXPECT_LT(overlay->overlay->alpha(), 1) << "still fading";
    h.Advance(0.4);
    for (const platform::Sprite* sprite :
         {overlay->overlayTop, overlay->overlay, overlay->overlayBottom}) {
        EXPECT_FLOAT_EQ(sprite->alpha(), 1) << sprite->name;
    }
}

}  // namespace
