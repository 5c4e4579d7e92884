#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Skeleton.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "support/Harness.h"

namespace {

using platform::Time;
using testing_support::Clock;
using testing_support::Harness;

// Counts the frames it sees.
class FrameCounter : public platform::SceneObject {
public:
    FrameCounter() : platform::SceneObject("FrameCounter") {}
    void Update() override { ++updates; }
    int updates = 0;
};

// What a routine, a delayed tween and a condition saw, with the frame and time of each sight.
struct Timeline {
    std::vector<std::string> events;
    int updates = 0;
};

void Note(std::vector<std::string>& events, const std::string& what, float x) {
    std::ostringstream line;
    line << what << " frame " << Time::frameCount() << " t " << std::lround(Time::time() * 1e4)
         << " x " << std::lround(x * 1e3);
    events.push_back(line.str());
}

platform::Routine CoScenario(platform::SceneObject& mover, bool& flag,
                             std::vector<std::string>& events) {
    co_await platform::WaitForSeconds{0.6f};
    Note(events, "waited", mover.localPosition.x);
    // Delayed: its start value is read after 0.25 s, when the next move has it halfway.
    auto late = platform::Tween::LocalMoveX(&mover, 100, 0.5f).SetDelay(0.25f).SetRelative();
    late.OnComplete([&] { Note(events, "late tween ended", mover.localPosition.x); });
    co_await platform::Tween::LocalMoveX(&mover, 10, 0.5f).SetEase(platform::Ease::Linear);
    Note(events, "first tween ended", mover.localPosition.x);
    co_await platform::NextFrame{};
    Note(events, "next frame", mover.localPosition.x);
    co_await platform::WaitUntil{[&flag] { return flag; }};
    Note(events, "flag seen", mover.localPosition.x);
    co_await late;
    Note(events, "late tween awaited", mover.localPosition.x);
}

platform::Routine CoRaise(bool& flag) {
    co_await platform::WaitForSeconds{1.7f};
    flag = true;
}

platform::Routine CoRaiseAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
}

platform::Routine CoAwaitThenNote(platform::RoutineHandle awaited,
                                  std::vector<std::string>& events) {
    co_await awaited;
    Note(events, "routine awaited", 0);
}

Timeline Play(Clock clock) {
    Harness h(clock);
    h.LoadScene(testing_support::kEmptyScene);
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    auto* counter = root.CreateChild<FrameCounter>();
    auto* mover = root.CreateChild<platform::SceneObject>("mover");
    bool flag = false;
    Timeline timeline;
    mover->StartRoutine(CoScenario(*mover, flag, timeline.events));
    counter->StartRoutine(CoRaise(flag));
    h.Advance(3);
    Note(timeline.events, "end", mover->localPosition.x);
    timeline.updates = counter->updates;
    return timeline;
}

// Plays a scenario frame by frame and fast-forward, which must see the same things (this many).
struct BothClocks {
    Timeline everyFrame;
    Timeline fastForward;
};
BothClocks PlayOnBothClocks(Timeline (*play)(Clock), std::size_t sights) {
    BothClocks both{play(Clock::EveryFrame), play(Clock::FastForward)};
    EXPECT_EQ(both.fastForward.events, both.everyFrame.events);
    EXPECT_EQ(both.everyFrame.events.size(), sights);
    return both;
}

TEST(FastForward, RoutinesAndTweensSeeTheTimesOfEveryFrame) {
    const auto [everyFrame, fastForward] = PlayOnBothClocks(Play, 7);
    // Waits, tween starts and ends, and the frames right after a change are what is left.
    EXPECT_LT(fastForward.updates * 5, everyFrame.updates)
        << fastForward.updates << " frames against " << everyFrame.updates;
}

TEST(FastForward, AdvanceEndsAtTheSameTimeAndFrame) {
    Harness h(Clock::FastForward);
    h.LoadScene(testing_support::kEmptyScene);
    const double start = Time::time();
    const std::int64_t frame = Time::frameCount();
    h.Advance(2.5);
    EXPECT_NEAR(Time::time() - start, 150.0 / 60.0, 1e-6);
    EXPECT_EQ(Time::frameCount() - frame, 150);
}

