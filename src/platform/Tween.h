#pragma once

// Tweens: moves, scales, rotations, fades, colour changes, paths, scale shakes and plain
// values that run by themselves over game time, once per frame.
//
//   Tween::Scale(box, 1, 0.2f).SetEase(Ease::OutBack);
//   Tween::LocalMove(menu, {0, 3000, 0}, 0.8f).SetEase(Ease::InBack).OnComplete([&] { ... });
//   co_await Tween::Move(card, slot, 0.3f).SetEase(Ease::InSine);   // inside a routine
//   Tween::Kill(card);                                               // stops the card's tweens
//
// Timing, for a tween made on frame F (Time::frameCount() == F), with delay D (0 unless set)
// and duration d:
// - Tweens advance in the App's tween phase, after the objects' updates and before the routine
//   phase. A tween advances by the length of every frame after F; the frame it is made in does
//   not count.
// - Its start value is read in the first tween phase in which the time since F reaches D
//   (so with no delay, in F's own tween phase when it is made in an Update, else in F + 1's).
// - It holds its exact end value from the first frame whose time since F reaches D + d,
//   within 10 microseconds, and its on-complete runs in that frame's tween phase. At a fixed
//   step of 1/60 s, a 0.3 s tween made on frame 0 ends on frame 18, the frame on which
//   WaitForSeconds{0.3f} begun on frame 0 resumes (after the tween phase, so it sees the end
//   value).
// - A tween of duration 0 ends in the next tween phase.
// - co_await on a handle resumes the routine in the same frame as the tween ends: in the
//   tween phase right after its on-complete, or within the Kill that stops it; at once when
//   the tween is not running. Awaiting never loses a frame.
//
// Targets are held by ObjectRef: a tween whose target is destroyed (or marked for
// destruction) or despawned to its pool stops in its next tween phase without touching it or
// running its on-complete; routines awaiting it go on. Deactivating a target does not stop its
// tweens. A new tween does not stop older ones on the same target: kill them first where both
// would write the same value.
//
// Options are set on the handle in the frame the tween is made, before it starts.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Ease.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace platform {

class SceneObject;
struct TweenState;

// How a path tween goes through its points.
enum class PathType { Linear, CatmullRom };

// How a rotation tween reaches its angle: by the shorter way round (from -270 to 0 turns by
// -90, so that tweens to -90, -180, -270, 0 circle on), or through every degree in between.
enum class RotateMode { Shortest, Exact };

// A weak reference to a tween: sets its options, tells whether it still runs, can stop it,
// and can be awaited by a routine. Setters return the handle so that they can be chained.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> tweenState) : state(std::move(tweenState)) {}

    TweenHandle SetEase(Ease ease) const;
    // An unknown name is logged and keeps the tween's current ease.
    TweenHandle SetEase(std::string_view easeName) const;
    // Seconds of game time before the tween reads its start value and begins to move.
    TweenHandle SetDelay(float seconds) const;
    // The end value is taken as an offset from the start value (moves, scales, rotations).
    TweenHandle SetRelative(bool relative = true) const;
    TweenHandle OnComplete(std::function<void()> callback) const;

    // True from the tween's making, delay included, until it ends or is killed.
    bool IsRunning() const;
    // Stops the tween; with complete, first puts it at its end value and runs its on-complete.
    void Kill(bool complete = false) const;

    TweenHandle WaitForCompletion() const { return *this; }
    // Decided in await_suspend, which knows whether the caller is being stopped.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle caller) const;
    void await_resume() const noexcept {}

    const std::weak_ptr<TweenState>& State() const { return state; }

private:
    std::weak_ptr<TweenState> state;
};

