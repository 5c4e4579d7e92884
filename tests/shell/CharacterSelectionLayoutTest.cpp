// The character selection's buttons on windows of every shape.
#include <gtest/gtest.h>

#include <string>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "shell/CharacterSelectionController.h"
#include "shell/FrontDoor.h"
#include "support/WindowShapes.h"

namespace {

using namespace front_door;

using window_shapes::WindowCase;

class CharacterSelectionWindow : public ::testing::TestWithParam<WindowCase> {};

// The buttons at the top and the foot of the tavern stand whole inside the window.
TEST_P(CharacterSelectionWindow, ShowsItsButtonsWhole) {
    // The harness is made in the test body, since the size of its window comes from the parameter.
    Harness h(60, GetParam().width, GetParam().height);
    CharacterSelectionController* scene = EnterCharacterSelection(h, PastTheFirstGame);
    ASSERT_NE(scene, nullptr);
    h.Advance(3);
    const platform::Camera& camera = h.app().camera();
    // Screen coordinates start at the top left and run downwards, while world y grows upwards. So
    // topLeft.y is the upper limit and bottomRight.y the lower one.
    const platform::Vector3 topLeft = camera.ScreenToWorld({0, 0});
    const platform::Vector3 bottomRight = camera.ScreenToWorld(
        {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    for (const platform::Button* button :
         {scene->backButton, scene->highscoreButton, scene->historyButton, scene->weeklyButton,
          scene->libraryButton}) {
        ASSERT_NE(button, nullptr);
        // A missing button fails the test, but one that is hidden in this state has no place to
        // keep and is passed over.
        if (!button->activeInHierarchy()) {
            continue;
        }
        const platform::Rect box = button->HitBounds();
        // The box is measured from its lower left corner, with half a world unit of slack on each
        // side: 0.4 beyond the edge passes, 0.6 fails.
        EXPECT_GE(box.x, topLeft.x - 0.5f) << button->name;
        EXPECT_LE(box.x + box.width, bottomRight.x + 0.5f) << button->name;
        EXPECT_LE(box.y + box.height, topLeft.y + 0.5f) << button->name << " reaches above";
        EXPECT_GE(box.y, bottomRight.y - 0.5f) << button->name << " reaches below";
    }
}

// The shapes run from wide to very tall, for example 720 by 1680, which is 9 to 21.
INSTANTIATE_TEST_SUITE_P(
    Windows, CharacterSelectionWindow,
    ::testing::Values(WindowCase{"Desktop16x10", 1280, 800}, WindowCase{"Landscape4x3", 1280, 960},
                      WindowCase{"Square", 900, 900}, WindowCase{"Portrait2x3", 800, 1200},
                      WindowCase{"Portrait9x16", 720, 1280}, WindowCase{"Portrait9x21", 720, 1680}),
    [](const ::testing::TestParamInfo<WindowCase>& window) { return window.param.name; });

}  // namespace
