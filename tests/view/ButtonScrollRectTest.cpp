/*
 * Presses, taps and drags a button that lies inside a scrolling list, by injecting mouse input and
 * stepping frames. One child of the button sinks it on a press and another passes the gesture on
 * to the list, so the same touch can end as a click or as a scroll. Results are read from the log,
 * the recorded sounds and the positions of the button and the list's content.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "shell/AudioManager.h"
#include "support/Harness.h"
#include "view/ButtonScrollRect.h"
#include "view/buttonPress.h"

namespace {

using platform::Input;
using platform::Vector2;
using testing_support::Harness;
using testing_support::LogCapture;

// The default camera: 100 pixels per unit, the world's origin at (360, 640).
constexpr Vector2 kOnTheButton{360, 640};

// A list drawn at a pixel a unit, 400 x 600, with a 200 x 100 button in it that sinks when
// pressed.
class ButtonScrollRectTest : public ::testing::Test {
protected:
    ButtonScrollRectTest() {
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        audio = root.CreateChild<AudioManager>();
        list = root.CreateChild<platform::ScrollView>();
        // At 100 pixels a unit, a scale of 0.01 makes one list unit one pixel, so pointer
        // distances and content positions can be compared directly.
        list->localScale = {0.01f, 0.01f, 1};
        list->hitSize = {400, 600};
        list->horizontal = false;
        list->vertical = true;
        list->minY = -1000;
        list->maxY = 1000;
        list->content = list->CreateChild<platform::SceneObject>("content");
        pressable = list->content->CreateChild<platform::SceneObject>("pressable");
        pressable->raycastTarget = true;
        pressable->hitSize = {200, 100};
        // Above the list, so that a press at the shared centre reaches the button first.
        pressable->sortingOrder = 1;
        pressable->CreateChild<buttonPress>();
        pressable->CreateChild<ButtonScrollRect>();
    }

    // Members are set up before the constructor's body runs, so the harness is in place when the
    // body fills the scene.
    Harness h;
    Input& input = Input::Get();
    AudioManager* audio = nullptr;
    platform::ScrollView* list = nullptr;
    platform::SceneObject* pressable = nullptr;
};

TEST_F(ButtonScrollRectTest, APressSinksTheButtonWithTheClickAndATapClicksIt) {
    LogCapture log;
    // A resting scale other than 1 shows that the press shrinks the button relative to its own
    // size: 2 * 0.98 = 1.96, not 0.98.
    pressable->localScale = {2, 2, 1};
    input.InjectMouseDown(kOnTheButton);
    h.StepFrames(1);
    EXPECT_TRUE(log.Contains("OnPointerDown"));
    EXPECT_TRUE(log.Contains("OnSelect"));
    EXPECT_FALSE(log.Contains("OnPointerDown.")) << "the list under it is not a smooth one";
    EXPECT_EQ(std::count(audio->playedSounds.begin(), audio->playedSounds.end(),
                         AudioManager::SoundEvent::ButtonClick),
              1);
    h.Advance(0.25);
    EXPECT_FLOAT_EQ(pressable->localPosition.y, -10);
    EXPECT_FLOAT_EQ(pressable->localScale.x, 2 * 0.98f);
    EXPECT_FALSE(log.Contains("OnPointerUp"));

    input.InjectMouseUp(kOnTheButton);
    h.StepFrames(1);
    EXPECT_TRUE(log.Contains("OnPointerUp"));
    EXPECT_TRUE(log.Contains("OnPointerClick"));
    h.Advance(0.25);
    EXPECT_FLOAT_EQ(pressable->localPosition.y, 0) << "back where it rested";
    EXPECT_FLOAT_EQ(pressable->localScale.x, 2);
}

TEST_F(ButtonScrollRectTest, ADragFromTheButtonScrollsTheListAndDoesNotClick) {
    LogCapture log;
    input.InjectMouseDown(kOnTheButton);
    h.StepFrames(1);
    for (int step = 1; step <= 10; ++step) {
        // The pointer goes from y = 640 to 540 in ten steps. Screen y grows downwards, so this is
        // a drag upwards and the content's y rises by the same 100, well inside the list's limits
        // of -1000 and 1000.
        input.InjectMouseMove({kOnTheButton.x, kOnTheButton.y - static_cast<float>(step) * 10});
        h.StepFrames(1);
    }
    EXPECT_TRUE(list->isDragging());
    EXPECT_NEAR(list->content->localPosition.y, 100, 0.01f) << "the list follows the finger";
    h.StepFrames(5);
    input.InjectMouseUp({kOnTheButton.x, kOnTheButton.y - 100});
    h.StepFrames(1);
    EXPECT_TRUE(log.Contains("OnPointerUp"));
    EXPECT_FALSE(log.Contains("OnPointerClick"));
}

TEST_F(ButtonScrollRectTest, PressingTwiceBeforeItSpringsBackSinksFurtherAndReturnsToTheFirstRest) {
    input.InjectMouseDown(kOnTheButton);
    h.StepFrames(1);
    h.Advance(0.25);
    input.InjectMouseUp(kOnTheButton);
    // Just two frames, so the button is caught on its way up and not yet at rest.
    h.StepFrames(2);
    const float risingFrom = pressable->localPosition.y;
    ASSERT_LT(risingFrom, 0);
    input.InjectMouseDown(kOnTheButton);
    h.StepFrames(1);
    h.Advance(0.25);
    // The second press sinks 10 from wherever the button is: caught at -8, it would go to about
    // -18.
    EXPECT_NEAR(pressable->localPosition.y, risingFrom - 10, 0.5f);
    input.InjectMouseUp(kOnTheButton);
    h.StepFrames(1);
    h.Advance(0.25);
    // The rest position must be the one from before the first press. Taking it anew on the second
    // press would leave the button a little lower after each quick double press.
    EXPECT_FLOAT_EQ(pressable->localPosition.y, 0);
}

}  // namespace
