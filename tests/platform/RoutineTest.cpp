/*
 * Runs coroutine routines on a stepped clock and checks on which frame each part of them executes.
 * A routine is started on an owning object or directly on the RoutineRunner, runs at once to its
 * first wait, and is resumed as the Harness steps frames. Tests record frame numbers or Trace
 * events and compare them exactly, so both the order and the frame of a resumption matter. The
 * later tests cover how routines end: by handle or name, with their owner, by an exception, or all
 * together.
 */
#include <gtest/gtest.h>

#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "support/Harness.h"

using namespace platform;
using testing_support::Harness;

namespace {

// The vector is held by reference across the waits, so it must outlive the routine. It receives
// three frame numbers: at the start and after each wait.
Routine CoTwoWaits(std::vector<std::int64_t>& frames) {
    frames.push_back(Time::frameCount());
    co_await WaitForSeconds{0.6f};
    frames.push_back(Time::frameCount());
    co_await WaitForSeconds{0.9f};
    frames.push_back(Time::frameCount());
}

}  // namespace

TEST(HeadlessHarness, BootsStepsAndTimesTheConfirmHoldWaits) {
    Harness harness;
    harness.LoadScene(testing_support::kEmptyScene);
    auto* holder = SceneManager::Get().sceneRoot().CreateChild<SceneObject>("holder");
    const std::int64_t start = Time::frameCount();
    std::vector<std::int64_t> frames;
    holder->StartRoutine(CoTwoWaits(frames));
    // The two waits need 90 frames together, so 100 leaves some to spare and the last check shows
    // that stepping does not stop when the routine is done.
    harness.StepFrames(100);
    // 0.6 s is 36 frames at 60 per second, 0.9 s is 54 more.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], start);
    EXPECT_EQ(frames[1], start + 36);
    EXPECT_EQ(frames[2], start + 36 + 54);
    EXPECT_EQ(Time::frameCount(), start + 100);
}

TEST(HeadlessHarness, ThirtyFramesPerSecondHalvesTheFrames) {
    Harness harness(30);
    SceneObject holder;
    std::vector<std::int64_t> frames;
    // A null owner starts the routine without tying it to an object. At 30 frames per second the
    // waits take 18 and 27 frames, 45 in all, which fits in the 50 stepped.
    RoutineRunner::Get().Start(CoTwoWaits(frames), nullptr);
    harness.StepFrames(50);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], 18);
    EXPECT_EQ(frames[2], 18 + 27);
}

namespace {

// A log of what happened on which frame, shared by the routines of one test.
struct Trace {
    std::vector<std::string> events;
    // Appends the current frame to the text, as in "r ends@2", so one comparison of the list
    // checks both order and timing.
    void Add(const std::string& what) {
        events.push_back(what + "@" + std::to_string(Time::frameCount()));
    }
};

// The label is taken by value because the routine lives on after the call that made it, while the
// trace is only referenced and must outlive it. With a count of 0 the routine never suspends and
// logs both events in the same frame.
Routine CoWaitFrames(Trace& trace, std::string label, int frames) {
    trace.Add(label + " begins");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame{};
    }
    trace.Add(label + " ends");
}

Routine CoParent(Trace& trace, int childFrames) {
    trace.Add("parent begins");
    // Awaiting another routine runs it as part of this one: it begins immediately, and this body
    // goes on in the frame in which it ends.
    co_await CoWaitFrames(trace, "child", childFrames);
    trace.Add("parent goes on");
    co_await NextFrame{};
    trace.Add("parent ends");
}

// Counts the frames in which the object was updated, which lets a test tell whether a routine
// resumed before or after Update. The inherited constructors allow it to be created with a name
// like a plain SceneObject.
struct Counter : SceneObject {
    using SceneObject::SceneObject;
    int updates = 0;
    void Update() override { ++updates; }
};

// The test framework builds a new fixture for each test, so each starts with its own Harness and a
// frame count of 0. The frame numbers in the expected events rely on that.
class RoutineTest : public ::testing::Test {
protected:
    Harness harness;
    SceneObject& root() { return SceneManager::Get().sceneRoot(); }
};

}  // namespace

