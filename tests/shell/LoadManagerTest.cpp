#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/AssetPaths.h"
#include "platform/App.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/ViewCover.h"
#include "shell/FrontDoor.h"
#include "shell/LoadManager.h"
#include "support/Harness.h"
#include "view/AtlasManager.h"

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
    EXPECT_GT(middle.r + middle.g + middle.b, 60) << "the view shows again";
}

INSTANTIATE_TEST_SUITE_P(Windows, LoadOverlay,
                         ::testing::Values(Shape{"Portrait", 720, 1280},
                                           Shape{"Landscape", 1200, 800}, Shape{"Small", 400, 700}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return shape.param.name;
                         });

}  // namespace

namespace {

// Two loads in one frame: the first wins. The next scene's atlases are loaded before it is
// built.
TEST(LoadManager, DropsASecondLoadAndPreloadsTheAtlasesFirst) {
    Harness h;
    h.LoadScene("SplashScene");
    h.Advance(1.5);
    LoadManager& loader = *LoadManager::Instance();
    ASSERT_TRUE(loader.canLoad);
    ASSERT_FALSE(loader.isLoading());
    std::vector<std::string> loadedWhenBuilt;
    platform::SceneManager::Get().Register("AtlasProbeScene_Desktop", [&](platform::SceneObject&) {
        for (const auto& atlas : AtlasManager::Instance()->currentLoadedAtlases) {
            loadedWhenBuilt.push_back(atlas->name);
        }
    });
    loader.LoadScene("WorldMapScene", 350);
    loader.LoadScene("LibraryScene", 350);
    EXPECT_FALSE(loader.canLoad);
    EXPECT_TRUE(loader.isLoading());
    h.Advance(1.5);
    EXPECT_EQ(loader.GetCurrentScene(), "WorldMapScene");
    EXPECT_TRUE(AtlasManager::Instance()->IsLoaded("MapAtlas"));
    EXPECT_TRUE(AtlasManager::Instance()->IsLoaded("TravelAtlas"));
    EXPECT_FALSE(loader.isLoading());
    EXPECT_FALSE(loader.overlay()->activeSelf());

    // The old scene's atlases go before the next scene's come.
    loader.LoadScene("AtlasProbeScene_Desktop", 350);
    h.Advance(1.5);
    EXPECT_EQ(loader.GetCurrentScene(), "AtlasProbeScene");
    EXPECT_EQ(loadedWhenBuilt, std::vector<std::string>{});

    // A scene with atlases of its own finds them loaded while it is built (the desktop
    // variant of the world map shares the world map's atlases).
    platform::SceneManager::Get().Register("WorldMapScene_Desktop", [&](platform::SceneObject&) {
        for (const auto& atlas : AtlasManager::Instance()->currentLoadedAtlases) {
            loadedWhenBuilt.push_back(atlas->name);
        }
    });
    loader.LoadScene("WorldMapScene_Desktop", 350);
    h.Advance(1.5);
    EXPECT_EQ(loader.GetCurrentScene(), "WorldMapScene");
    EXPECT_EQ(loadedWhenBuilt, (std::vector<std::string>{"MapAtlas", "TravelAtlas"}));
}

// The guard covers the fade-in and the letting go, not the engine's load: a load asked for
// once the scene has started loading is taken, and its cover fades in again from nothing.
TEST(LoadManager, TakesALoadAskedForWhileTheEngineStillLoads) {
    Harness h;
    h.LoadScene("SplashScene");
    h.Advance(1.5);
    LoadManager& loader = *LoadManager::Instance();
    loader.LoadScene("WorldMapScene", 350);
    int frames = 0;
    while (!loader.canLoad && frames++ < 200) {
        h.StepFrames(1);
    }
    ASSERT_TRUE(loader.canLoad);
    ASSERT_TRUE(platform::SceneManager::Get().isLoading()) << "the engine still loads";
    EXPECT_TRUE(loader.isLoading()) << "the change of scene is not over";
    loader.LoadScene("LibraryScene", 350);
    EXPECT_FALSE(loader.canLoad);
    h.StepFrames(1);
    EXPECT_LT(loader.overlay()->alpha(), 0.1f);
    ASSERT_TRUE(front_door::AdvanceUntil(h, [&] { return !loader.isLoading(); }));
    EXPECT_EQ(loader.GetCurrentScene(), "LibraryScene");
}

// The game scene keeps the cover up after its load until it takes it away itself; the
// desktop variant loads under its own name with the game scene's atlases.
TEST(LoadManager, TheDesktopGameSceneKeepsTheCoverUntilItHidesIt) {
    Harness h;
    h.LoadScene("SplashScene");
    h.Advance(1.5);
    LoadManager& loader = *LoadManager::Instance();
    platform::SceneManager::Get().Register("GameScene_Desktop", [](platform::SceneObject&) {});
    loader.LoadScene("GameScene_Desktop", 350);
    h.Advance(2);
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "GameScene_Desktop");
    EXPECT_EQ(loader.GetCurrentScene(), "GameScene");
    EXPECT_TRUE(AtlasManager::Instance()->IsLoaded("LibraryAtlas"));
    EXPECT_TRUE(AtlasManager::Instance()->IsLoaded("GameBgAtlas"));
    EXPECT_TRUE(loader.overlay()->activeSelf());
    EXPECT_NEAR(loader.overlay()->alpha(), 1, 0.001f);
    EXPECT_TRUE(loader.isLoading());

