/*
 * Plays mouse input into scroll views and checks where their content ends up, for the plain view
 * and for two variants that glide after a wheel turn. Input is only queued by the Inject calls, so
 * a test steps at least one frame before it reads a result. MakeView gives the views the same size
 * and a range of 10 units, which makes a unit of travel a tenth of the normalized position. Screen
 * y grows downwards while world y grows upwards, so a finger moving down the screen lowers the
 * content's y.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/InertiaScrollRect.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/ScrollView.h"
#include "platform/SmoothScrollRect.h"
#include "platform/Tween.h"
#include "support/Harness.h"

using namespace platform;
using testing_support::Harness;
using testing_support::LogCapture;
using Movement = ScrollView::MovementType;

namespace {

// The default camera shows 100 pixels per unit with the world's origin at the screen's centre
// (360, 640 of the 720 x 1280 frame).
constexpr Vector2 kOverTheView{360, 640};
// In world units this is 3.4 to the left of the centre and 6.2 above it, outside a view that
// reaches 2 to the side and 3 up.
constexpr Vector2 kBesideTheView{20, 20};
constexpr float kPixelsPerUnit = 100;

// A view of 4 x 6 units at the origin over a list whose content runs from y 0 (its top shown)
// to y 10 (its bottom shown), or from x 0 to x -10 along a strip.
template <typename View = ScrollView>
View* MakeView(bool horizontal, bool vertical) {
    // The scene root owns the view, so the returned pointer is good only while the scene holds it.
    auto* view = SceneManager::Get().sceneRoot().CreateChild<View>();
    view->hitSize = {4, 6};
    view->horizontal = horizontal;
    view->vertical = vertical;
    view->minX = -10;
    view->maxX = 0;
    view->minY = 0;
    view->maxY = 10;
    // With a sensitivity of 1 a notch is worth one unit in the plain view, so expected positions
    // can be worked out by adding notches.
    view->scrollSensitivity = 1;
    view->content = view->template CreateChild<SceneObject>("content");
    return view;
}

// The pointer is placed before the wheel turns because its position picks the view that gets the
// turn. One frame then handles both.
void Wheel(Harness& harness, Vector2 pointer, Vector2 notches) {
    Input::Get().InjectMouseMove(pointer);
    Input::Get().InjectMouseWheel(notches);
    harness.StepFrames(1);
}

// The defaults describe an enabled, clamped vertical list with the pointer over it, so a case
// names just what differs. Designated initializers must follow the order of these fields.
struct WheelCase {
    std::string name;
    bool horizontal = false;
    bool vertical = true;
    Movement movement = Movement::Clamped;
    Vector2 start;
    Vector2 notches;
    Vector2 pointer = kOverTheView;
    bool enabled = true;
    Vector2 expected;
};

class ScrollViewWheel : public ::testing::TestWithParam<WheelCase> {
protected:
    Harness harness;
};

TEST_P(ScrollViewWheel, MovesTheContentByTheNotchesTimesTheSensitivity) {
    const WheelCase& c = GetParam();
    ScrollView* view = MakeView(c.horizontal, c.vertical);
    view->movementType = c.movement;
    view->enabled = c.enabled;
    view->content->localPosition = {c.start.x, c.start.y, 0};
    int changes = 0;
    // Counts notifications so that the test can tie them to movement: a turn that leaves the
    // content in place, such as one beside the view, must not report a change.
    view->onValueChanged = [&] { ++changes; };
    Wheel(harness, c.pointer, c.notches);
    EXPECT_FLOAT_EQ(view->content->localPosition.x, c.expected.x);
    EXPECT_FLOAT_EQ(view->content->localPosition.y, c.expected.y);
    EXPECT_EQ(changes > 0, c.expected.x != c.start.x || c.expected.y != c.start.y);
    // Further frames without input must not apply the same turn again or start a glide.
    harness.StepFrames(3);
    EXPECT_FLOAT_EQ(view->content->localPosition.y, c.expected.y) << "one turn, one move";
}

// Vertically the content's y drops by the notches: 5 - 1 = 4 and 5 + 2 = 7. A sideways tilt counts
// the other way and wins when larger, so {3, 1} gives 5 + 3 = 8. From 1, three notches lead to -2,
// which a clamped list cuts to 0 and an unrestricted one keeps.
INSTANTIATE_TEST_SUITE_P(ScrollView, ScrollViewWheel,
                         ::testing::Values(WheelCase{.name = "AwayFromThePlayerShowsWhatIsAbove",
                                                     .start = {0, 5},
                                                     .notches = {0, 1},
                                                     .expected = {0, 4}},
                                           WheelCase{.name = "TowardsThePlayerShowsWhatIsBelow",
                                                     .start = {0, 5},
                                                     .notches = {0, -2},
                                                     .expected = {0, 7}},
                                           WheelCase{
                                               .name = "ALargerSidewaysTiltScrollsAVerticalList",
                                               .start = {0, 5},
                                               .notches = {3, 1},
                                               .expected = {0, 8}},
                                           WheelCase{.name = "AStripTakesTheWheelSideways",
                                                     .horizontal = true,
                                                     .vertical = false,
                                                     .start = {-5, 0},
                                                     .notches = {0, 1},
                                                     .expected = {-6, 0}},
                                           WheelCase{.name = "AClampedListStopsAtItsTop",
                                                     .start = {0, 1},
                                                     .notches = {0, 3},
                                                     .expected = {0, 0}},
                                           WheelCase{.name = "AnUnrestrictedListGoesPastIt",
                                                     .movement = Movement::Unrestricted,
                                                     .start = {0, 1},
                                                     .notches = {0, 3},
                                                     .expected = {0, -2}},
                                           WheelCase{.name = "BesideTheViewNothingMoves",
                                                     .start = {0, 5},
                                                     .notches = {0, 1},
                                                     .pointer = kBesideTheView,
                                                     .expected = {0, 5}},
                                           WheelCase{.name = "ADisabledViewIgnoresIt",
                                                     .start = {0, 5},
                                                     .notches = {0, 1},
                                                     .enabled = false,
                                                     .expected = {0, 5}}),
                         [](const auto& testCase) { return testCase.param.name; });

class ScrollViewTest : public ::testing::Test {
protected:
    Harness harness;
    Input& input = Input::Get();
};

TEST_F(ScrollViewTest, TheNormalizedPositionRunsFromTheBottomAndTheLeftEnd) {
    ScrollView* view = MakeView(true, true);
    view->content->localPosition = {0, 10, 0};
    EXPECT_EQ(view->normalizedPosition(), (Vector2{0, 0}));
    // Both axes are measured from the upper limit: x gives (0 + 2.5) / 10 = 0.25 and y gives (10 -
    // 2.5) / 10 = 0.75. A vertical value of 1 is therefore the top, where y is smallest.
    view->content->localPosition = {-2.5f, 2.5f, 0};
    EXPECT_FLOAT_EQ(view->horizontalNormalizedPosition(), 0.25f);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0.75f);
    view->SetNormalizedPosition({1, 1});
    EXPECT_FLOAT_EQ(view->content->localPosition.x, -10);
    EXPECT_FLOAT_EQ(view->content->localPosition.y, 0);
    // The setter accepts values outside 0 to 1 and carries on along the same line: 10 - 1.2 * 10 =
    // -2.
    view->SetVerticalNormalizedPosition(1.2f);
    EXPECT_FLOAT_EQ(view->content->localPosition.y, -2) << "past the top";

    ScrollView* list = MakeView(false, true);
    list->content->localPosition = {3, 4, 0};
    list->SetNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(list->content->localPosition.x, 3) << "the axis it does not scroll along";
    EXPECT_FLOAT_EQ(list->horizontalNormalizedPosition(), 0);
    // With equal limits the range is zero and a position within it has no meaning. The setter then
    // leaves the content alone, and the getter answers 0 instead of dividing by zero.
    list->minY = list->maxY = 4;
    list->content->localPosition.y = 7;
    list->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(list->content->localPosition.y, 7) << "nothing to scroll";
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollViewTest, TheInnermostViewUnderThePointerTakesTheWheel) {
    ScrollView* outer = MakeView(false, true);
    auto* inner = outer->content->CreateChild<ScrollView>("inner");
    inner->hitSize = {2, 2};
    // Under the pointer once the outer list has scrolled down by 5.
    inner->localPosition.y = -5;
    inner->sortingOrder = 1;
    inner->vertical = true;
    inner->horizontal = false;
    inner->minY = 0;
    inner->maxY = 10;
    inner->scrollSensitivity = 1;
    inner->content = inner->CreateChild<SceneObject>("innerContent");
    // Brings the inner view to 5 - 5 = 0 in world y, right under the pointer. Both views are hit
    // there, and only the inner one may move.
    outer->content->localPosition.y = 5;
    inner->content->localPosition.y = 5;
    Wheel(harness, kOverTheView, {0, -1});
    EXPECT_FLOAT_EQ(inner->content->localPosition.y, 6);
    EXPECT_FLOAT_EQ(outer->content->localPosition.y, 5);
    // Over the outer view's edge, beside the inner one.
    Wheel(harness, {360, 640 - 2.5f * kPixelsPerUnit}, {0, -1});
    // The pointer was 2.5 units above the centre, inside the outer view's half height of 3 but
    // beyond the inner view, so this turn reached the outer list: 5 + 1 = 6.
    EXPECT_FLOAT_EQ(outer->content->localPosition.y, 6);
}

struct PullCase {
    std::string name;
    Movement movement;
    // Where the content stands while the finger is 2 units past the top, and 1 s after.
    float minWhilePulled;
    // The two bounds form a range because the elastic stretch is only roughly known. Cases with an
    // exact result use equal bounds or bounds a thousandth apart.
    float maxWhilePulled;
    float afterRelease;
};

class ScrollViewPull : public ::testing::TestWithParam<PullCase> {
protected:
    Harness harness;
};

TEST_P(ScrollViewPull, PastTheTopTheMovementTypeDecides) {
    const PullCase& c = GetParam();
    ScrollView* view = MakeView(false, true);
    view->movementType = c.movement;
    Input& input = Input::Get();
    input.InjectMouseDown(kOverTheView);
    // The press gets a frame of its own so that the drag is measured from the centre. Without it
    // the press and the first move would arrive together.
    harness.StepFrames(1);
    // Down by 2 units, slowly, then held still so that nothing glides.
    for (int step = 1; step <= 20; ++step) {
        // Each step is 0.1 units, or 10 pixels, so twenty of them end at y 840, two units below
        // the start.
        input.InjectMouseMove(
            {kOverTheView.x, kOverTheView.y + static_cast<float>(step) * 0.1f * kPixelsPerUnit});
        harness.StepFrames(1);
    }
    EXPECT_GE(view->content->localPosition.y, c.minWhilePulled);
    EXPECT_LE(view->content->localPosition.y, c.maxWhilePulled);
    harness.StepFrames(5);
    // Released at the very point where the finger rested for five frames, so the release adds no
    // movement and no speed. What follows within the second is the spring alone.
    input.InjectMouseUp({kOverTheView.x, kOverTheView.y + 2 * kPixelsPerUnit});
    harness.StepFrames(1);
    harness.Advance(1);
    EXPECT_NEAR(view->content->localPosition.y, c.afterRelease, 1e-3f);
    EXPECT_FALSE(view->isDragging());
}

// The finger asks for y -2 in all three cases. The elastic list gives way by only part of that and
// returns to 0, the clamped one does not leave 0, and the unrestricted one stays at -2 after the
// release.
INSTANTIATE_TEST_SUITE_P(
    ScrollView, ScrollViewPull,
    ::testing::Values(
        // An elastic list follows the finger less and less and springs back when let go.
        PullCase{"ElasticStretchesAndSpringsBack", Movement::Elastic, -1.5f, -0.5f, 0},
        PullCase{"ClampedStaysAtTheTop", Movement::Clamped, 0, 0, 0},
        PullCase{"UnrestrictedFollowsTheFinger", Movement::Unrestricted, -2.001f, -1.999f, -2}),
    [](const auto& testCase) { return testCase.param.name; });

TEST_F(ScrollViewTest, AFlungListGlidesOnSlowingDownAndAPressStopsIt) {
    ScrollView* view = MakeView(false, true);
    view->content->localPosition.y = 2;
    // Limits far away on both sides keep the glide from being cut short, so any slowing seen comes
    // from the glide itself.
    view->minY = -100;
    view->maxY = 100;
    input.InjectMouseDown(kOverTheView);
    harness.StepFrames(1);
    // Half a unit in a single frame, with the release right after it, leaves the list with speed.
    // The pull test avoids this by moving slowly and then holding still.
    input.InjectMouseMove({kOverTheView.x, kOverTheView.y - 0.5f * kPixelsPerUnit});
    harness.StepFrames(1);
    input.InjectMouseUp({kOverTheView.x, kOverTheView.y - 0.5f * kPixelsPerUnit});
    harness.StepFrames(1);
    const float released = view->content->localPosition.y;
    harness.StepFrames(1);
    const float firstStep = view->content->localPosition.y - released;
    harness.StepFrames(10);
    const float before = view->content->localPosition.y;
    harness.StepFrames(1);
    const float laterStep = view->content->localPosition.y - before;
    EXPECT_GT(firstStep, 0) << "it goes on up";
    EXPECT_GT(laterStep, 0);
    EXPECT_LT(laterStep, firstStep) << "and slows down";

    input.InjectMouseDown(kOverTheView);
    // The position is taken after the press has been handled, so the ten frames that follow show
    // whether any of the glide survived it.
    harness.StepFrames(2);
    const float held = view->content->localPosition.y;
    harness.StepFrames(10);
    EXPECT_FLOAT_EQ(view->content->localPosition.y, held);
    input.InjectMouseUp(kOverTheView);
    harness.StepFrames(1);
}

// The smooth list: one notch moves 1 unit of its 10, a tenth of its normalized position.
class SmoothScrollRectTest : public ScrollViewTest {
protected:
    SmoothScrollRect* MakeList(float startY) {
        auto* list = MakeView<SmoothScrollRect>(false, true);
        // Elastic is set on purpose: the glide switches the list to Clamped for its duration, and
        // a different starting value makes both the switch and the return visible.
        list->movementType = Movement::Elastic;
        list->content->localPosition.y = startY;
        return list;
    }
};

TEST_F(SmoothScrollRectTest, ANotchGlidesToWhereTheViewWouldJumpInItsTime) {
    SmoothScrollRect* list = MakeList(5);
    Wheel(harness, kOverTheView, {0, -1});
    EXPECT_EQ(list->movementType, Movement::Clamped);
    EXPECT_NEAR(list->content->localPosition.y, 5, 0.05f) << "it sets off from where it stood";
    // The wide bounds only require the content to be clearly under way, neither at its start of 5
    // nor at its goal of 6. By 0.9 seconds it must stand on the goal exactly.
    harness.Advance(0.4);
    const float midway = list->content->localPosition.y;
    EXPECT_GT(midway, 5.3f);
    EXPECT_LT(midway, 5.95f);
    harness.Advance(0.5);
    EXPECT_FLOAT_EQ(list->content->localPosition.y, 6);

    // Near the bottom the glide ends at the limit.
    Wheel(harness, kOverTheView, {0, -3});
    harness.Advance(1);
    EXPECT_FLOAT_EQ(list->content->localPosition.y, 9);
    // From 9, three more notches would lead to 12, so the goal is cut to the lower end of the list
    // at 10.
    Wheel(harness, kOverTheView, {0, -3});
    harness.Advance(1);
    EXPECT_FLOAT_EQ(list->content->localPosition.y, 10);
}

TEST_F(SmoothScrollRectTest, ASecondNotchDuringAGlideAddsToItsEndAndSetsOffFromHere) {
    SmoothScrollRect* list = MakeList(5);
    Wheel(harness, kOverTheView, {0, -1});
    harness.Advance(0.3);
    const float midway = list->content->localPosition.y;
    // The new goal is the old one plus a notch, 6 + 1 = 7, while the movement starts from the
    // current place. Adding the notch to midway instead would end short of 7.
    Wheel(harness, kOverTheView, {0, -1});
    EXPECT_NEAR(list->content->localPosition.y, midway, 0.1f) << "no jump";
    harness.Advance(0.9);
    EXPECT_FLOAT_EQ(list->content->localPosition.y, 7);
}

TEST_F(SmoothScrollRectTest, APressEndsTheGlideAtItsEndAndStopsTheContentWhereItIs) {
    SmoothScrollRect* list = MakeList(5);
    Wheel(harness, kOverTheView, {0, -1});
    harness.Advance(0.2);
    const Vector3 strayMove{0, 3, 0};
    // A second tween, on the content itself and long enough to outlast the test. It is looked up
    // by the content, whereas the glide is looked up by the list, so the press has to deal with
    // the two separately.
    Tween::LocalMove(list->content, strayMove, 5);
    harness.StepFrames(2);
    LogCapture log;
    input.InjectMouseDown(kOverTheView);
    harness.StepFrames(1);
    EXPECT_TRUE(log.Contains("OnPointerDown."));
    EXPECT_EQ(list->movementType, Movement::Elastic);
    EXPECT_FALSE(Tween::IsTweening(list->content)) << "the content's tweens are killed";
    EXPECT_FALSE(Tween::IsTweening(list)) << "the glide is finished";
    // Read after the press frame; ten frames without change show that neither tween is still
    // writing the position.
    const float pressed = list->content->localPosition.y;
    harness.StepFrames(10);
    EXPECT_FLOAT_EQ(list->content->localPosition.y, pressed);
    input.InjectMouseUp(kOverTheView);
    harness.StepFrames(1);
    EXPECT_TRUE(log.Contains("End Drag."));
}

TEST_F(SmoothScrollRectTest, WithoutSmoothScrollingTheWheelJumps) {
    SmoothScrollRect* list = MakeList(5);
    // Takes the path of the plain view: the full notch lands in one frame, and the movement type
    // is not touched because no glide begins.
    list->SmoothScrolling = false;
    Wheel(harness, kOverTheView, {0, -1});
    EXPECT_FLOAT_EQ(list->content->localPosition.y, 6);
    EXPECT_EQ(list->movementType, Movement::Elastic);
}

TEST_F(ScrollViewTest, AWheelThrowGlidesOnSlowingDownAndStopsShortOfTheEnd) {
    auto* list = MakeView<InertiaScrollRect>(false, true);
    list->scrollSensitivity = 100;
    list->SetVerticalNormalizedPosition(0.5f);
    Wheel(harness, kOverTheView, {0, 1});
    // A notch moves a tenth at once and leaves it gliding a tenth a frame.
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.6f, 1e-5f);
    EXPECT_TRUE(list->isInertiaActive);
    // The speed is in normalized positions per second: a tenth per frame at 60 frames a second is
    // 6. The next frame then goes from 0.6 to 0.7.
    EXPECT_NEAR(list->scrollVelocity, 0.1f * 60, 1e-3f);
    harness.StepFrames(1);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.7f, 1e-5f);
    float last = list->verticalNormalizedPosition();
    float lastStep = 0.1f;
    // Runs until the throw switches itself off. While it is active each step must be smaller than
    // the one before, starting from the 0.1 just seen; in the frame that ends it the position must
    // not change.
    while (list->isInertiaActive) {
        harness.StepFrames(1);
        const float now = list->verticalNormalizedPosition();
        if (list->isInertiaActive) {
            EXPECT_LT(now - last, lastStep) << "slowing down";
            lastStep = now - last;
        } else {
            EXPECT_FLOAT_EQ(now, last) << "the step that would reach the top is not taken";
        }
        last = now;
    }
    // The refused last step leaves the list just under 1, not on it, and the speed is reset to 0.
    EXPECT_LT(last, 1);
    EXPECT_GT(last, 0.9f);
    EXPECT_FLOAT_EQ(list->scrollVelocity, 0);
}

TEST_F(ScrollViewTest, APressStopsTheWheelThrowAndOnlyThat) {
    auto* list = MakeView<InertiaScrollRect>(false, true);
    list->scrollSensitivity = 20;
    // Starting low leaves room above, so it is the press that is tested and not the stop near the
    // end of the range.
    list->SetVerticalNormalizedPosition(0.2f);
    Wheel(harness, kOverTheView, {0, 1});
    harness.StepFrames(2);
    input.InjectMouseDown(kOverTheView);
    harness.StepFrames(1);
    EXPECT_FALSE(list->isInertiaActive);
    EXPECT_FLOAT_EQ(list->scrollVelocity, 0);
    const float pressed = list->verticalNormalizedPosition();
    harness.StepFrames(5);
    EXPECT_FLOAT_EQ(list->verticalNormalizedPosition(), pressed);
    input.InjectMouseUp(kOverTheView);
    harness.StepFrames(1);

    // A throw started by hand after the press must still work. A negative speed runs towards the
    // bottom, and one frame moves it by 0.6 / 60 = 0.01.
    list->StartInertia(-0.6f);
    harness.StepFrames(1);
    EXPECT_NEAR(list->verticalNormalizedPosition(), pressed - 0.01f, 1e-5f);
}

}  // namespace