TEST_F(RoutineTest, StartedRoutineRunsAtOnceUpToItsFirstWait) {
    Trace trace;
    auto* owner = root().CreateChild<SceneObject>("owner");
    owner->StartRoutine(CoWaitFrames(trace, "r", 2));
    EXPECT_EQ(trace.events, (std::vector<std::string>{"r begins@0"}));
    harness.StepFrames(2);
    EXPECT_EQ(trace.events.back(), "r ends@2");
}

TEST_F(RoutineTest, CallerResumesInTheFrameItsChildEnds) {
    Trace trace;
    root().CreateChild<SceneObject>()->StartRoutine(CoParent(trace, 3));
    harness.StepFrames(5);
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"parent begins@0", "child begins@0", "child ends@3",
                                        "parent goes on@3", "parent ends@4"}));
}

TEST_F(RoutineTest, ChildThatNeverWaitsFinishesWithinTheAwait) {
    Trace trace;
    root().CreateChild<SceneObject>()->StartRoutine(CoParent(trace, 0));
    // No frame has been stepped: the parent now waits at its own NextFrame, which is why "parent
    // ends" is absent.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"parent begins@0", "child begins@0",
                                                      "child ends@0", "parent goes on@0"}));
}

TEST_F(RoutineTest, WaitUntilGoesOnAtOnceWhenAlreadyTrueElseOnTheFrameItBecomesTrue) {
    bool open = true;
    std::vector<std::int64_t> frames;
    // A lambda's captures live in the lambda object, not in the coroutine frame. It is therefore
    // kept in a named variable that stays in scope while the routine runs; calling a temporary
    // lambda would leave the captures dangling after the first wait.
    auto co = [&]() -> Routine {
        co_await WaitUntil{[&] { return open; }};
        frames.push_back(Time::frameCount());
        open = false;
        co_await WaitUntil{[&] { return open; }};
        frames.push_back(Time::frameCount());
    };
    root().CreateChild<SceneObject>()->StartRoutine(co());
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0}));
    // The condition is false during frames 1 to 4, then set true between frames, so the second
    // wait ends in frame 5.
    harness.StepFrames(4);
    open = true;
    harness.StepFrames(1);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{0, 5}));
}

TEST_F(RoutineTest, EndOfFrameComesAfterTheObjectsUpdatesOfTheSameFrame) {
    auto* counter = root().CreateChild<Counter>("counter");
    harness.StepFrames(1);
    std::vector<std::pair<std::int64_t, int>> seen;
    auto co = [&]() -> Routine {
        co_await WaitForEndOfFrame{};
        seen.emplace_back(Time::frameCount(), counter->updates);
        co_await WaitForEndOfFrame{};
        seen.emplace_back(Time::frameCount(), counter->updates);
    };
    // Started between frames: its first end of frame is that of the next frame.
    counter->StartRoutine(co());
    harness.StepFrames(3);
    // The counter had one update before the start. Resuming ahead of the updates in frame 2 would
    // have recorded {2, 1}. The second wait, begun at an end of frame, moves on to the next frame
    // instead of completing in the same one.
    EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, int>>{{2, 2}, {3, 3}}));
}

TEST_F(RoutineTest, StopByNameAndByHandle) {
    Trace trace;
    auto* owner = root().CreateChild<SceneObject>();
    owner->StartRoutine(CoWaitFrames(trace, "named", 3), "CoLongPressWithParams");
    RoutineHandle other = owner->StartRoutine(CoWaitFrames(trace, "other", 3));
    // Ends only the routine started under this name; the other one, started without a name, keeps
    // running until it is stopped through its handle.
    owner->StopRoutine("CoLongPressWithParams");
    EXPECT_TRUE(other.IsRunning());
    owner->StopRoutine(other);
    EXPECT_FALSE(other.IsRunning());
    harness.StepFrames(5);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"named begins@0", "other begins@0"}));
}

