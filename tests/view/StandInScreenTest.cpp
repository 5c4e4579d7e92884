/*
 * Opens pooled menu screens during a stored run and checks that each panel is drawn whole inside
 * the view, at several window shapes. The fixture brings the run to its quest popup; the test
 * closes that popup, then opens, checks and despawns one screen at a time. CheckShown does the
 * judging, from the panel's bounds and words to a pixel read back from the drawn frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/Card.h"
#include "platform/Input.h"
#include "platform/ObjectPool.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/ViewCover.h"
#include "progression/EndlessModeMenuController.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameBoardState.h"
#include "run/StoredRun.h"
#include "shell/GameOverWarningMenuController.h"
#include "shell/StandInPopup.h"
#include "shell/StandInScenes.h"
#include "tutorial/TutorialController.h"
#include "view/StandInMenu.h"

namespace {

using testing_support::Harness;

struct WindowShape {
    std::string name;
    int width = 720;
    int height = 1280;
};

// The first tavern of a stored run, held at its quest popup: the board still waits below the
// view, so a panel placed by its parent would be out of sight.
class StandInScreens : public ::testing::TestWithParam<WindowShape> {
protected:
    StandInScreens() : h(60, GetParam().width, GetParam().height) {}

    void SetUp() override {
        progress = stored_run::StartStoredNormalRun(h, 7);
        ASSERT_NE(progress, nullptr);
        game = GameBoardState::Instance();
        ASSERT_NE(game, nullptr);
        // Gives the popup at most 600 frames to open. The assertion after the loop catches a
        // timeout, and a fatal failure in SetUp keeps gtest from running the test body.
        for (int frame = 0; frame < 600 && !game->tavernQuestMenu->isOpen; ++frame) {
            h.StepFrames(1);
        }
        ASSERT_TRUE(game->tavernQuestMenu->isOpen);
    }

    template <typename Menu>
    Menu* Spawn(const char* templateName, platform::SceneObject* parent) {
        Menu* menu = platform::ObjectPool::Get("Game").Spawn<Menu>(templateName, parent);
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand
        // in a function that returns a pointer.
        EXPECT_NE(menu, nullptr) << templateName;
        return menu;
    }

    // Draws the frame, leaves it in the test output and checks that the panel is drawn whole
    // inside the view, on top of everything.
    void CheckShown(StandInMenu& menu, const std::string& screen) {
        SCOPED_TRACE(screen);
        h.StepFrames(1);
        // A failed ASSERT leaves only this function; the caller still goes on to despawn the menu.
        ASSERT_TRUE(menu.isOpen);
        const std::string file = "stand-in-" + screen + "-" + GetParam().name + ".png";
        ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / file).string()));

        const platform::Camera& camera = h.app().GetRenderer()->camera();
        const platform::Rect view = platform::ViewCover::ViewRect(camera);
        const platform::Rect panel = menu.PanelBounds();
        ASSERT_GT(panel.width, 0);
        // Panel and view are both compared in world units, with half a unit of slack on every
        // side.
        EXPECT_GE(panel.x, view.x - 0.5f);
        EXPECT_GE(panel.y, view.y - 0.5f);
        EXPECT_LE(panel.x + panel.width, view.x + view.width + 0.5f);
        EXPECT_LE(panel.y + panel.height, view.y + view.height + 0.5f);

        // The words fit the panel.
        const auto* caption = dynamic_cast<const platform::Text*>(menu.FindChild("caption"));
        ASSERT_NE(caption, nullptr);
        const platform::Vector2 words = caption->drawnSize();
        EXPECT_GT(words.y, 0);
        const auto* sprite = dynamic_cast<const platform::Sprite*>(menu.FindChild("panel"));
        ASSERT_NE(sprite, nullptr);
        // The ratio of the panel's width in the world to its sprite's own width turns the
        // caption's drawn size into world units. A sprite 1000 wide shown 500 wide gives 0.5, so
        // words 800 wide take up 400 and fit. This relies on the caption sharing the panel's
        // scale.
        const float scale = panel.width / sprite->size.x;
        EXPECT_LE(words.x * scale, panel.width);
        EXPECT_LE(words.y * scale, panel.height);
        EXPECT_NE(menu.PanelText().find("Return"), std::string::npos) << menu.PanelText();

        // Just inside the panel's lower-left corner its own dark colour shows.
        const platform::Vector2 corner = camera.WorldToScreen({panel.x + 4, panel.y + 4, 0});
        // Screen y grows downwards, so taking one off moves the sample a pixel up, further into
        // the panel.
        const platform::Pixel pixel = h.app().GetRenderer()->ReadPixel(
            static_cast<int>(corner.x), static_cast<int>(corner.y) - 1);
        // Each channel is given a narrow range instead of one exact value. Anything of another
        // colour drawn over this corner fails the check, which is how the panel is shown to lie on
        // top.
        EXPECT_TRUE(pixel.r >= 15 && pixel.r <= 36 && pixel.g >= 11 && pixel.g <= 31 &&
                    pixel.b >= 9 && pixel.b <= 29)
            << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b);
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    GameBoardState* game = nullptr;
};

TEST_P(StandInScreens, EveryScreenShowsItsPanelInsideTheView) {
    // The quest popup, the bonfire and the restart warning have layouts of their own.
    game->tavernQuestMenu->Close();
    h.StepFrames(1);

    // Each pooled screen under the parent the game gives it.
    platform::SceneObject* anchor = game->GameAnchor;
    // The list holds functions, not menus, so each screen is spawned only when the loop reaches
    // it. They capture by reference and must be called while this test's locals are alive.
    const std::vector<std::pair<std::string, std::function<StandInMenu*()>>> pooled{
        {"EndlessModeMenu",
         [&] {
             auto* menu = Spawn<EndlessModeMenuController>("EndlessModeMenu", anchor);
             menu->Setup();
             return menu;
         }},
        {"GameOverWarningMenu",
         [&] {
             auto* menu =
                 Spawn<GameOverWarningMenuController>("GameOverWarningMenu", game->BoardAnchor);
             EndOfTurnWarningData fly;
             fly.cardName = Card::CardName::AnnoyingFly;
             EndOfTurnWarningData ogre;
             ogre.cardName = Card::CardName::OgreRoyalGuard1;
             // The same fly is passed twice, so the warning is also laid out with a repeated card.
             menu->Setup({fly, ogre, fly}, 7);
             return menu;
         }},
    };
    for (const auto& [screen, open] : pooled) {
        StandInMenu* menu = open();
        ASSERT_NE(menu, nullptr) << screen;
        CheckShown(*menu, screen);
        // The menu goes back to the pool before the next one opens, so one screen cannot cover
        // another's panel or its sampled corner.
        platform::ObjectPool::Get("Game").Despawn(menu);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, StandInScreens,
                         ::testing::Values(WindowShape{"Portrait720x1280", 720, 1280},
                                           WindowShape{"Tall400x700", 400, 700},
                                           WindowShape{"Landscape1200x800", 1200, 800},
                                           WindowShape{"Narrow300x1000", 300, 1000}),
                         [](const ::testing::TestParamInfo<WindowShape>& shape) {
                             return shape.param.name;
                         });

}  // namespace
