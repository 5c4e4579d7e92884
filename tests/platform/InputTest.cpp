/*
 * Checks how injected mouse, key, wheel and quit events become the state that game code reads, and
 * how a point is matched to scene objects. Injected events wait in Input until a frame begins, so
 * the tests inject, step a frame through the Harness and then read; what lasts for one frame, such
 * as a press or a wheel turn, is gone after the next step. Input is one shared object reached
 * through Get(), and the tests, ReadFinger and the scene objects all see the same state. The
 * raycast tests at the end inject nothing: they build a small tree under the scene root and
 * compare the names of the objects hit, topmost first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "support/Harness.h"

using namespace platform;
using testing_support::Harness;
using Key = Input::Key;

namespace {

// The state of the finger in one frame.
struct Finger {
    // The defaults describe an untouched screen, so Finger{} stands for "nothing happens" in the
    // tests. The defaulted comparison checks all four values at once.
    bool down = false;
    bool held = false;
    bool up = false;
    int touches = 0;
    bool operator==(const Finger&) const = default;
};

// Reads mouse button 0 together with the touch count. The values are listed in the order of
// Finger's fields, three of them bool, so swapping two would still compile.
Finger ReadFinger() {
    const Input& input = Input::Get();
    return {input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0),
            input.touchCount()};
}

class InputTest : public ::testing::Test {
protected:
    // The harness is declared first and so is built before the reference to Input is taken. Each
    // test gets a new fixture.
    Harness harness;
    Input& input = Input::Get();
};

}  // namespace

TEST_F(InputTest, PressHoldAndReleaseEachTakeEffectAtTheNextFrame) {
    input.InjectMouseDown({100, 200});
    EXPECT_EQ(ReadFinger(), Finger{}) << "nothing before the next frame";
    harness.StepFrames(1);
    EXPECT_EQ(ReadFinger(), (Finger{true, true, false, 1}));
    EXPECT_EQ(input.mousePosition(), (Vector2{100, 200}));
    harness.StepFrames(1);
    EXPECT_EQ(ReadFinger(), (Finger{false, true, false, 1}));

    // The move and the release fall into the same frame, and the position read afterwards is that
    // of the release, the later event. The touch still counts as 1 in the release frame and drops
    // to 0 one frame later.
    input.InjectMouseMove({110, 220});
    input.InjectMouseUp({120, 240});
    harness.StepFrames(1);
    EXPECT_EQ(ReadFinger(), (Finger{false, false, true, 1}));
    EXPECT_EQ(input.mousePosition(), (Vector2{120, 240}));
    harness.StepFrames(1);
    EXPECT_EQ(ReadFinger(), (Finger{false, false, false, 0}));
}

// Three events injected together spread over three frames, because a release has to wait when its
// press took effect in the same frame, and whatever is queued behind it waits too. That is why the
// position is still {10, 10} on the first frame, although the release at {12, 10} was already
// queued. Without the delay, code that polls once a frame could miss a quick tap.
TEST_F(InputTest, TapWithinOneFrameIsSeenAsAPressThenAReleaseOnTheNextFrame) {
    input.InjectMouseDown({10, 10});
    input.InjectMouseUp({12, 10});
    input.InjectMouseDown({30, 30});
    harness.StepFrames(1);
    EXPECT_EQ(ReadFinger(), (Finger{true, true, false, 1}));
    EXPECT_EQ(input.mousePosition(), (Vector2{10, 10}));
    harness.StepFrames(1);
    EXPECT_EQ(ReadFinger(), (Finger{false, false, true, 1}));
    harness.StepFrames(1);
    EXPECT_EQ(ReadFinger(), (Finger{true, true, false, 1}));
    EXPECT_EQ(input.mousePosition(), (Vector2{30, 30}));
}

TEST_F(InputTest, ReleaseWithoutPressAndPressWhileHeldChangeNothing) {
    input.InjectMouseUp({5, 5});
    harness.StepFrames(1);
    EXPECT_EQ(ReadFinger(), Finger{});
    input.InjectMouseDown({5, 5});
    harness.StepFrames(1);
    // The button is already down, so this adds no second press: the next frame shows it held, with
    // down false.
    input.InjectMouseDown({6, 6});
    harness.StepFrames(1);
    EXPECT_EQ(ReadFinger(), (Finger{false, true, false, 1}));
}

TEST_F(InputTest, OtherButtonsAreNotTheFinger) {
    input.InjectMouseDown({5, 5}, 1);
    harness.StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_TRUE(input.GetMouseButton(1));
    EXPECT_EQ(ReadFinger(), Finger{});
    // Button numbers outside the known range, negative ones included, read as not pressed.
    EXPECT_FALSE(input.GetMouseButton(7));
    EXPECT_FALSE(input.GetMouseButton(-1));
}

// Two frames pass before the press, so it takes effect in frame 3. Update runs in three frames
// after the injection, and the single entry shows both that the press is seen without delay and
// that it isn't seen again.
TEST_F(InputTest, UpdateSeesThePressInTheFrameItTakesEffect) {
    struct Watcher : SceneObject {
        std::vector<std::int64_t> pressedOnFrames;
        void Update() override {
            if (Input::Get().GetMouseButtonDown(0)) {
                pressedOnFrames.push_back(Time::frameCount());
            }
        }
    };
    auto* watcher = SceneManager::Get().sceneRoot().CreateChild<Watcher>();
    harness.StepFrames(2);
    input.InjectMouseDown({0, 0});
    harness.StepFrames(3);
    EXPECT_EQ(watcher->pressedOnFrames, (std::vector<std::int64_t>{3}));
}

TEST_F(InputTest, MouseInTheWorldGoesThroughTheAppCamera) {
    // The default camera: 100 pixels a unit, the origin in the middle of 720x1280.
    input.InjectMouseMove({460, 440});
    // 460 is 100 pixels right of the centre at 360, which gives x = 1. 440 is 200 pixels above the
    // centre at 640, which gives y = 2, since pixel rows count downwards and world y upwards.
    harness.StepFrames(1);
    EXPECT_EQ(input.mouseWorldPosition(), (Vector3{1, 2, 0}));
    // No frame is stepped after the camera moves, so the world position must be worked out when it
    // is read: {1, 2} shifted by {-1, 1} gives {0, 3}.
    harness.app().camera().position = {-1, 1, 0};
    EXPECT_EQ(input.mouseWorldPosition(), (Vector3{0, 3, 0}));
}

TEST_F(InputTest, WheelTurnsAddUpWithinAFrameAndAreGoneTheNext) {
    input.InjectMouseWheel({0, 1});
    input.InjectMouseWheel({0.5f, 2});
    EXPECT_FALSE(input.IsIdle()) << "a turn waits for the next frame";
    EXPECT_EQ(input.mouseScrollDelta(), (Vector2{0, 0}));
    harness.StepFrames(1);
    // The two turns are summed per axis: 0 + 0.5 and 1 + 2.
    EXPECT_EQ(input.mouseScrollDelta(), (Vector2{0.5f, 3}));
    EXPECT_FALSE(input.IsIdle()) << "the frame of the turn is not idle";
    harness.StepFrames(1);
    EXPECT_EQ(input.mouseScrollDelta(), (Vector2{0, 0}));
    EXPECT_TRUE(input.IsIdle());
}

TEST_F(InputTest, KeyIsDownOnlyOnTheFrameOfItsPress) {
    input.InjectKeyDown(Key::Space);
    harness.StepFrames(1);
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyDown(Key::Return));
    harness.StepFrames(1);
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    input.InjectKeyDown(Key::Space);  // a repeat while held
    harness.StepFrames(1);
    EXPECT_FALSE(input.GetKeyDown(Key::Space));

    input.InjectKeyUp(Key::Space);
    harness.StepFrames(1);
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    harness.StepFrames(1);
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
}

// Press and release are queued together, yet the press shows on one frame and the release on the
// next, as with a quick tap of the mouse. An ordinary key such as A doesn't count as back.
TEST_F(InputTest, BackKeyIsEscapeOnTheFrameOfItsPress) {
    input.InjectKeyDown(Key::A);
    harness.StepFrames(1);
    EXPECT_FALSE(input.IsBackKeyDown());
    input.InjectKeyDown(Key::Escape);
    input.InjectKeyUp(Key::Escape);
    harness.StepFrames(1);
    EXPECT_TRUE(input.IsBackKeyDown());
    harness.StepFrames(1);
    EXPECT_FALSE(input.IsBackKeyDown());
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
}

TEST_F(InputTest, QuitIsRequestedAtTheNextFrameAndResetForgetsEverything) {
    input.InjectMouseDown({1, 1});
    input.InjectKeyDown(Key::Left);
    input.InjectQuit();
    EXPECT_FALSE(input.quitRequested());
    // Calls BeginFrame directly to see its result, which is false once a quit has been taken from
    // the queue and true again after the reset.
    EXPECT_TRUE(input.BeginFrame(false) == false);
    EXPECT_TRUE(input.quitRequested());

    // This press is still waiting when Reset is called, while Left and the finger are already
    // held. The checks below cover both: Reset drops queued events as well as the state already
    // applied.
    input.InjectKeyDown(Key::Right);
    input.Reset();
    EXPECT_TRUE(input.BeginFrame(false));
    EXPECT_FALSE(input.quitRequested());
    EXPECT_FALSE(input.GetKey(Key::Left));
    EXPECT_FALSE(input.GetKey(Key::Right));
    EXPECT_EQ(ReadFinger(), Finger{});
}

TEST_F(InputTest, IdleOnlyOnceEveryPressIsReleasedAndItsReleaseFrameIsOver) {
    // Frame by frame: a button and a key pressed on different frames, released together.
    EXPECT_TRUE(input.IsIdle());
    input.InjectMouseDown({1, 1});
    EXPECT_FALSE(input.IsIdle()) << "an event waits for the next frame";
    harness.StepFrames(1);
    input.InjectKeyDown(Key::Left);
    harness.StepFrames(2);
    EXPECT_FALSE(input.IsIdle()) << "held";
    input.InjectMouseUp({1, 1});
    input.InjectKeyUp(Key::Left);
    harness.StepFrames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(input.GetKeyUp(Key::Left));
    EXPECT_FALSE(input.IsIdle()) << "the frame of the releases";
    harness.StepFrames(1);
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetKeyUp(Key::Left));
    EXPECT_TRUE(input.IsIdle());

    // A press and a release that change nothing leave it idle; a reset forgets what was held.
    input.InjectMouseUp({1, 1});
    harness.StepFrames(1);
    EXPECT_TRUE(input.IsIdle());
    input.InjectKeyDown(Key::Right);
    harness.StepFrames(2);
    EXPECT_FALSE(input.IsIdle());
    input.Reset();
    EXPECT_TRUE(input.IsIdle());
    // If the reset had left Right marked as held, this would count as a repeat and GetKeyDown
    // would stay false.
    input.InjectKeyDown(Key::Right);
    harness.StepFrames(1);
    EXPECT_TRUE(input.GetKeyDown(Key::Right)) << "pressed again after the reset";
}

TEST_F(InputTest, ThePointerIsUnknownUntilAMouseEventAndAfterAReset) {
    EXPECT_FALSE(input.pointerKnown());
    input.InjectKeyDown(Key::Left);
    input.InjectMouseWheel({0, 1});
    harness.StepFrames(1);
    EXPECT_FALSE(input.pointerKnown()) << "keys and the wheel say nothing of where it is";
    input.InjectMouseMove({3, 4});
    EXPECT_FALSE(input.pointerKnown()) << "not before the next frame";
    harness.StepFrames(1);
    EXPECT_TRUE(input.pointerKnown());
    input.Reset();
    EXPECT_FALSE(input.pointerKnown());
    // A press carries a position too, so it makes the pointer known without any move before it.
    input.InjectMouseDown({5, 5});
    harness.StepFrames(1);
    EXPECT_TRUE(input.pointerKnown());
}

namespace {

// Three overlapping raycast targets on a plain root.
class InputHitTest : public ::testing::Test {
protected:
    Harness harness;
    SceneObject& root = SceneManager::Get().sceneRoot();
    // Creates a target under the given parent, or under the root if there is none. The position is
    // relative to that parent, and the 2 by 2 hit box is centred on it, so it reaches one unit to
    // each side before scaling.
    SceneObject* Target(const std::string& name, Vector3 at, int layer, int order,
                        SceneObject* parent = nullptr) {
        auto* object = (parent ? parent : &root)->CreateChild<SceneObject>(name);
        object->localPosition = at;
        object->raycastTarget = true;
        object->hitSize = {2, 2};
        object->sortingLayer = layer;
        object->sortingOrder = order;
        return object;
    }
    static std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
        std::vector<std::string> names;
        for (const SceneObject* object : objects) {
            names.push_back(object->name);
        }
        return names;
    }
};

}  // namespace

TEST_F(InputHitTest, TopmostFirstByLayerThenOrderThenTree) {
    Target("back", {0, 0, 0}, 0, 0);
    Target("front", {0.5f, 0, 0}, 1, -5);
    Target("middle", {0, 0.5f, 0}, 0, 3);
    Target("later", {0, 0, 0}, 0, 3);
    Target("elsewhere", {5, 5, 0}, 9, 9);
    // Bigger than the others and on the highest layer, but never marked as a raycast target, so it
    // must not appear in any result.
    auto* plain = root.CreateChild<SceneObject>("notATarget");
    plain->hitSize = {10, 10};
    plain->sortingLayer = 10;

    // All four boxes near the origin contain this point. "front" wins by its layer in spite of
    // order -5, "later" comes before "middle" because it was added after it with equal layer and
    // order, and "back" has the lowest order.
    EXPECT_EQ(Names(Input::RaycastAll({0.2f, 0.2f})),
              (std::vector<std::string>{"front", "later", "middle", "back"}));
    // "front" starts at x = -0.5 and "middle" at y = -0.5, so both miss this point.
    EXPECT_EQ(Names(Input::RaycastAll({-0.8f, -0.8f})),
              (std::vector<std::string>{"later", "back"}));
    EXPECT_TRUE(Input::RaycastAll({3, -3}).empty());
}

// The objects that must be skipped have higher orders than "visible", so each would come ahead of
// it if it were let through. "underHidden" is active itself and drops out only through its parent.
// No frame passes after Destroy, so a destroyed object must be ignored at once.
TEST_F(InputHitTest, InactiveDestroyedAndHiddenParentsAreIgnored) {
    Target("visible", {0, 0, 0}, 0, 0);
    Target("off", {0, 0, 0}, 0, 1)->SetActive(false);
    auto* hiddenParent = root.CreateChild<SceneObject>("hiddenParent");
    Target("underHidden", {0, 0, 0}, 0, 2, hiddenParent);
    hiddenParent->SetActive(false);
    Destroy(Target("destroyed", {0, 0, 0}, 0, 3));

    EXPECT_EQ(Names(Input::RaycastAll({0, 0})), (std::vector<std::string>{"visible"}));

    // A list handed in from elsewhere is filtered the same way.
    std::vector<SceneObject*> everything;
    for (const auto& child : root.children()) {
        everything.push_back(child.get());
        // One level further down is needed to put "underHidden" in the list.
        for (const auto& grandchild : child->children()) {
            everything.push_back(grandchild.get());
        }
    }
    EXPECT_EQ(Names(Input::RaycastAll({0, 0}, everything)), (std::vector<std::string>{"visible"}));
}

TEST_F(InputHitTest, BoxFollowsThePositionAndScaleOfTheTransform) {
    auto* parent = root.CreateChild<SceneObject>("parent");
    // The parent's scale widens the child's box to three units each side of x = 10, so it spans 7
    // to 13: 12.9 hits and 13.1 misses. The height is unscaled and still ends at 1, between 0.9
    // and 1.1.
    parent->localScale = {3, 1, 1};
    parent->localPosition = {10, 0, 0};
    Target("wide", {0, 0, 0}, 0, 0, parent);
    EXPECT_EQ(Names(Input::RaycastAll({12.9f, 0.9f})), (std::vector<std::string>{"wide"}));
    EXPECT_TRUE(Input::RaycastAll({13.1f, 0}).empty());
    EXPECT_TRUE(Input::RaycastAll({10, 1.1f}).empty());
}