TEST_F(RoutineTest, StoppingARoutineStopsTheChildItAwaits) {
    struct Guard {
        bool* destroyed;
        ~Guard() { *destroyed = true; }
    };
    bool childLocalsDestroyed = false;
    Trace trace;
    auto child = [&]() -> Routine {
        // Its destructor runs when the child's coroutine frame is destroyed, which shows that
        // stopping the parent releases the child's locals right away, without another frame being
        // stepped.
        Guard guard{&childLocalsDestroyed};
        co_await WaitForSeconds{10};
        trace.Add("child ends");
    };
    auto parent = [&]() -> Routine {
        co_await child();
        trace.Add("parent ends");
    };
    auto* owner = root().CreateChild<SceneObject>();
    RoutineHandle handle = owner->StartRoutine(parent());
    harness.StepFrames(2);
    handle.Stop();
    EXPECT_TRUE(childLocalsDestroyed);
    // Goes past the child's wait of 10 seconds, so a child that was still scheduled would log its
    // end here.
    harness.Advance(11);
    EXPECT_TRUE(trace.events.empty());
    EXPECT_EQ(RoutineRunner::Get().CountOwnedBy(owner), 0);
}

TEST_F(RoutineTest, OwnerDestroyedDeactivatedOrUnderAnInactiveParentStopsItsRoutines) {
    Trace trace;
    auto* destroyed = root().CreateChild<SceneObject>();
    auto* deactivated = root().CreateChild<SceneObject>();
    auto* parent = root().CreateChild<SceneObject>();
    auto* child = parent->CreateChild<SceneObject>();
    destroyed->StartRoutine(CoWaitFrames(trace, "destroyed", 2));
    deactivated->StartRoutine(CoWaitFrames(trace, "deactivated", 2));
    child->StartRoutine(CoWaitFrames(trace, "child", 2));
    Destroy(destroyed);
    deactivated->SetActive(false);
    parent->SetActive(false);
    harness.StepFrames(3);
    EXPECT_EQ(trace.events.size(), 3u);  // only the three beginnings
    // Nothing starts on an inactive object.
    EXPECT_FALSE(deactivated->StartRoutine(CoWaitFrames(trace, "late", 1)).IsRunning());
    EXPECT_EQ(trace.events.size(), 3u);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    Trace trace;
    auto* owner = root().CreateChild<SceneObject>();
    auto co = [&]() -> Routine {
        // A routine cannot be torn down while its own code is executing, so the stop takes effect
        // at the next co_await and the line in between still runs. The name is already registered
        // during this first run, before StartRoutine has returned.
        owner->StopRoutine("self");
        trace.Add("after stop");
        co_await NextFrame{};
        trace.Add("never");
    };
    owner->StartRoutine(co(), "self");
    harness.StepFrames(2);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"after stop@0"}));
    EXPECT_EQ(RoutineRunner::Get().CountOwnedBy(owner), 0);
}

TEST_F(RoutineTest, AwaitingAHandleResumesInTheFrameTheOtherFinishesOrIsStopped) {
    Trace trace;
    auto* owner = root().CreateChild<SceneObject>();
    RoutineHandle finishing = owner->StartRoutine(CoWaitFrames(trace, "a", 2));
    RoutineHandle stopped = owner->StartRoutine(CoWaitFrames(trace, "b", 50));
    // Both parameters are by value, so the routine keeps its own copies of the handle and label
    // for as long as it waits.
    auto waiter = [&](RoutineHandle target, std::string label) -> Routine {
        co_await target;
        trace.Add(label);
    };
    owner->StartRoutine(waiter(finishing, "after a"));
    owner->StartRoutine(waiter(stopped, "after b"));
    // An empty handle has nothing to wait for, so this waiter goes on during its start, in frame
    // 0.
    owner->StartRoutine(waiter(RoutineHandle{}, "after nothing"));
    harness.StepFrames(3);
    // Stopping resumes the waiter inside this call: "after b" carries frame 3, although no further
    // frame is stepped before the check.
    stopped.Stop();
    EXPECT_EQ(trace.events, (std::vector<std::string>{"a begins@0", "b begins@0", "after nothing@0",
                                                      "a ends@2", "after a@2", "after b@3"}));
}