// A held button is input in progress: the game may time the hold frame by frame.
TEST(FastForward, PendingOrHeldInputStepsOneFrameAtATime) {
    Harness h(Clock::FastForward);
    h.LoadScene(testing_support::kEmptyScene);
    auto* owner = platform::SceneManager::Get().sceneRoot().CreateChild<FrameCounter>();
    bool flag = false;
    const std::int64_t started = Time::frameCount();
    owner->StartRoutine(CoRaise(flag));
    h.StepFrames(1);
    const std::int64_t before = Time::frameCount();
    platform::Input::Get().InjectMouseDown({10, 10});
    h.StepFrames(3);
    EXPECT_EQ(Time::frameCount() - before, 3);
    platform::Input::Get().InjectMouseUp({10, 10});
    h.StepFrames(2);
    EXPECT_EQ(Time::frameCount() - before, 5) << "the release is a frame of its own";
    EXPECT_FALSE(flag);
    // Idle again: one frame goes straight on to the wake-up.
    h.StepFrames(1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(Time::frameCount(), started + 102) << "1.7 s after the start";
}

// Follows the clock frame by frame, as a circling card does, while a timed wait runs.
platform::Routine CoFollowTheClock(int& resumes, double& seen) {
    for (;;) {
        co_await platform::NextAnimationFrame{};
        ++resumes;
        seen += Time::deltaTime();
    }
}

struct Followed {
    int resumes = 0;
    double seen = 0;
    double passed = 0;
};

Followed Follow(Clock clock) {
    Harness h(clock);
    h.LoadScene(testing_support::kEmptyScene);
    auto* owner = platform::SceneManager::Get().sceneRoot().CreateChild<FrameCounter>();
    Followed followed;
    bool flag = false;
    owner->StartRoutine(CoFollowTheClock(followed.resumes, followed.seen));
    owner->StartRoutine(CoRaise(flag));
    const double start = Time::time();
    for (int frame = 0; frame < 1000 && !flag; ++frame) {
        h.StepFrames(1);
    }
    followed.passed = Time::time() - start;
    return followed;
}

// A routine that only moves things on the screen sees every step the frames covered, but does
// not hold the fast-forward clock to single frames.
TEST(FastForward, AnAnimationFrameComesWithWhateverFrameRunsNext) {
    const Followed everyFrame = Follow(Clock::EveryFrame);
    const Followed fastForward = Follow(Clock::FastForward);
    EXPECT_NEAR(fastForward.passed, everyFrame.passed, 1e-6);
    EXPECT_NEAR(everyFrame.seen, everyFrame.passed, 1e-4);
    EXPECT_NEAR(fastForward.seen, fastForward.passed, 1e-4);
    EXPECT_EQ(everyFrame.resumes, 102) << "1.7 s at 60 frames a second";
    EXPECT_LT(fastForward.resumes * 5, everyFrame.resumes) << fastForward.resumes;
    EXPECT_GE(fastForward.resumes, 1);
}

// A motion of 0.7 s that asks the clock whether it is over, as the shakes do.
platform::Routine CoTimedMotion(int& resumes, std::int64_t& endedAt) {
    const double end = Time::time() + 0.7;
    while (!Time::Reached(end)) {
        ++resumes;
        co_await platform::NextAnimationFrame{end};
    }
    endedAt = Time::frameCount();
}

// A motion with an end time ends on its frame of every frame, though the frames before it are
// skipped.
TEST(FastForward, AnAnimationFrameWithAnEndStopsTheClockThere) {
    struct Moved {
        int resumes = 0;
        std::int64_t frames = 0;
    };
    auto move = [](Clock clock) {
        Harness h(clock);
        h.LoadScene(testing_support::kEmptyScene);
        auto* owner = platform::SceneManager::Get().sceneRoot().CreateChild<FrameCounter>();
        h.StepFrames(1);
        Moved moved;
        std::int64_t endedAt = -1;
        const std::int64_t begun = Time::frameCount();
        owner->StartRoutine(CoTimedMotion(moved.resumes, endedAt));
        h.Advance(2);
        moved.frames = endedAt - begun;
        return moved;
    };
    const Moved everyFrame = move(Clock::EveryFrame);
    const Moved fastForward = move(Clock::FastForward);
    EXPECT_EQ(everyFrame.frames, 42) << "0.7 s at 60 frames a second";
    EXPECT_EQ(fastForward.frames, everyFrame.frames);
    EXPECT_EQ(fastForward.resumes, 1) << "the start; the frame of the end ends the motion";
}

// Notes the length of every frame it updates on.
class DeltaReader : public platform::SceneObject {
public:
    DeltaReader() : platform::SceneObject("DeltaReader") {}
    void Update() override { seen = Time::deltaTime(); }
    float seen = 0;
};

platform::Routine CoReadAfterWait(float& seen, std::int64_t& steps) {
    co_await platform::WaitForSeconds{1};
    seen = Time::deltaTime();
    steps = Time::frameSteps();
}

platform::Routine CoReadAfterTween(platform::SceneObject& mover, float& seen) {
    co_await platform::Tween::LocalMoveX(&mover, 5, 1);
    seen = Time::deltaTime();
}

platform::Routine CoReadAtOnce(float& seen) {
    seen = Time::deltaTime();
    co_return;
}

platform::Routine CoReadWhileFollowing(float& seen) {
    for (;;) {
        co_await platform::NextAnimationFrame{};
        seen = Time::deltaTime();
    }
}

// A frame that covers a second in one go ends on the step on which a wait and two tweens
// end. What acts then acts on that step, as it does on a frame of its own frame by frame, and
// reads one step's time (a shake started then draws as many offsets as it does frame by
// frame); what follows the clock, and the objects' updates, take in the whole second.
TEST(FastForward, WhatActsOnTheWakeUpReadsOneStep) {
    Harness h(Clock::FastForward);
    h.LoadScene(testing_support::kEmptyScene);
    auto* reader = platform::SceneManager::Get().sceneRoot().CreateChild<DeltaReader>();
    h.StepFrames(1);
    struct Seen {
        float woken = 0;
        std::int64_t wokenSteps = 0;
        float awaitedTween = 0;
        float startedByTween = 0;
        float following = 0;
    } seen;
    reader->StartRoutine(CoReadAfterWait(seen.woken, seen.wokenSteps));
    reader->StartRoutine(CoReadAfterTween(*reader, seen.awaitedTween));
    platform::Tween::LocalMoveY(reader, 5, 1).OnComplete([&] {
        reader->StartRoutine(CoReadAtOnce(seen.startedByTween));
    });
    reader->StartRoutine(CoReadWhileFollowing(seen.following));
    // The tweens read their start values on a frame of its own.
    h.StepFrames(1);
    const std::int64_t frame = Time::frameCount();
    const std::int64_t framesRun = h.app().framesRun();
    h.StepFrames(1);
    ASSERT_EQ(Time::frameCount() - frame, 59);
    ASSERT_EQ(h.app().framesRun() - framesRun, 1);
    const float step = 1.0f / 60;
    EXPECT_FLOAT_EQ(seen.woken, step);
    EXPECT_EQ(seen.wokenSteps, 1);
    EXPECT_FLOAT_EQ(seen.awaitedTween, step);
    EXPECT_FLOAT_EQ(seen.startedByTween, step);
    EXPECT_FLOAT_EQ(seen.following, 59 * step);
    EXPECT_FLOAT_EQ(reader->seen, 59 * step);
    // Once the frame is over, it reads as the whole frame again.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 59 * step);
    EXPECT_EQ(Time::frameSteps(), 59);
}

// Objects that have started already move, come and go without a frame of their own; one that
// is new starts on a single step.
// Two tweens begin on targets of their own; then one more begins on a target that is still
// moving, reading the value it stands at as its start (relative).
platform::Routine CoTweenStarts(platform::SceneObject& alone, platform::SceneObject& shared,
                                const FrameCounter& counter, Timeline& timeline) {
    co_await platform::WaitForSeconds{0.1f};
    platform::Tween::LocalMoveX(&alone, 60, 1).SetEase(platform::Ease::Linear);
    platform::Tween::LocalMoveX(&shared, 60, 1).SetEase(platform::Ease::Linear);
    const int framesBefore = counter.updates;
    co_await platform::WaitForSeconds{0.5f};
    timeline.updates = counter.updates - framesBefore;
    Note(timeline.events, "alone halfway", alone.localPosition.x);
    Note(timeline.events, "shared halfway", shared.localPosition.x);
    co_await platform::Tween::LocalMoveX(&shared, 10, 0.2f)
        .SetRelative()
        .SetEase(platform::Ease::Linear);
    Note(timeline.events, "second tween ended", shared.localPosition.x);
}

Timeline PlayTweenStarts(Clock clock) {
    Harness h(clock);
    h.LoadScene(testing_support::kEmptyScene);
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    auto* counter = root.CreateChild<FrameCounter>();
    auto* alone = root.CreateChild<platform::SceneObject>("alone");
    auto* shared = root.CreateChild<platform::SceneObject>("shared");
    Timeline timeline;
    alone->StartRoutine(CoTweenStarts(*alone, *shared, *counter, timeline));
    h.Advance(2);
    Note(timeline.events, "alone end", alone->localPosition.x);
    Note(timeline.events, "shared end", shared->localPosition.x);
    return timeline;
}

TEST(FastForward, ATweenAloneOnItsTargetStartsWithoutAFrameOfItsOwn) {
    const auto [everyFrame, fastForward] = PlayOnBothClocks(PlayTweenStarts, 5);
    EXPECT_EQ(everyFrame.updates, 30);
    EXPECT_EQ(fastForward.updates, 1) << "straight on to the end of the wait";
}

TEST(FastForward, OnlyANewObjectCostsAFrameOfItsOwn) {
    Harness h(Clock::FastForward);
    h.LoadScene(testing_support::kEmptyScene);
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    auto* timer = root.CreateChild<platform::SceneObject>("timer");
    auto* counter = root.CreateChild<FrameCounter>();
    auto* holder = root.CreateChild<platform::SceneObject>("holder");
    bool flag = false;
    const std::int64_t started = Time::frameCount();
    timer->StartRoutine(CoRaise(flag));
    h.StepFrames(1);
    ASSERT_EQ(Time::frameCount(), started + 1) << "the newcomers' Start";
    const int before = counter->updates;
    counter->SetParent(holder);
    holder->SetActive(false);
    holder->SetActive(true);
    h.StepFrames(1);
    EXPECT_EQ(Time::frameCount(), started + 102) << "straight on to the wake-up";
    EXPECT_EQ(counter->updates, before + 1);
    EXPECT_TRUE(flag);
    flag = false;
    timer->StartRoutine(CoRaise(flag));
    holder->CreateChild<FrameCounter>();
    h.StepFrames(1);
    EXPECT_EQ(Time::frameCount(), started + 103) << "the newcomer's Start";
    h.StepFrames(1);
    EXPECT_EQ(Time::frameCount(), started + 204);
    EXPECT_TRUE(flag);
}

// A figure whose swing hits at 0.5 s of its 1 s, and whose blink, looping over 0.8 s, shuts
// at 0.4 s of each loop.
std::shared_ptr<platform::SkeletonData> SwingingFigure() {
    auto figure = std::make_shared<platform::SkeletonData>();
    figure->name = "Swinger";
    figure->bones = {{"root", -1, {0, 0}, 0, {1, 1}}};
    platform::SlotData body;
    body.name = "body";
    figure->slots.push_back(body);
    auto add = [&](const std::string& name, float duration,
                   std::vector<platform::AnimationEvent> events) {
        platform::SkeletonAnimationData& animation = figure->animations[name];
        animation.name = name;
        animation.duration = duration;
        animation.timelines.push_back(
            {platform::Timeline::Property::rotate, 0, {{0, 0}, {duration, 90}}});
        animation.events = std::move(events);
    };
    add("swing", 1.0f, {{0.5f, "hit"}});
    add("blink", 0.8f, {{0.4f, "shut"}});
    add("idle", 2.0f, {});
    return figure;
}

// Plays a swing, then an idle queued after it; a scaled looping blink beside it, later mixed
// out; the state's own time scale changes half-way. Notes every callback and the frame a
// routine sees the swing complete.
platform::Routine CoSwing(platform::SkeletonAnimation& figure, std::vector<std::string>& events) {
    platform::AnimationState& state = figure.state();
    // An event comes on a step: what it sets off reads one step's time.
    state.onEvent = [&events](platform::TrackEntry& entry, const platform::AnimationEvent& event) {
        Note(events, std::string(entry.animationName()) + " " + event.name, Time::deltaTime());
    };
    platform::TrackEntry* swing = state.SetAnimation(0, "swing", false);
    swing->onEnd = [&events](platform::TrackEntry&) { Note(events, "swing ended", 0); };
    platform::TrackEntry* idle = state.AddAnimation(0, "idle", true, 0.25f);
    idle->onComplete = [&events](platform::TrackEntry&) { Note(events, "idle looped", 0); };
    platform::TrackEntry* blink = state.SetAnimation(1, "blink", true);
    blink->timeScale = 0.7f;
    blink->onEnd = [&events](platform::TrackEntry&) { Note(events, "blink ended", 0); };
    co_await platform::WaitUntil{[swing] { return swing->IsComplete(); }};
    Note(events, "swing seen complete", 0);
    co_await platform::WaitForSeconds{1.1f};
    state.timeScale = 1.5f;
    co_await platform::WaitForSeconds{1.2f};
    state.SetEmptyAnimation(1, 0.3f);
    co_await platform::WaitForSeconds{2.0f};
    state.ClearTracks();
    Note(events, "cleared", 0);
}

struct Swung {
    std::vector<std::string> events;
    std::int64_t frames = 0;
};

Swung Swing(Clock clock) {
    Harness h(clock);
    h.LoadScene(testing_support::kEmptyScene);
    auto* figure =
        platform::SceneManager::Get().sceneRoot().CreateChild<platform::SkeletonAnimation>(
            "figure", SwingingFigure());
    Swung swung;
    h.StepFrames(1);
    const std::int64_t begun = Time::frameCount();
    std::int64_t updates = 0;
    figure->StartRoutine(CoSwing(*figure, swung.events));
    while (figure->routinesInSubtree() > 0 && updates < 2000) {
        h.StepFrames(1);
        ++updates;
    }
    swung.frames = updates;
    Note(swung.events, "end", static_cast<float>(Time::frameCount() - begun));
    return swung;
}

// Events, completions and ends come from the figure's own Update: fast-forward stops for them
// as for a routine's wake-up.
TEST(FastForward, AnimationEventsComeOnTheFramesOfEveryFrame) {
    const Swung everyFrame = Swing(Clock::EveryFrame);
    const Swung fastForward = Swing(Clock::FastForward);
    EXPECT_EQ(fastForward.events, everyFrame.events);
    EXPECT_EQ(everyFrame.events.size(), 12u);
    EXPECT_LT(fastForward.frames * 3, everyFrame.frames)
        << fastForward.frames << " frames against " << everyFrame.frames;
}

// Steps in which a figure changes nothing move only its times on, summed step by step: after a
// long stretch of them the times read exactly as frame by frame, delays and scales included.
TEST(FastForward, AFigureNobodyListensToKeepsTheTimesOfEveryFrame) {
    auto times = [](Clock clock) {
        Harness h(clock);
        h.LoadScene(testing_support::kEmptyScene);
        auto* figure =
            platform::SceneManager::Get().sceneRoot().CreateChild<platform::SkeletonAnimation>(
                "figure", SwingingFigure());
        platform::AnimationState& state = figure->state();
        platform::TrackEntry* idle = state.SetAnimation(0, "idle", true);
        platform::TrackEntry* blink = state.SetAnimation(1, "blink", true);
        blink->timeScale = 0.7f;
        platform::TrackEntry* late = state.AddAnimation(2, "idle", true, 1.5f);
        state.timeScale = 1.3f;
        h.Advance(7.3);
        return std::vector<float>{idle->trackTime, blink->trackTime, late->trackTime, late->delay};
    };
    EXPECT_EQ(times(Clock::FastForward), times(Clock::EveryFrame));
}

// Something shown for a moment (a floater, a spark): its routines and tweens change nothing the
// rest of the game reads.
class Effect : public platform::SceneObject {
public:
    Effect() : platform::SceneObject("Effect") { SetOnlyDraws(); }
};

// Notes the game time the code running now acts at, with the x given.
void NoteDue(std::vector<std::string>& events, const std::string& what, float x) {
    std::ostringstream line;
    line << what << " due " << std::lround(platform::RoutineRunner::Get().ActingTime() * 1e4)
         << " x " << std::lround(x * 1e3);
    events.push_back(line.str());
}

// Pops in, starts a move and goes on while it moves, then fades: waits of its own and a tween
// that nobody awaits, with the times they are due at noted.
platform::Routine CoShowEffect(platform::SceneObject& part, std::vector<std::string>& events) {
    co_await platform::WaitForSeconds{0.3f};
    NoteDue(events, "popped", part.localPosition.x);
    platform::Tween::LocalMoveX(&part, 60, 0.6f).SetEase(platform::Ease::Linear);
    co_await platform::WaitForSeconds{0.4f};
    NoteDue(events, "moving", 0);
    co_await platform::WaitForSeconds{0.35f};
    NoteDue(events, "faded", part.localPosition.x);
}

// The rest of the game, which wakes at times of its own and looks at the effect when its move
// is over.
platform::Routine CoLookAt(const platform::SceneObject& part, std::vector<std::string>& events) {
    co_await platform::WaitForSeconds{1.0f};
    Note(events, "woke", 0);
    co_await platform::WaitForSeconds{0.5f};
    Note(events, "looked", part.localPosition.x);
}

struct Shown {
    // What the rest of the game saw, on which frames.
    Timeline game;
    // When the effect's steps were due and what it saw.
    std::vector<std::string> effect;
};

Shown PlayEffect(Clock clock, bool withEffect) {
    Harness h(clock);
    h.LoadScene(testing_support::kEmptyScene);
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    auto* counter = root.CreateChild<FrameCounter>();
    auto* effect = root.CreateChild<Effect>();
    auto* part = effect->CreateChild<platform::SceneObject>("part");
    h.StepFrames(1);
    Shown shown;
    const int framesBefore = counter->updates;
    if (withEffect) {
        effect->StartRoutine(CoShowEffect(*part, shown.effect));
    }
    counter->StartRoutine(CoLookAt(*part, shown.game.events));
    h.Advance(2);
    Note(shown.game.events, "end", part->localPosition.x);
    shown.game.updates = counter->updates - framesBefore;
    return shown;
}

// Fast-forward passes the effect's waits and its tween's end: the frames are those of the game
// without it. What it does on a passed wait comes on the next frame, timed from when it was due:
// its later waits come due on the steps of every frame, and its move, under way since then,
// stands where it stands frame by frame when the rest of the game looks.
TEST(FastForward, WhatOnlyDrawsEndsNoFrame) {
    const Shown everyFrame = PlayEffect(Clock::EveryFrame, true);
    const Shown fastForward = PlayEffect(Clock::FastForward, true);
    EXPECT_EQ(fastForward.game.events, everyFrame.game.events);
    EXPECT_EQ(fastForward.effect, everyFrame.effect);
    ASSERT_EQ(everyFrame.game.events.size(), 3u);
    EXPECT_EQ(everyFrame.effect.size(), 3u);
    EXPECT_NE(everyFrame.game.events[1].find(" x 60000"), std::string::npos)
        << "the move is over when the game looks";
    EXPECT_EQ(everyFrame.game.updates, 120);
    // Its last wait, due at 1.05 s, is caught up with on a step of its own once nothing else
    // is ahead: the only frame it adds.
    const Shown withoutEffect = PlayEffect(Clock::FastForward, false);
    EXPECT_EQ(withoutEffect.game.updates, 3) << "the wake-ups at 1 s and 1.5 s, then the rest";
    EXPECT_EQ(fastForward.game.updates, withoutEffect.game.updates + 1);
}

// An effect the rest of the game hears from: an on-complete of its tween, a routine awaiting
// its routine. Those ends come on their frames of every frame.
Timeline PlayHeardEffect(Clock clock) {
    Harness h(clock);
    h.LoadScene(testing_support::kEmptyScene);
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    auto* counter = root.CreateChild<FrameCounter>();
    auto* effect = root.CreateChild<Effect>();
    h.StepFrames(1);
    Timeline timeline;
    platform::Tween::LocalMoveX(effect, 10, 0.45f).OnComplete([&] {
        Note(timeline.events, "tween told", effect->localPosition.x);
    });
    const platform::RoutineHandle shown = effect->StartRoutine(CoRaiseAfter(0.7f));
    counter->StartRoutine(CoAwaitThenNote(shown, timeline.events));
    h.Advance(1.5);
    Note(timeline.events, "end", effect->localPosition.x);
    return timeline;
}

TEST(FastForward, WhatOnlyDrawsButIsHeardOfEndsItsFrame) {
    PlayOnBothClocks(PlayHeardEffect, 3);
}

}  // namespace
