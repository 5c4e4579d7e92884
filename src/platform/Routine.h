#pragma once

// Routines: the game's long flows (CoDeal, CoNextTurn, ...) as C++20 coroutines that advance
// once per frame.
//
//   Routine CoFlash(Card& card) {
//       card.SetHighlight(true);
//       co_await WaitForSeconds{0.6f};
//       co_await CoFade(card);            // waits for the whole of CoFade
//       co_await WaitUntil{[&] { return menu.isDone; }};
//   }
//   object.StartRoutine(CoFlash(card));   // starts it: runs at once up to its first wait
//
// Timing, on frame F (Time::frameCount() == F) of the App's loop:
// - StartRoutine runs the routine at once, within the caller, up to its first wait.
// - NextFrame resumes in the routine phase of frame F + 1.
// - NextAnimationFrame resumes in the routine phase of the next frame that runs, like
//   NextFrame, but a fast-forward frame does not stop for it: for routines that only move
//   things on the screen, reading Time::deltaTime for the steps the frame covered. A routine
//   that resumes from any other wait (or is started, or is woken by another's end) acts on
//   the last step of a fast-forward frame, as on a frame of its own frame by frame, and reads
//   Time::deltaTime of one step.
//   NextAnimationFrame{until} also gives the game time at which the motion ends: fast-forward
//   stops there as for a timed wait, so that a loop that asks Time::Reached(until) ends on
//   the frame it ends on frame by frame.
// - WaitForSeconds{s} resumes in the routine phase of the first frame after F whose
//   Time::time() is at least the time of frame F plus s (within 10 microseconds). At a fixed
//   step of 1/60 s, a wait of 0.6 s begun on frame 0 resumes on frame 36.
// - WaitUntil{p} goes on at once when p() is already true; otherwise p() is asked once per
//   frame in the routine phase, from frame F + 1 on, and the routine resumes on the first
//   frame it is true.
// - WaitForEndOfFrame resumes after rendering, at the end of frame F (of frame F + 1 when
//   awaited before any frame has begun or from an end-of-frame routine).
// - co_await on a Routine runs it at once as a child of the caller; the caller resumes in
//   the same frame, immediately after the child's last statement, with no frame lost. A child
//   that never waits finishes within the co_await and the caller goes straight on.
// - co_await on a RoutineHandle (a routine started elsewhere) resumes the caller in the same
//   frame as that routine finishes or is stopped; at once if it is not running.
//
// Ownership: a routine belongs to the SceneObject that started it and is stopped when that
// object is destroyed, deactivated (itself or an ancestor, in both cases) or despawned to its
// pool. The routines of all the objects that go are stopped in one sweep: a routine awaiting
// the handle of another one that goes with it is not resumed. Stopping a routine destroys its
// whole chain: the children it is awaiting are stopped with it (a routine started elsewhere
// and awaited through its handle is not). A routine that stops itself, or whose owner is
// destroyed while it runs, ends at its next wait.
//
// An exception that escapes a child is rethrown in its caller; one that escapes a started
// routine, or a WaitUntil condition asked by the runner, is logged as an error and ends that
// routine.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class SceneObject;
struct RoutineState;

// The coroutine type of a routine. Lazy: nothing runs until it is started or awaited.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(
                std::coroutine_handle<promise_type> finished) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        // Frames come from free lists by size, so that starting a routine or awaiting a child
        // reuses the memory of one that ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle coroutine) : handle(coroutine) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(handle); }

    // Awaiting a routine runs it as a child of the caller.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume();

    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

// What a suspended routine chain waits for.
enum class RoutineWait {
    None,
    NextFrame,
    AnimationFrame,
    Seconds,
    Until,
    EndOfFrame,
    Routine,
    Stopped
};

// The bookkeeping of one started routine and the chain of children it awaits.
struct RoutineState {
    Routine::Handle root;
    Routine::Handle leaf;
    SceneObject* owner = nullptr;
    std::string name;
    RoutineWait wait = RoutineWait::None;
    std::int64_t waitFrame = 0;
    double wakeTime = 0;
    std::function<bool()> until;
    std::shared_ptr<RoutineState> awaited;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    std::weak_ptr<RoutineState> self;
    bool waitBegunAtEndOfFrame = false;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    // Its owner only draws (SceneObject::onlyDraws): its waits do not end a fast-forward
    // frame, and a timed one passed by such a frame is timed on from when it was due.
    bool onlyDraws = false;
    // The game time the routine acts at since it last resumed: the current time, or for a
    // routine that only draws, the step on which its passed wait would have ended.
    double resumedAt = 0;
    // In the owner's list of its routines while it runs (see SceneObject::firstOwnedRoutine).
    bool filed = false;
    RoutineState* ownerPrev = nullptr;
    RoutineState* ownerNext = nullptr;
    // Start order: routines stopped together finish in the order they were started.
    std::uint64_t sequence = 0;
};

// A weak reference to a started routine: tells whether it still runs, can stop it, and can be
// awaited.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> routineState)
        : state(std::move(routineState)) {}

    bool IsRunning() const;
    void Stop() const;

    // Decided in await_suspend, which knows whether the caller is being stopped.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}

    const std::weak_ptr<RoutineState>& State() const { return state; }

private:
    std::weak_ptr<RoutineState> state;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