TEST_F(RoutineTest, ExceptionInAChildReachesItsCallerAndEndsAnUncaughtRoutineWithAnError) {
    testing_support::LogCapture log;
    bool caught = false;
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("broken");
    };
    auto catching = [&]() -> Routine {
        try {
            // The exception is rethrown at the co_await, so an ordinary catch in the caller
            // handles it. That routine logs nothing, which leaves exactly one error, from the one
            // started as "uncaught".
            co_await failing();
        } catch (const std::runtime_error&) {
            caught = true;
        }
    };
    auto* owner = root().CreateChild<SceneObject>();
    owner->StartRoutine(catching());
    owner->StartRoutine(failing(), "uncaught");
    harness.StepFrames(2);
    EXPECT_TRUE(caught);
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("broken"));
    EXPECT_EQ(RoutineRunner::Get().CountOwnedBy(owner), 0);
}

namespace {

// The ways an owner's routines end without the routines themselves finishing.
enum class Teardown { Destroy, DestroyImmediate, Deactivate, DeactivateParent };

struct TeardownCase {
    const char* label;
    Teardown teardown;
};

// RoutineTest already derives from the framework's Test class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class RoutineOwnerTeardown : public RoutineTest,
                             public ::testing::WithParamInterface<TeardownCase> {};

}  // namespace

// Stopping a routine normally resumes those awaiting it. When both belong to the owner that goes
// away, the follower must end as well, or it would run on and start "late" on an object being torn
// down.
TEST_P(RoutineOwnerTeardown, RoutineAwaitingASiblingRoutineDoesNotRunOnWhenTheOwnerGoes) {
    auto* parent = root().CreateChild<SceneObject>("parent");
    auto* owner = parent->CreateChild<SceneObject>("owner");
    Trace trace;
    const RoutineHandle animation = owner->StartRoutine(CoWaitFrames(trace, "animation", 10));
    auto follower = [&](RoutineHandle awaited) -> Routine {
        co_await awaited;
        trace.Add("follower goes on");
        // What a follower typically does next: it would outlive the teardown of its owner.
        owner->StartRoutine(CoWaitFrames(trace, "late", 1));
    };
    const RoutineHandle followerHandle = owner->StartRoutine(follower(animation));
    harness.StepFrames(2);

    switch (GetParam().teardown) {
        case Teardown::Destroy:
            Destroy(owner);
            break;
        case Teardown::DestroyImmediate:
            DestroyImmediate(owner);
            break;
        case Teardown::Deactivate:
            owner->SetActive(false);
            break;
        case Teardown::DeactivateParent:
            parent->SetActive(false);
            break;
    }
    harness.StepFrames(3);

    EXPECT_EQ(trace.events, (std::vector<std::string>{"animation begins@0"}));
    EXPECT_FALSE(animation.IsRunning());
    EXPECT_FALSE(followerHandle.IsRunning());
    // Counts the routines of the whole runner, so one started under another owner or under none
    // would be noticed too.
    EXPECT_EQ(RoutineRunner::Get().Count(), 0);
}

