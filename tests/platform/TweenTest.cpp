/*
 * Checks tweens by counting frames: a test starts a tween, steps the Harness a known number of
 * frames and compares the target's value or the frame on which a callback ran. At the default 60
 * frames per second, 0.1 s is 6 frames, and a tween counts from the frame after the one it was
 * made in. Handles returned by Tween can be chained, killed or awaited from a routine, while
 * TweenManager holds the running tweens and counts them by target. The tests cover easing curves,
 * timing, killing, vanished targets, routines, colour, rotation, paths and shakes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Colored.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "support/Harness.h"

using namespace platform;
using testing_support::Harness;
using testing_support::LogCapture;

namespace {

// A sprite stand-in: an object with a colour.
class Swatch : public SceneObject, public Colored {
public:
    Swatch() : SceneObject("swatch") {}
    Color color() const override { return current; }
    void SetColor(Color newColor) override { current = newColor; }

    // Public so that tests can set and read the colour directly, without going through the
    // interface the tweens use.
    Color current = Color::White();
};

class TweenTest : public ::testing::Test {
protected:
    // Built anew for every test of this fixture and runs at the default frame rate. Tests that
    // need another rate make their own Harness instead.
    Harness harness;
    SceneObject& root() { return SceneManager::Get().sceneRoot(); }
    SceneObject* Make(const std::string& name = "object") {
        return root().CreateChild<SceneObject>(name);
    }
};

// What happened on which frame.
struct Trace {
    std::vector<std::string> events;
    void Add(const std::string& what) {
        // Joins the event and the frame number, as in "moved@23", so one comparison checks both
        // the order and the timing. Events before the first step carry frame 0.
        events.push_back(what + "@" + std::to_string(Time::frameCount()));
    }
};

// For values that come out of arithmetic along the way. End values are mostly compared with ==
// instead, because a tween must land on them exactly.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

// --- Eases -------------------------------------------------------------------------------

TEST(TweenEase, EveryCurveStartsAtZeroEndsAtOneAndIsFoundByItsName) {
    // Walks the enum itself, so a newly added curve is tested without touching this loop. Only the
    // count after it needs to be updated.
    for (const auto& entry : EnumEntries<Ease>()) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(ApplyEase(entry.value, 0), 0.0f);
        EXPECT_EQ(ApplyEase(entry.value, 1), 1.0f);
        // Progress outside 0 to 1 is clamped before the curve is applied. Even curves that
        // overshoot in the middle give exactly 0 and 1 out there.
        EXPECT_EQ(ApplyEase(entry.value, -0.5f), 0.0f);
        EXPECT_EQ(ApplyEase(entry.value, 2), 1.0f);
        EXPECT_EQ(EaseByName(entry.name), entry.value);
    }
    EXPECT_EQ(EnumEntries<Ease>().size(), 31u);
}

TEST(TweenEase, UnknownNameIsLoggedAndFallsBack) {
    LogCapture log;
    // The fallback differs from the other curves used here, so getting it back shows that the
    // argument was honoured.
    EXPECT_EQ(EaseByName("OutWobble", Ease::InSine), Ease::InSine);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("OutWobble"));
}

TEST(TweenEase, ShapesAtSomePoints) {
    EXPECT_FLOAT_EQ(ApplyEase(Ease::Linear, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_NEAR(ApplyEase(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    float outBackPeak = 0;
    float inBackLow = 0;
    // The two ends are left out because the curves meet the straight line there and the strict
    // comparisons below would fail.
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100;
        SCOPED_TRACE(t);
        // In-out curves are symmetric about the middle.
        EXPECT_NEAR(ApplyEase(Ease::InOutSine, t) + ApplyEase(Ease::InOutSine, 1 - t), 1, 1e-5f);
        EXPECT_NEAR(ApplyEase(Ease::InOutQuad, t) + ApplyEase(Ease::InOutQuad, 1 - t), 1, 1e-5f);
        EXPECT_GT(ApplyEase(Ease::OutSine, t), t);
        EXPECT_LT(ApplyEase(Ease::InSine, t), t);
        // The back curves leave the range of 0 to 1, so their extremes are found by sampling and
        // compared loosely.
        outBackPeak = std::max(outBackPeak, ApplyEase(Ease::OutBack, t));
        inBackLow = std::min(inBackLow, ApplyEase(Ease::InBack, t));
    }
    // The usual back curve goes about 10 % past its end.
    EXPECT_NEAR(outBackPeak, 1.1f, 0.01f);
    EXPECT_NEAR(inBackLow, -0.1f, 0.01f);
}

// --- Timing ------------------------------------------------------------------------------

struct FrameCase {
    int framesPerSecond;
    float duration;
    // The rate times the duration: 60 x 0.3 = 18. The tween must still run on the frame before and
    // be done on this one.
    int endFrame;
};

class TweenTiming : public ::testing::TestWithParam<FrameCase> {};

TEST_P(TweenTiming, EndValueExactlyOnTheFrameTheDurationIsReached) {
    const FrameCase c = GetParam();
    // Made with the case's own frame rate, which is why this test does not use the common fixture.
    Harness harness(c.framesPerSecond);
    auto* object = SceneManager::Get().sceneRoot().CreateChild<SceneObject>();
    object->localPosition = {0.1f, 0.7f, 0};
    // Values such as -123.456 have no exact float form. The exact comparison below holds only if
    // the end is assigned as given, not summed up from steps or computed from the curve.
    const Vector3 end{0.3f, -123.456f, 7};
    std::vector<std::int64_t> completions;
    auto tween = Tween::Move(object, end, c.duration).SetEase(Ease::OutBack).OnComplete([&] {
        completions.push_back(Time::frameCount());
    });
    // Stops one frame early. A tween that ends too soon fails here, and one delayed by rounding in
    // the summed time fails after the next step.
    harness.StepFrames(c.endFrame - 1);
    EXPECT_TRUE(tween.IsRunning());
    EXPECT_NE(object->position(), end);
    harness.StepFrames(1);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_EQ(object->position(), end);
    // Extra frames show that the completion is not reported twice and that nothing writes the
    // position afterwards.
    harness.StepFrames(10);
    EXPECT_EQ(completions, (std::vector<std::int64_t>{c.endFrame}));
    EXPECT_EQ(object->position(), end);
}

INSTANTIATE_TEST_SUITE_P(TweenFrameRates, TweenTiming,
                         ::testing::Values(FrameCase{60, 0.3f, 18}, FrameCase{30, 0.3f, 9},
                                           FrameCase{60, 1.0f, 60}, FrameCase{60, 0.25f, 15},
                                           FrameCase{30, 0.8f, 24}));

TEST_F(TweenTest, LinearMoveIsHalfWayAtHalfTime) {
    auto* object = Make();
    // Linear is set explicitly so that half the time means exactly half the way.
    Tween::LocalMove(object, {60, -30, 0}, 1).SetEase(Ease::Linear);
    harness.StepFrames(30);
    ExpectNear(object->localPosition, {30, -15, 0});
}

TEST_F(TweenTest, DelayPostponesTheStartValueAndTheEnd) {
    auto* object = Make();
    std::int64_t completedOn = -1;
    // The delay takes 12 frames and the move 18, so completion is due on frame 30.
    Tween::LocalMoveX(object, 100, 0.3f).SetDelay(0.2f).SetEase(Ease::Linear).OnComplete([&] {
        completedOn = Time::frameCount();
    });
    harness.StepFrames(5);
    EXPECT_EQ(object->localPosition.x, 0);
    // Moved during the delay: the tween starts from where the object is when the delay ends.
    object->localPosition.x = 40;
    harness.StepFrames(7);  // frame 12: 0.2 s have passed
    EXPECT_EQ(object->localPosition.x, 40);
    // Frame 21 is 9 of 18 frames into the move: 40 + (100 - 40) / 2 = 70. Had the start been read
    // when the tween was made, it would be 50.
    harness.StepFrames(9);  // half of the 0.3 s
    EXPECT_NEAR(object->localPosition.x, 70, 1e-3f);
    // Frame 29, the last one on which the tween may still be running.
    harness.StepFrames(8);
    EXPECT_EQ(completedOn, -1);
    harness.StepFrames(1);
    EXPECT_EQ(completedOn, 30);
    EXPECT_EQ(object->localPosition.x, 100);
}

TEST_F(TweenTest, ZeroDurationEndsInTheNextTweenPhase) {
    auto* object = Make();
    // Even with no duration the value is not written inside this call. The tween counts as running
    // until the next frame handles it.
    auto tween = Tween::Scale(object, 2, 0);
    EXPECT_TRUE(tween.IsRunning());
    harness.StepFrames(1);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_EQ(object->localScale, (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, TweenMadeInAnOnCompleteCountsFromTheNextFrame) {
    auto* object = Make();
    std::vector<std::int64_t> completions;
    Tween::LocalMoveY(object, 10, 0.1f).OnComplete([&] {
        completions.push_back(Time::frameCount());
        // Made on frame 6 and first advanced on frame 7, so its 6 frames end on 12. If it were
        // advanced in the frame that made it, it would end on 11.
        Tween::LocalMoveY(object, 20, 0.1f).OnComplete([&] {
            completions.push_back(Time::frameCount());
        });
    });
    harness.StepFrames(20);
    EXPECT_EQ(completions, (std::vector<std::int64_t>{6, 12}));
    EXPECT_EQ(object->localPosition.y, 20);
}

TEST_F(TweenTest, TweenMadeInARoutineDuringAFrameCountsFromTheNextFrame) {
    auto* object = Make();
    Trace trace;
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine. It is
    // therefore held in a named variable that outlives the routine; a temporary would leave the
    // captures dangling at the first resume.
    auto co = [&]() -> Routine {
        // The routine starts at frame 0 and resumes once per frame, so the tweens below are made
        // during frame 5. The instant one ends on 6 and the 18-frame one on 23.
        for (int i = 0; i < 5; ++i) {
            co_await NextFrame{};
        }
        Tween::LocalMoveX(object, 1, 0).OnComplete([&] { trace.Add("instant"); });
        co_await Tween::LocalMoveY(object, 1, 0.3f);
        trace.Add("moved");
    };
    object->StartRoutine(co());
    harness.StepFrames(30);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"instant@6", "moved@23"}));
}

TEST_F(TweenTest, AxisTweensLeaveTheOtherAxisFree) {
    auto* object = Make();
    // Ends after 12 frames, while the other runs for 30. Both change the same vector, so each must
    // write its own component and leave the others as they are.
    Tween::LocalMoveX(object, 5, 0.2f);
    Tween::LocalMoveY(object, -8, 0.5f);
    harness.StepFrames(30);
    EXPECT_EQ(object->localPosition, (Vector3{5, -8, 0}));
}

TEST_F(TweenTest, WorldMoveUnderAMovedAndScaledParent) {
    auto* parent = Make("parent");
    parent->localPosition = {100, 50, 0};
    parent->localScale = {2, 2, 1};
    auto* child = parent->CreateChild<SceneObject>("child");
    // The end is a world position. The local one is found by undoing the parent's offset and
    // scale: (10 - 100) / 2 = -45 and (10 - 50) / 2 = -20.
    Tween::Move(child, {10, 10, 0}, 0.2f);
    harness.StepFrames(12);
    ExpectNear(child->position(), {10, 10, 0});
    ExpectNear(child->localPosition, {-45, -20, 0});
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStartValue) {
    auto* object = Make();
    object->localPosition.y = 30;
    Tween::LocalMoveY(object, 50, 0.2f).SetRelative().SetDelay(0.1f);
    harness.StepFrames(3);
    // Moved on frame 3, before the 6-frame delay is over. The offset is added to the value found
    // when the delay ends: 100 + 50 = 150, not 30 + 50 = 80.
    object->localPosition.y = 100;
    harness.StepFrames(30);
    EXPECT_EQ(object->localPosition.y, 150);
}

TEST_F(TweenTest, ValueTweenHandsEveryStepToItsSetterAndTheEndLast) {
    std::vector<float> values;
    Tween::Value(50, 255, 0.1f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    harness.StepFrames(10);
    // Made before the first frame: six frames of 1/60 s, the first already a sixth of the way.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_NEAR(values.front(), 50 + 205.0f / 6, 1e-3f);
    // The last call passes the end value itself, which is why it can be compared exactly. The
    // start value of 50 is never passed to the setter.
    EXPECT_EQ(values.back(), 255);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(TweenTest, Vector3ValueTweenForAPointOfALine) {
    Vector3 point{0, 0, 0};
    // Three separate steps of the setter would not be needed for a vector: each call receives the
    // whole point, and after 12 frames it is exactly the end.
    Tween::Value(Vector3{0, 0, 0}, Vector3{4, 8, 0}, 0.2f, [&](Vector3 v) { point = v; });
    harness.StepFrames(12);
    EXPECT_EQ(point, (Vector3{4, 8, 0}));
}

// --- Kill --------------------------------------------------------------------------------

TEST_F(TweenTest, KillByTargetWithoutCompletingLeavesTheValueWhereItIs) {
    auto* object = Make();
    auto* other = Make("other");
    int completed = 0;
    Tween::LocalMoveX(object, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Tween::Scale(object, 3, 1).OnComplete([&] { ++completed; });
    auto untouched = Tween::LocalMoveX(other, 100, 1);
    harness.StepFrames(30);
    EXPECT_TRUE(Tween::IsTweening(object));
    // Returns how many tweens it stopped: the move and the scale of this object, but not the one
    // on the other object.
    EXPECT_EQ(Tween::Kill(object), 2);
    EXPECT_FALSE(Tween::IsTweening(object));
    const Vector3 killedAt = object->localPosition;
    EXPECT_NEAR(killedAt.x, 50, 1e-3f);
    // Long enough for the killed tweens to have ended had they lived, and for the tween of the
    // other object to finish its 60 frames.
    harness.StepFrames(60);
    EXPECT_EQ(object->localPosition, killedAt);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(untouched.IsRunning());
    EXPECT_EQ(other->localPosition.x, 100);
}

TEST_F(TweenTest, KillByTargetWithCompletingJumpsToTheEndAndRunsOnCompleteOnce) {
    auto* object = Make();
    std::vector<std::string> trace;
    Tween::LocalMove(object, {1, 2, 3}, 1).OnComplete([&] { trace.push_back("move"); });
    // Still in its delay: completing reads its start value and jumps to its end all the same.
    Tween::LocalMoveY(object, 7, 0.5f).SetRelative().SetDelay(2).OnComplete([&] {
        trace.push_back("delayed");
    });
    harness.StepFrames(10);
    // The tweens complete in the order they were made. The move sets y to 2 first, then the
    // relative tween reads that as its start and ends at 2 + 7 = 9.
    EXPECT_EQ(Tween::Kill(object, true), 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"move", "delayed"}));
    EXPECT_EQ(object->localPosition, (Vector3{1, 9, 3}));
    harness.StepFrames(200);
    EXPECT_EQ(trace.size(), 2u);
}

// A kill of a target's tweens takes those it had when it began, in the order made: a tween an
// on-complete makes on the same target runs on, one an on-complete kills is not counted again.
TEST_F(TweenTest, KillByTargetLeavesWhatItsOnCompletesMakeAndCountsWhatTheyKillOnce) {
    auto* object = Make();
    std::vector<std::string> trace;
    // Declared before the callbacks that capture them by reference. They are assigned later, which
    // is fine because the callbacks run only once the kill below completes the tweens.
    TweenHandle second;
    TweenHandle made;
    Tween::LocalMoveX(object, 5, 1).OnComplete([&] {
        trace.push_back("first");
        second.Kill();
        made = Tween::LocalMoveY(object, 8, 1).OnComplete([&] { trace.push_back("made"); });
    });
    second = Tween::Scale(object, 2, 1).OnComplete([&] { trace.push_back("second"); });
    Tween::Rotate(object, 30, 1).OnComplete([&] { trace.push_back("third"); });
    harness.StepFrames(2);
    // Three tweens are present when the kill begins, but the first one's callback kills the second
    // without completing it. That leaves two to count, and "second" never appears in the trace.
    EXPECT_EQ(Tween::Kill(object, true), 2);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "third"}));
    EXPECT_TRUE(made.IsRunning());
    EXPECT_EQ(TweenManager::Get().CountOf(object), 1);
    // More than the 60 frames the surviving tween needs, so it ends normally and reports itself
    // last.
    harness.StepFrames(70);
    EXPECT_EQ(trace.back(), "made");
    EXPECT_EQ(object->localPosition.y, 8);
}

TEST_F(TweenTest, KillByHandleAndKillAll) {
    auto* object = Make();
    int completed = 0;
    auto first = Tween::LocalMoveX(object, 10, 1).OnComplete([&] { ++completed; });
    auto second = Tween::LocalMoveY(object, 10, 1).OnComplete([&] { ++completed; });
    auto unowned = Tween::Value(0, 1, 1, [](float) {});
    harness.StepFrames(3);
    // Completing through a handle affects that tween alone, even though the second one has the
    // same target.
    first.Kill(true);
    EXPECT_EQ(object->localPosition.x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(second.IsRunning());
    first.Kill(true);  // no longer running: nothing more happens
    EXPECT_EQ(completed, 1);
    // Counts the remaining move and the value tween without a target. Nothing is completed, so the
    // counter stays at 1.
    EXPECT_EQ(Tween::KillAll(), 2);
    EXPECT_FALSE(second.IsRunning());
    EXPECT_FALSE(unowned.IsRunning());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(TweenManager::Get().Count(), 0);
}

TEST_F(TweenTest, ValueTweenWithAnOwnerIsKilledWithTheOwnersTweens) {
    auto* owner = Make();
    float level = 0;
    auto dissolve = Tween::Value(
        0, 1, 2, [&](float v) { level = v; }, owner);
    harness.StepFrames(10);
    EXPECT_EQ(Tween::Kill(owner), 1);
    EXPECT_FALSE(dissolve.IsRunning());
    EXPECT_LT(level, 1);
}

// --- Targets that go away ----------------------------------------------------------------

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
    // Held by the test and not by the scene, so the target can be freed at a chosen moment between
    // two frames.
    auto object = std::make_unique<SceneObject>("loose");
    int completed = 0;
    auto tween = Tween::LocalMoveX(object.get(), 10, 0.5f).OnComplete([&] { ++completed; });
    harness.StepFrames(5);
    object.reset();
    // Freeing the object does not stop its tween directly. The tween finds its target gone when it
    // is next advanced, and ends without calling its completion.
    harness.StepFrames(1);
    EXPECT_FALSE(tween.IsRunning());
    harness.StepFrames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(TweenManager::Get().Count(), 0);
}

// Tweens are filed by their target's slot, which a new object may take over while the tweens
// of the old one have not yet noticed it is gone.
TEST_F(TweenTest, AnObjectInTheSlotOfADestroyedTargetHasOnlyItsOwnTweens) {
    // Uses the scene root before the slot is freed, so that anything set up on first use cannot
    // take the slot meant for the successor.
    Make("the scene exists");
    auto gone = std::make_unique<SceneObject>("gone");
    auto oldTween = Tween::LocalMoveX(gone.get(), 10, 0.5f);
    // Read while the object still exists. After the reset below there is nothing left to ask.
    const auto slot = gone->slot();
    gone.reset();
    auto* successor = Make();
    // The rest of the test proves something only if the slot really was reused, so it stops here
    // otherwise.
    ASSERT_EQ(successor->slot(), slot);
    EXPECT_FALSE(Tween::IsTweening(successor));
    auto newTween = Tween::LocalMoveY(successor, 5, 0.5f);
    // The old tween is still filed under the same slot at this point, because no frame has passed.
    // Counting and killing must compare the target itself and not just the slot.
    EXPECT_EQ(TweenManager::Get().CountOf(successor), 1);
    EXPECT_EQ(Tween::Kill(successor), 1);
    EXPECT_FALSE(newTween.IsRunning());
    // The old tween is dropped when this frame advances it. The successor's x stays 0, so it was
    // not moved in the old target's place.
    harness.StepFrames(1);
    EXPECT_FALSE(oldTween.IsRunning());
    EXPECT_EQ(TweenManager::Get().Count(), 0);
    EXPECT_EQ(successor->localPosition.x, 0);
}

TEST_F(TweenTest, TargetMarkedForDestructionOrDespawnedIsNotTouchedAgain) {
    auto* destroyed = Make("destroyed");
    auto* despawned = Make("despawned");
    int completed = 0;
    auto a = Tween::LocalMoveX(destroyed, 10, 0.5f).OnComplete([&] { ++completed; });
    auto b = Tween::LocalMoveX(despawned, 10, 0.5f).OnComplete([&] { ++completed; });
    harness.StepFrames(5);
    Destroy(destroyed);
    despawned->Invalidate();  // what a pool does when it takes an object back
    // Taken before the next frame, so even a single further write to the despawned object would be
    // noticed.
    const float despawnedAt = despawned->localPosition.x;
    harness.StepFrames(1);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    harness.StepFrames(60);
    // The despawned object still exists and can be read. The destroyed one is not looked at again,
    // since its pointer is no longer valid by now.
    EXPECT_EQ(despawned->localPosition.x, despawnedAt);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, DeactivatedTargetKeepsTweening) {
    auto* object = Make();
    // Tweens are advanced apart from their target's own updates, so switching the object off does
    // not pause them.
    object->SetActive(false);
    Tween::Scale(object, 0.5f, 0.2f);
    harness.StepFrames(12);
    EXPECT_EQ(object->localScale, (Vector3{0.5f, 0.5f, 0.5f}));
}

TEST_F(TweenTest, NullTargetIsAnErrorAndGivesAHandleThatIsNotRunning) {
    LogCapture log;
    auto tween = Tween::Move(nullptr, {1, 1, 0}, 1);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    tween.SetEase(Ease::OutBack).SetDelay(1).Kill(true);  // harmless on an empty handle
}

// --- Awaiting from a routine -------------------------------------------------------------

TEST_F(TweenTest, RoutineAwaitingATweenResumesInItsCompletionFrameAfterItsOnComplete) {
    auto* card = Make("card");
    Trace trace;
    Vector3 seen;
    auto co = [&]() -> Routine {
        trace.Add("start");
        // The handle is a temporary, but the tween itself keeps running while the routine waits.
        // On frame 18 the callback runs first, then the routine resumes.
        co_await Tween::Move(card, {50, 0, 0}, 0.3f).OnComplete([&] { trace.Add("complete"); });
        // Read right after resuming, to show that the end value is already in place when the
        // routine goes on.
        seen = card->position();
        trace.Add("resumed");
        // The explicit form of the same wait. Made on frame 18, the tween counts from 19 and ends
        // after 6 frames, on 24.
        co_await Tween::Scale(card, 2, 0.1f).WaitForCompletion();
        trace.Add("scaled");
    };
    card->StartRoutine(co());
    harness.StepFrames(40);
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"start@0", "complete@18", "resumed@18", "scaled@24"}));
    EXPECT_EQ(seen, (Vector3{50, 0, 0}));
}

TEST_F(TweenTest, RoutineAwaitingATweenResumesWithinTheKillThatStopsIt) {
    auto* card = Make("card");
    Trace trace;
    auto tween = Tween::LocalMoveX(card, 10, 1);
    auto co = [&]() -> Routine {
        co_await tween;
        trace.Add("resumed");
    };
    card->StartRoutine(co());
    harness.StepFrames(5);
    trace.Add("killing");
    // The waiting routine runs on inside this call, before it returns. Code that kills a tween
    // must therefore expect the routine's next steps to have happened by the following line.
    tween.Kill();
    trace.Add("killed");
    EXPECT_EQ(trace.events, (std::vector<std::string>{"killing@5", "resumed@5", "killed@5"}));
}

TEST_F(TweenTest, AwaitingATweenThatIsNotRunningGoesOnAtOnce) {
    auto* card = Make("card");
    Trace trace;
    // A tween with no duration is over after one frame, which gives a handle that was once
    // running. The default handle awaited below never was.
    auto done = Tween::Scale(card, 1, 0);
    harness.StepFrames(1);
    auto co = [&]() -> Routine {
        co_await done;
        co_await TweenHandle{};
        trace.Add("on");
    };
    // Neither wait suspends, so the routine runs to its end within this call and its event carries
    // frame 1 without another step.
    card->StartRoutine(co());
    EXPECT_EQ(trace.events, (std::vector<std::string>{"on@1"}));
}

TEST_F(TweenTest, RoutineAwaitingATweenOfADestroyedTargetGoesOnInTheNextTweenPhase) {
    // The routine runs on a separate object, so destroying the tween's target does not touch the
    // object the routine belongs to.
    auto* holder = Make("holder");
    auto* card = Make("card");
    Trace trace;
    auto co = [&]() -> Routine {
        co_await Tween::LocalMoveX(card, 10, 1);
        trace.Add("resumed");
    };
    holder->StartRoutine(co());
    harness.StepFrames(3);
    // Unlike a kill, this does not resume the routine on the spot. The tween is found to be
    // without a target on the next frame, hence frame 4.
    DestroyImmediate(card);
    harness.StepFrames(1);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"resumed@4"}));
}

TEST_F(TweenTest, StoppingTheAwaitingRoutineLeavesTheTweenRunning) {
    auto* holder = Make("holder");
    auto* card = Make("card");
    bool resumed = false;
    auto tween = Tween::LocalMoveX(card, 10, 0.5f);
    auto co = [&]() -> Routine {
        co_await tween;
        resumed = true;
    };
    holder->StartRoutine(co());
    harness.StepFrames(3);
    // Removes the waiting routine while its tween is still running. When the tween ends later, it
    // must not try to resume a routine that is gone.
    holder->StopAllRoutines();
    harness.StepFrames(40);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(tween.IsRunning());
    EXPECT_EQ(card->localPosition.x, 10);
}

// --- Colour ------------------------------------------------------------------------------

TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
    auto* swatch = root().CreateChild<Swatch>();
    swatch->current = {1, 0, 0, 1};
    // Takes 30 frames, so after 15 of them the alpha is halfway from 1 to 0.
    Tween::Fade(swatch, 0, 0.5f).SetEase(Ease::Linear);
    harness.StepFrames(15);
    EXPECT_NEAR(swatch->current.a, 0.5f, 1e-4f);
    // Another change of the colour meanwhile is kept: a fade writes the alpha alone.
    swatch->current.g = 1;
    harness.StepFrames(15);
    EXPECT_EQ(swatch->current, (Color{1, 1, 0, 0}));
}

TEST_F(TweenTest, TintReachesTheColourExactly) {
    auto* swatch = root().CreateChild<Swatch>();
    const Color target{0.749f, 0.278f, 0.306f, 1};
    std::int64_t completedOn = 0;
    Tween::Tint(swatch, target, 0.5f).SetEase(Ease::OutSine).OnComplete([&] {
        completedOn = Time::frameCount();
    });
    // One frame short of the 30 that 0.5 s takes, so the colour has to differ from its target
    // here.
    harness.StepFrames(29);
    EXPECT_NE(swatch->current, target);
    harness.StepFrames(1);
    EXPECT_EQ(swatch->current, target);
    EXPECT_EQ(completedOn, 30);
}

TEST_F(TweenTest, FadeOfAnObjectWithoutColourIsAnError) {
    LogCapture log;
    auto* plain = Make("plain");
    // The error comes when the tween is made and names the object. The handle returned is an empty
    // one, so callers can go on using it.
    EXPECT_FALSE(Tween::Fade(plain, 0, 1).IsRunning());
    EXPECT_FALSE(Tween::Tint(plain, Color::Black(), 1).IsRunning());
    EXPECT_EQ(log.Count(Log::Level::Error), 2);
    EXPECT_TRUE(log.Contains("plain"));
}

TEST_F(TweenTest, ColourTweenOfAnObjectDestroyedMidwayStops) {
    auto swatch = std::make_unique<Swatch>();
    auto tween = Tween::Fade(swatch.get(), 0, 1);
    harness.StepFrames(10);
    // The next advance must notice that the object is gone before it tries to write the colour.
    swatch.reset();
    harness.StepFrames(1);
    EXPECT_FALSE(tween.IsRunning());
}

// --- Rotation ----------------------------------------------------------------------------

TEST_F(TweenTest, RotationGoesTheShorterWayAndEndsAtTheAngleGiven) {
    auto* anchor = Make();
    anchor->localRotation = -270;
    // The shorter way from -270 to 0 leads down a quarter turn to -360, so halfway is -315. At the
    // end the angle is written as 0, as given, and not as the equivalent -360.
    Tween::LocalRotate(anchor, 0, 1).SetEase(Ease::Linear);
    harness.StepFrames(30);
    EXPECT_NEAR(anchor->localRotation, -315, 1e-3f);
    harness.StepFrames(30);
    EXPECT_EQ(anchor->localRotation, 0);

    // Exact mode takes the numbers as they are: from 0 up to 270, with 135 halfway. The shorter
    // way would go down to -90 and pass -45.
    Tween::LocalRotate(anchor, 270, 1, RotateMode::Exact).SetEase(Ease::Linear);
    harness.StepFrames(30);
    EXPECT_NEAR(anchor->localRotation, 135, 1e-3f);
    harness.StepFrames(30);
    EXPECT_EQ(anchor->localRotation, 270);
}

TEST_F(TweenTest, WorldRotationUnderARotatedParent) {
    auto* parent = Make("parent");
    parent->localRotation = 30;
    auto* child = parent->CreateChild<SceneObject>("child");
    // The end is a world angle, so under a parent turned by 30 the local angle becomes 10 - 30 =
    // -20.
    Tween::Rotate(child, 10, 0.2f);
    harness.StepFrames(12);
    EXPECT_FLOAT_EQ(child->rotation(), 10);
    EXPECT_FLOAT_EQ(child->localRotation, -20);
}

// --- Paths -------------------------------------------------------------------------------

TEST_F(TweenTest, LinearPathReachesEachPointAtItsShareOfTheLength) {
    auto* particle = Make();
    const std::vector<Vector3> points{{10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    // The current position is the implicit first point, giving three sides of length 10. Each
    // takes a third of the 18 frames, so a corner is reached every 6.
    Tween::Path(particle, points, 0.3f, PathType::Linear).SetEase(Ease::Linear);
    for (const Vector3& point : points) {
        harness.StepFrames(6);
        ExpectNear(particle->position(), point);
    }
    EXPECT_EQ(particle->position(), points.back());
}

TEST_F(TweenTest, CatmullRomPathPassesThroughEveryPointWithoutCorners) {
    auto* particle = Make();
    particle->SetPosition({0, 0, 0});
    const std::vector<Vector3> points{{100, 100, 0}, {200, 0, 0}, {300, 100, 0}, {400, 0, 0}};
    Tween::Path(particle, points, 3, PathType::CatmullRom).SetEase(Ease::InOutSine);
    // Starts with a huge distance for each point, to be lowered to the nearest the object came on
    // any frame.
    std::vector<float> closest(points.size(), 1e9f);
    float longestStep = 0;
    float sharpestTurn = 0;
    Vector3 previous = particle->position();
    Vector3 lastStep;
    for (int frame = 0; frame < 180; ++frame) {
        harness.StepFrames(1);
        const Vector3 at = particle->position();
        const Vector3 step = at - previous;
        previous = at;
        longestStep = std::max(longestStep, step.Length());
        for (std::size_t i = 0; i < points.size(); ++i) {
            closest[i] = std::min(closest[i], (at - points[i]).Length());
        }
        // Very short steps, as at the slow start and end of the ease, have a direction that is
        // mostly rounding. Skipping them also keeps the division below from dividing by zero.
        if (step.Length() > 0.5f && lastStep.Length() > 0.5f) {
            const float cosine =
                (step.x * lastStep.x + step.y * lastStep.y) / (step.Length() * lastStep.Length());
            // Rounding can push the cosine of two nearly parallel steps just above 1, where acos
            // gives NaN, so it is clamped first. The factor turns radians into degrees.
            sharpestTurn =
                std::max(sharpestTurn, std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 57.2958f);
        }
        lastStep = step;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        // A point usually lies between two frames. The nearer of them is at most about half a step
        // away, so the longest step bounds the error.
        EXPECT_LT(closest[i], longestStep / 2 + 0.01f);
    }
    EXPECT_EQ(particle->position(), points.back());
    // The straight path turns by 90 degrees at each point.
    EXPECT_LT(sharpestTurn, 45);
}

TEST_F(TweenTest, PathWithoutPointsIsAnError) {
    LogCapture log;
    // An empty list gives the path no end, so no tween is started and the error is logged at once.
    EXPECT_FALSE(Tween::Path(Make(), {}, 1).IsRunning());
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
}

// --- Shake -------------------------------------------------------------------------------

TEST_F(TweenTest, ShakeScaleStaysWithinItsStrengthAndEndsWhereItBegan) {
    auto* heart = Make("heart");
    heart->localScale = {1, 1, 1};
    bool completed = false;
    Tween::ShakeScale(heart, 0.3f, 0.2f, 50, 90).OnComplete([&] { completed = true; });
    float largest = 0;
    // Covers 17 of the 18 frames, so the last check before the end still sees an unfinished shake.
    for (int frame = 0; frame < 17; ++frame) {
        harness.StepFrames(1);
        const Vector3 offset = heart->localScale - Vector3::One();
        EXPECT_EQ(offset.z, 0);
        // The strength limits the length of the offset in x and y together, not each axis on its
        // own, so the length is what is measured.
        largest = std::max(largest, Vector2{offset.x, offset.y}.Length());
    }
    EXPECT_LE(largest, 0.2f + 1e-5f);
    // A shake that never moved would pass the upper limit, so a lower one is checked as well.
    EXPECT_GT(largest, 0.05f);
    EXPECT_FALSE(completed);
    harness.StepFrames(1);
    EXPECT_TRUE(completed);
    // Compared exactly: the last frame writes back the starting scale and leaves no remainder of
    // the shake.
    EXPECT_EQ(heart->localScale, Vector3::One());
}