struct NextAnimationFrame {
    // The game time at which the motion ends; none by default.
    double until = std::numeric_limits<double>::infinity();
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

// g++ 12 destroys the temporaries of a co_await operand twice when they are not trivially
// destructible, so a predicate written inline may only capture by reference, `this`, or
// trivially destructible values (ints, pointers). Wrap anything else in a named lambda first:
//   auto stillLoading = [load] { return !load->isDone; };
//   co_await WaitUntil{[&] { return !stillLoading(); }};
template <typename F>
concept InlinePredicate =
    std::is_trivially_destructible_v<std::decay_t<F>> && std::is_invocable_r_v<bool, F&>;

struct WaitUntil {
    template <InlinePredicate F>
    WaitUntil(F&& condition)  // NOLINT(google-explicit-constructor)
        : predicate(std::forward<F>(condition)) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle caller);
    void await_resume() const noexcept {}

    std::function<bool()> predicate;
};

// The complement of WaitUntil.
struct WaitWhile {
    template <InlinePredicate F>
    WaitWhile(F&& condition)  // NOLINT(google-explicit-constructor)
        : predicate(std::forward<F>(condition)) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle caller);
    void await_resume() const noexcept {}

    std::function<bool()> predicate;
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

// Waits until the routine is stopped: for a routine that stands in for something else, which
// stops it when it is over. Never asked about in a frame, and no wake-up of its own.
struct WaitUntilStopped {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}
};

// Runs every started routine. One per process; the App drives its two phases each frame.
class RoutineRunner {
public:
    static RoutineRunner& Get();

    // Starts a routine: it runs at once up to its first wait. A routine started on an
    // inactive owner does not run (logged as a warning) and the handle is not running.
    RoutineHandle Start(Routine routine, SceneObject* owner, std::string name = {});

    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopNamed(SceneObject* owner, std::string_view name);
    void StopAllOwnedBy(SceneObject* owner);
    // Stops the routines of all these owners in one sweep: none of them resumes another.
    void StopAllOwnedBy(const std::vector<const SceneObject*>& owners);
    // Stops the routines of the object and its descendants (only those active by themselves,
    // when asked) in one sweep, walking only the parts of the tree that own routines.
    void StopSubtree(const SceneObject& top, bool selfActiveOnly);
    void StopAll();
    // The owner is going: routines of its that are still running (they end at their next
    // wait) no longer count as its own.
    void ForgetOwner(SceneObject* owner);

    // Routines of an owner that are still running.
    int CountOwnedBy(const SceneObject* owner) const;
    int Count() const;

    // The game time at which a routine will next resume by itself: the current time when one
    // resumes on the next frame (a frame wait, a condition that holds already, a stop to
    // finish), the earliest end of a timed wait otherwise, infinity when every routine waits
    // for something that only another event can bring. Animation frames do not count, as
    // they come with whatever frame runs next, but the end time of one does.
    // Routines that only draw do not count; the earliest time at which one of them will
    // resume by itself goes to drawingWake when asked.
    double NextWakeTime(double* drawingWake = nullptr);

    // The game time that the code running now acts at: Time::time(), but within a routine
    // that only draws and resumed after a passed wait, the time at which it was due (see
    // RoutineState::resumedAt), so that what it sets off keeps to its own schedule.
    double ActingTime() const;

    // Resumes the routines whose wait is over: once per frame after the objects' updates.
    void RunFramePhase();
    // Resumes the routines waiting for the end of the frame.
    void RunEndOfFramePhase();

    // Called by the awaitables.
    static void Suspend(Routine::Handle leaf, RoutineWait wait);
    static RoutineState* StateOf(Routine::Handle leaf);
    // A routine that is being stopped goes no further than its next wait, even one whose
    // condition already holds.
    static bool IsStopping(Routine::Handle leaf);
    void OnRootFinished(RoutineState& state);

private:
    using Matches = std::vector<std::shared_ptr<RoutineState>>;

    constexpr RoutineRunner() = default;
    void RunPhase(bool endOfFrame);
    bool IsWaitOver(RoutineState& state, bool endOfFrame);
    bool IsConditionMet(RoutineState& state);
    double ActingTimeOnResume(const RoutineState& state) const;
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    // Stops, in rounds until a round finds none, the running routines that gather adds.
    void StopGathered(const std::function<void(Matches&)>& gather);
    void SetWait(RoutineState& state, RoutineWait wait);
    void MarkStopping(RoutineState& state);
    void File(RoutineState& state);
    void Unfile(RoutineState& state);
    // Takes the finished routines out of the list, when nothing of the runner is under way.
    void Compact();

    static RoutineRunner instance;

    // In the order started. Finished ones stay until the runner is idle again, so that a phase
    // goes through the list as it stood when it began without copying it.
    std::vector<std::shared_ptr<RoutineState>> routines;
    int live = 0;
    // Calls of the runner under way (phases, resumes, finishes, stops).
    int busy = 0;
    std::uint64_t startCount = 0;
    // Unfinished routines waiting for the end of the frame, or marked to stop: without any,
    // the end-of-frame phase has nothing to do.
    int endOfFrameWaits = 0;
    int stopsPending = 0;
    bool inEndOfFramePhase = false;
    // The routine being resumed now, innermost (null outside any).
    RoutineState* acting = nullptr;
};

}  // namespace platform