TEST_P(RoutineOwnerTeardown, RoutineOfAChildAwaitingItsParentsRoutineDoesNotRunOnEither) {
    auto* parent = root().CreateChild<SceneObject>("parent");
    auto* owner = parent->CreateChild<SceneObject>("owner");
    auto* part = owner->CreateChild<SceneObject>("part");
    Trace trace;
    const RoutineHandle animation = owner->StartRoutine(CoWaitFrames(trace, "animation", 10));
    auto follower = [&](RoutineHandle awaited) -> Routine {
        co_await awaited;
        trace.Add("follower goes on");
    };
    // The follower belongs to an object below the owner, so taking down the owner must end the
    // routines of the whole subtree before any of them can react to the animation being stopped.
    part->StartRoutine(follower(animation));
    harness.StepFrames(2);

    switch (GetParam().teardown) {
        case Teardown::Destroy:
            Destroy(owner);
            harness.StepFrames(1);
            break;
        case Teardown::DestroyImmediate:
            DestroyImmediate(owner);
            break;
        case Teardown::Deactivate:
            owner->SetActive(false);
            break;
        case Teardown::DeactivateParent:
            parent->SetActive(false);
            break;
    }
    harness.StepFrames(3);

    EXPECT_EQ(trace.events, (std::vector<std::string>{"animation begins@0"}));
    EXPECT_EQ(RoutineRunner::Get().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , RoutineOwnerTeardown,
    ::testing::Values(TeardownCase{"Destroy", Teardown::Destroy},
                      TeardownCase{"DestroyImmediate", Teardown::DestroyImmediate},
                      TeardownCase{"Deactivate", Teardown::Deactivate},
                      TeardownCase{"DeactivateParent", Teardown::DeactivateParent}),
    [](const auto& instance) { return std::string(instance.param.label); });

TEST_F(RoutineTest, WaitConditionThatEndsItsOwnRoutineStillHasItsFrameWhileItIsAsked) {
    struct FrameGuard {
        bool* gone;
        ~FrameGuard() { *gone = true; }
    };
    bool frameGone = false;
    bool frameGoneDuringTheCheck = false;
    auto* owner = root().CreateChild<SceneObject>("owner");
    auto co = [&]() -> Routine {
        FrameGuard guard{&frameGone};
        // The condition is false in frames 0 and 1. In frame 2 it destroys the owner and then
        // still reads its captures, so the coroutine frame may be released only after the
        // condition has returned.
        co_await WaitUntil{[&] {
            if (Time::frameCount() < 2) {
                return false;
            }
            Destroy(owner);  // ends this routine, whose frame the captures point into
            // Copies the guard's flag while the condition is still executing. It must be false
            // here and true once stepping is over: the release is postponed, not skipped.
            frameGoneDuringTheCheck = frameGone;
            return true;
        }};
    };
    owner->StartRoutine(co());
    harness.StepFrames(3);
    EXPECT_FALSE(frameGoneDuringTheCheck);
    EXPECT_TRUE(frameGone);
    EXPECT_EQ(RoutineRunner::Get().Count(), 0);
}

TEST_F(RoutineTest, WaitConditionThatThrowsEndsItsRoutineWithAnErrorAndTheFrameGoesOn) {
    testing_support::LogCapture log;
    auto* counter = root().CreateChild<Counter>("counter");
    bool resumed = false;
    auto co = [&]() -> Routine {
        co_await WaitUntil{[] {
            if (Time::frameCount() >= 2) {
                throw std::runtime_error("no such menu");
            }
            return false;
        }};
        resumed = true;
    };
    counter->StartRoutine(co(), "waiting");
    harness.StepFrames(4);
    EXPECT_FALSE(resumed);
    // The object was updated in all four frames, including frame 2 in which the condition threw,
    // so the exception stayed within its routine.
    EXPECT_EQ(counter->updates, 4);
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("no such menu"));
    EXPECT_EQ(RoutineRunner::Get().CountOwnedBy(counter), 0);
}

TEST_F(RoutineTest, StopAllLeavesNoRoutineBehindEvenWhenAWaiterWouldStartAnother) {
    Trace trace;
    const RoutineHandle target = RoutineRunner::Get().Start(CoWaitFrames(trace, "t", 100), nullptr);
    auto waiter = [&]() -> Routine {
        co_await target;
        trace.Add("waiter goes on");
        RoutineRunner::Get().Start(CoWaitFrames(trace, "spawned", 100), nullptr);
    };
    RoutineRunner::Get().Start(waiter(), nullptr);
    // Stopping the target would ordinarily wake the waiter, which would then start a routine in
    // the middle of the sweep. Neither "waiter goes on" nor "spawned begins" may be logged.
    RoutineRunner::Get().StopAll();
    EXPECT_EQ(RoutineRunner::Get().Count(), 0);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"t begins@0"}));
}

namespace {

// Waits that would let a routine go straight on.
enum class ReadyWait { TrueCondition, FalseWhile, FinishedHandle, ChildRoutine, FinishedTween };

struct ReadyWaitCase {
    const char* label;
    ReadyWait wait;
};

class RoutineStoppedBeforeAReadyWait : public RoutineTest,
                                       public ::testing::WithParamInterface<ReadyWaitCase> {};

}  // namespace