    loader.StartRoutine(loader.CoHideLoadOverlay(350, true));
    h.Advance(0.5);
    EXPECT_FALSE(loader.overlay()->activeSelf());
    EXPECT_FALSE(loader.icon()->activeSelf());
    EXPECT_FALSE(loader.isLoading());
}

// Hiding with no cover up shows it at full alpha for an instant and fades it out.
TEST(LoadManager, HidingWithNoCoverUpFlashesItAndFadesOut) {
    Harness h(60);
    h.LoadScene("SplashScene");
    h.Advance(1.5);
    LoadManager& loader = *LoadManager::Instance();
    loader.StartRoutine(loader.CoHideLoadOverlay(350, false));
    h.StepFrames(1);
    EXPECT_TRUE(loader.overlay()->activeSelf());
    EXPECT_GT(loader.overlay()->alpha(), 0.9f);
    EXPECT_EQ(loader.overlay()->sortingOrder, 350);
    EXPECT_EQ(loader.icon()->sortingOrder, 351);
    h.Advance(0.4);
    EXPECT_FALSE(loader.overlay()->activeSelf());
}

// The end screen covers the view itself and then loads without the loader's sequence.
TEST(LoadManager, CoversWithoutLoadingAndDimsAnActiveCoverToHalf) {
    LogCapture log;
    Harness h;
    h.LoadScene("SplashScene");
    h.Advance(1.5);
    LoadManager& loader = *LoadManager::Instance();
    loader.StartRoutine(loader.CoDisplayLoadOverlayWithoutLoad(350, 1));
    h.Advance(0.5);
    EXPECT_TRUE(log.Contains("display"));
    EXPECT_NEAR(loader.overlay()->alpha(), 1, 0.001f);
    EXPECT_NEAR(loader.icon()->alpha(), 1, 0.001f);
    loader.StartRoutine(loader.CoDisplayLoadOverlayWithoutLoadFromActiveOverlay(350));
    h.Advance(0.5);
    EXPECT_NEAR(loader.overlay()->alpha(), 0.5f, 0.001f);
    EXPECT_NEAR(loader.icon()->alpha(), 1, 0.001f) << "the icon keeps its alpha";

    loader.LoadSceneWithoutOverlay("WorldMapScene");
    EXPECT_TRUE(loader.canLoad) << "no guard";
    h.Advance(1);
    EXPECT_EQ(loader.GetCurrentScene(), "WorldMapScene");
    EXPECT_TRUE(log.Contains("SceneLoaded: WorldMapScene"));
    EXPECT_FALSE(loader.overlay()->activeSelf()) << "the loader hides the cover after the load";
}

TEST(LoadManager, SceneNamesLoseEveryDesktopSuffix) {
    EXPECT_EQ(LoadManager::WithoutDesktopSuffix("MainScene_Desktop"), "MainScene");
    EXPECT_EQ(LoadManager::WithoutDesktopSuffix("A_DesktopB_Desktop"), "AB");
    EXPECT_TRUE(LoadManager::HidesOverlayItself("GameScene_Desktop"));
    EXPECT_FALSE(LoadManager::HidesOverlayItself("MainScene"));
    EXPECT_EQ(LoadManager::AtlasesOf("Unknown"), std::vector<std::string>{});
}

}  // namespace

namespace {

// Every atlas a scene loads as it opens is drawn by the art generator, so that launching the
// game logs no missing atlas.
class SceneAtlases : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneAtlases, AreAllDrawn) {
    const std::vector<std::string> atlases = LoadManager::AtlasesOf(GetParam());
    ASSERT_FALSE(atlases.empty());
    for (const std::string& atlas : atlases) {
        EXPECT_TRUE(std::filesystem::is_directory(ArtDirectory() / "Atlas" / atlas)) << atlas;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneAtlases,
                         ::testing::Values("MainScene", "CharacterSelectionScene", "LibraryScene",
                                           "WeeklyWendlScene", "WorldMapScene", "GameScene",
                                           "EndScene"),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return param.param;
                         });

}  // namespace