// Starts tweens. Positions are world positions unless the name says Local; rotations are
// degrees about z; durations and delays are seconds. A null target, or a fade or tint of an
// object that is not Colored, is logged as an error and gives a handle that is not running.
class Tween {
public:
    static TweenHandle Move(SceneObject* target, Vector3 to, float duration);
    static TweenHandle MoveX(SceneObject* target, float to, float duration);
    static TweenHandle MoveY(SceneObject* target, float to, float duration);
    static TweenHandle LocalMove(SceneObject* target, Vector3 to, float duration);
    static TweenHandle LocalMoveX(SceneObject* target, float to, float duration);
    static TweenHandle LocalMoveY(SceneObject* target, float to, float duration);
    // The local scale; a single number scales all three axes.
    static TweenHandle Scale(SceneObject* target, Vector3 to, float duration);
    static TweenHandle Scale(SceneObject* target, float to, float duration);
    // Ends at exactly the angle given, whichever way it turned.
    static TweenHandle Rotate(SceneObject* target, float degrees, float duration,
                              RotateMode mode = RotateMode::Shortest);
    static TweenHandle LocalRotate(SceneObject* target, float degrees, float duration,
                                   RotateMode mode = RotateMode::Shortest);
    // The alpha of a Colored target; its red, green and blue stay free for other tweens.
    static TweenHandle Fade(SceneObject* target, float alpha, float duration);
    // All four channels of a Colored target.
    static TweenHandle Tint(SceneObject* target, Color to, float duration);
    // From the target's world position through the points in order, at an even speed along
    // the way (the ease shapes the progress along the whole path). A Catmull-Rom path passes
    // through every point on a smooth curve.
    static TweenHandle Path(SceneObject* target, std::vector<Vector3> points, float duration,
                            PathType type = PathType::CatmullRom);
    // Shakes the local scale (x and y) by random offsets of up to strength, vibrato times a
    // second, each turned from the last by 180 degrees give or take randomness degrees;
    // fadeOut shrinks them towards the end. Ends at the scale it began from. Linear by default.
    static TweenHandle ShakeScale(SceneObject* target, float duration, float strength = 1,
                                  int vibrato = 10, float randomness = 90, bool fadeOut = true);
    // A value handed to the setter on every tween phase, the end value last. With an owner
    // the tween is killed with the owner's tweens and stops when the owner is gone.
    static TweenHandle Value(float from, float to, float duration,
                             std::function<void(float)> setter, SceneObject* owner = nullptr);
    static TweenHandle Value(Vector3 from, Vector3 to, float duration,
                             std::function<void(Vector3)> setter, SceneObject* owner = nullptr);

    // Stops every tween of the target (of the owner, for values). With complete, each is put at
    // its end value and runs its on-complete first. Returns how many were stopped.
    static int Kill(const SceneObject* target, bool complete = false);
    // Stops every tween of the program.
    static int KillAll(bool complete = false);
    static bool IsTweening(const SceneObject* target);
};

// Runs every tween. One per process; the App advances it once per frame.
class TweenManager {
public:
    static TweenManager& Get();

    // The tween phase of a frame (the App calls this).
    void Update(float deltaSeconds);
    // Drops every tween without running on-completes (a new App).
    void Reset();

    int Kill(const SceneObject* target, bool complete);
    int KillAll(bool complete);
    void Kill(const std::shared_ptr<TweenState>& tween, bool complete);
    int Count() const { return runningCount; }
    // The game time of the next start (the end of a delay) of a tween that shares its target
    // with another running one, or of the next end of a tween: the current time when one acts
    // on the next frame, infinity when no tween runs.
    // Tweens of objects that only draw (SceneObject::onlyDraws), with no on-complete and no
    // routine awaiting them, do not count: the earliest start or end of one of them goes to
    // drawingEvent when asked.
    double NextEventTime(double* drawingEvent = nullptr) const;
    int CountOf(const SceneObject* target) const;

    // Registers a tween made by Tween (engine bookkeeping).
    TweenHandle Add(std::shared_ptr<TweenState> tween);

private:
    // The running tweens of one target slot, in the order made.
    struct TargetTweens {
        TweenState* first = nullptr;
        TweenState* last = nullptr;
    };

    constexpr TweenManager() = default;
    void Advance(TweenState& tween, float deltaSeconds);
    void CompleteNow(TweenState& tween);
    void Finish(TweenState& tween, bool runOnComplete);
    void File(TweenState& tween);
    // Takes a finished tween out of its target's list.
    void Unfile(TweenState& tween);
    void DropFinished();

    static TweenManager instance;

    // In the order made; finished ones stay until the end of the tween phase (or the next
    // Add outside it, once they outnumber the running ones).
    std::vector<std::shared_ptr<TweenState>> tweens;
    // The running tweens of each target, by the target's slot, for Kill and IsTweening.
    std::vector<TargetTweens> byTarget;
    int runningCount = 0;
    std::uint64_t madeCount = 0;
    // Calls of the manager under way (tween phases, kills, finishes): finished tweens stay in
    // the list, and alive, while any runs.
    int busy = 0;
};

}  // namespace platform