TEST_P(RoutineStoppedBeforeAReadyWait, EndsThereAndDoesNotGoOn) {
    auto* owner = root().CreateChild<SceneObject>("owner");
    Trace trace;
    // With no frames to wait, this routine is over before its handle is returned. The tween has a
    // duration of 0 and is given one frame to complete, so both are finished by the time they are
    // awaited.
    const RoutineHandle finished = owner->StartRoutine(CoWaitFrames(trace, "finished", 0));
    const TweenHandle doneTween = Tween::Scale(owner, 1, 0);
    harness.StepFrames(1);
    // Drops what the setup logged, so the final comparison with an empty list concerns only the
    // routine under test.
    trace.events.clear();
    auto co = [&]() -> Routine {
        // Destroying the owner from inside its routine does not interrupt the code up to the next
        // wait. That wait must then end the routine even though what it waits for is already
        // fulfilled.
        Destroy(owner);
        switch (GetParam().wait) {
            case ReadyWait::TrueCondition:
                co_await WaitUntil{[] { return true; }};
                break;
            case ReadyWait::FalseWhile:
                co_await WaitWhile{[] { return false; }};
                break;
            case ReadyWait::FinishedHandle:
                co_await finished;
                break;
            case ReadyWait::ChildRoutine:
                // The child would need no frame at all, yet it must not be entered: "child begins"
                // would make the event list non-empty.
                co_await CoWaitFrames(trace, "child", 0);
                break;
            case ReadyWait::FinishedTween:
                co_await doneTween;
                break;
        }
        trace.Add("went on");
    };
    owner->StartRoutine(co());
    harness.StepFrames(2);
    EXPECT_EQ(trace.events, std::vector<std::string>{});
    EXPECT_EQ(RoutineRunner::Get().Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    , RoutineStoppedBeforeAReadyWait,
    ::testing::Values(ReadyWaitCase{"TrueCondition", ReadyWait::TrueCondition},
                      ReadyWaitCase{"FalseWhile", ReadyWait::FalseWhile},
                      ReadyWaitCase{"FinishedHandle", ReadyWait::FinishedHandle},
                      ReadyWaitCase{"ChildRoutine", ReadyWait::ChildRoutine},
                      ReadyWaitCase{"FinishedTween", ReadyWait::FinishedTween}),
    [](const auto& instance) { return std::string(instance.param.label); });

// The routines of a subtree are found through counts that follow the objects as they move:
// a moved owner's routines stop with its new parent, not its old one, and those stopped
// together finish in the order they were started, whichever object in the tree owns them.
TEST_F(RoutineTest, AMovedOwnersRoutinesStopWithItsNewParentAndASweepFinishesInStartOrder) {
    Trace trace;
    auto* oldParent = root().CreateChild<SceneObject>("old");
    auto* newParent = root().CreateChild<SceneObject>("new");
    auto* mover = oldParent->CreateChild<SceneObject>("mover");
    mover->StartRoutine(CoWaitFrames(trace, "moved", 50));
    // The routine's count has to move along with its owner. Deactivating the old parent then
    // leaves it running, and deactivating the new one ends it.
    mover->SetParent(newParent);
    oldParent->SetActive(false);
    EXPECT_EQ(RoutineRunner::Get().CountOwnedBy(mover), 1);
    newParent->SetActive(false);
    EXPECT_EQ(RoutineRunner::Get().CountOwnedBy(mover), 0);

    auto* parent = root().CreateChild<SceneObject>("parent");
    auto* child = parent->CreateChild<SceneObject>("child");
    // Started on the child before the parent's, so start order differs from the order of the tree
    // from the top down.
    RoutineHandle first = child->StartRoutine(CoWaitFrames(trace, "child's", 50));
    RoutineHandle second = parent->StartRoutine(CoWaitFrames(trace, "parent's", 50));
    auto* outside = root().CreateChild<SceneObject>("outside");
    auto waiter = [&](RoutineHandle target, std::string label) -> Routine {
        co_await target;
        trace.Add(label);
    };
    // The waiters are started in the opposite order to their targets, so the logged order can come
    // only from the order in which the targets finish. Their owner lies outside the destroyed
    // subtree, which is why they resume instead of ending.
    outside->StartRoutine(waiter(second, "after the parent's"));
    outside->StartRoutine(waiter(first, "after the child's"));
    trace.events.clear();
    // The waiters are resumed within this call, before any frame is stepped, so both events carry
    // frame 0.
    Destroy(parent);
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"after the child's@0", "after the parent's@0"}));
    harness.StepFrames(2);
    EXPECT_EQ(RoutineRunner::Get().Count(), 0);
}
