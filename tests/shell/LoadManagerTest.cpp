#include <gtest/gtest.h>

#include <string>

#include "platform/App.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/ViewCover.h"
#include "shell/LoadManager.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;
using testing_support::LogCapture;

struct Shape {
    std::string name;
    int width = 720;
    int height = 1280;
};

class LoadOverlay : public ::testing::TestWithParam<Shape> {};

// The overlay fades in over the camera's whole view and nothing else, then fades out.
TEST_P(LoadOverlay, CoversExactlyTheViewAndFades) {
    const Shape& shape = GetParam();
    LogCapture log;
    Harness h(60, shape.width, shape.height);
    h.LoadScene("SplashScene");
    h.Advance(1.5);
    LoadManager& loader = *LoadManager::Instance();
    ASSERT_FALSE(loader.isLoading());
    h.app().camera().backgroundColor = platform::Color::White();

    loader.LoadScene("WorldMapScene", 350);
    // At 60 frames a second the fade-in takes 18 frames.
    h.StepFrames(1);
    EXPECT_LT(loader.overlay()->alpha(), 0.1f);
    h.StepFrames(8);
    EXPECT_NEAR(loader.overlay()->alpha(), 0.5f, 0.1f) << "in-out sine is halfway at half time";
    h.StepFrames(9);
    EXPECT_NEAR(loader.overlay()->alpha(), 1, 0.001f);
    ASSERT_TRUE(h.app().SaveScreenshot(
        (Harness::OutputFolder() / ("load-overlay-" + shape.name + ".png")).string()));
    const platform::Renderer& frame = *h.app().GetRenderer();
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{shape.width - 1, 0}, std::pair{0, shape.height - 1},
          std::pair{shape.width - 1, shape.height - 1}, std::pair{shape.width / 2, 1}}) {
        const platform::Pixel pixel = frame.ReadPixel(x, y);
        EXPECT_EQ(pixel.r + pixel.g + pixel.b, 0) << x << "," << y;
    }
    EXPECT_FALSE(log.Contains("is not drawn"));

    h.Advance(1.5);
    EXPECT_EQ(loader.GetCurrentScene(), "WorldMapScene");
    EXPECT_FALSE(loader.overlay()->activeSelf()) << "the loader hides it after the load";
    h.app().RenderNow();
    const platform::Pixel middle = frame.ReadPixel(2, 2);
    EXPECT_GT(middle.r, 200) << "the view shows again";
}

INSTANTIATE_TEST_SUITE_P(Windows, LoadOverlay,
                         ::testing::Values(Shape{"Portrait", 720, 1280},
                                           Shape{"Landscape", 1200, 800}, Shape{"Small", 400, 700}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return shape.param.name;
                         });

}  // namespace
