/*
 * Each Tween factory builds a driver that knows how to read and write one property, wraps it in a
 * TweenState and hands it to the TweenManager, which advances it in Update. A driver gets Begin
 * once, after the delay, then Apply with eased progress, and End when the tween completes.
 * Completions and kills pass through Finish, which runs the on-complete and then releases awaiting
 * routines. Since those callbacks can make or kill tweens, the busy counter holds back removal
 * from the list while any walk or callback is under way.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <numbers>
#include <random>

#include "platform/BlockPool.h"
#include "platform/Colored.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace platform {
namespace {

// Elapsed time is a sum of frame deltas and may fall a hair short of a delay or duration; this
// slack keeps that from costing one more frame.
constexpr double kTimeTolerance = 1e-5;
// A curve through four points has three segments, so 3 * 16 samples plus the final point make 49.
constexpr int kCurveSamplesPerSegment = 16;

// What a tween changes: reads its start value, writes a point of the way, writes its end.
class TweenDriver {
public:
    // Being virtual also matters to the sized delete below: a delete through the base passes the
    // derived driver's size, the same one Take was given.
    virtual ~TweenDriver() = default;
    static void* operator new(std::size_t size) { return block_pool::Take(size); }
    static void operator delete(void* driver, std::size_t size) noexcept {
        block_pool::Give(driver, size);
    }
    // Called once, when the delay is over and not when the tween is made, so the start value is
    // the one the target has by then.
    virtual void Begin(SceneObject* target, bool relative) = 0;
    virtual void Apply(SceneObject* target, float eased) = 0;
    // Writes the exact end value, free of the rounding an interpolation at 1 could leave.
    virtual void End(SceneObject* target) = 0;
};

// Brings an angle into (-180, 180]: 270 becomes -90 and -190 becomes 170, while both 180 and -180
// give 180. fmod keeps the sign of its input, hence the two corrections.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180) {
        wrapped -= 360;
    } else if (wrapped <= -180) {
        wrapped += 360;
    }
    return wrapped;
}

// A value read from and written to the target (or only written, for a plain value tween:
// Get is then std::nullptr_t).
template <typename V, typename Get, typename Set>
class PropertyDriver final : public TweenDriver {
public:
    PropertyDriver(Get getter, Set setter, V from, V to, bool shortest)
        : get(std::move(getter)),
          set(std::move(setter)),
          start(from),
          target(to),
          way(to),
          shortestTurn(shortest) {}

    void Begin(SceneObject* object, bool relative) override {
        // A value tween has nothing to read and keeps the start it was constructed with.
        if constexpr (!std::is_same_v<Get, std::nullptr_t>) {
            start = get(*object);
        }
        // For a type without operator+ this block compiles away, and a relative tween of it runs
        // to the absolute target.
        if constexpr (requires(V a) { a + a; }) {
            if (relative) {
                target = start + target;
            }
        }
        way = target;
        if constexpr (std::is_same_v<V, float>) {
            if (shortestTurn && !relative) {
                // From 350 to 10 the difference of -340 wraps to 20, so Apply runs from 350 up to
                // 370 and End then writes 10, the same direction. A relative turn is left
                // unwrapped so that turning by 720 really makes two rounds.
                way = start + WrapDegrees(target - start);
            }
        }
    }
    void Apply(SceneObject* object, float eased) override { set(object, Lerp(start, way, eased)); }
    void End(SceneObject* object) override { set(object, target); }

private:
    Get get;
    Set set;
    V start;
    V target;
    V way;
    // Rotations go the shorter way round.
    bool shortestTurn = false;
};

// Passing nullptr as the getter deduces Get as std::nullptr_t, which is what marks a value tween
// for Begin.
template <typename V, typename Get, typename Set>
std::unique_ptr<TweenDriver> MakeDriver(Get get, Set set, V from, V to, bool shortestTurn = false) {
    return std::make_unique<PropertyDriver<V, Get, Set>>(std::move(get), std::move(set), from, to,
                                                         shortestTurn);
}

// One generator with a fixed seed serves all the shakes, so the same shakes started in the same
// order come out alike. TweenManager::Reset seeds it again with the same number.
std::mt19937& ShakeRandom() {
    static std::mt19937 random(20240611u);
    return random;
}

// Moves the scale in straight lines through a list of offsets around the scale found at the start.
// The first and last offsets are zero, so the shake leaves from that scale and returns to it.
class ShakeScaleDriver final : public TweenDriver {
public:
    ShakeScaleDriver(float shakeDuration, float shakeStrength, int shakeVibrato,
                     float shakeRandomness, bool shakeFadeOut)
        : duration(shakeDuration),
          strength(shakeStrength),
          vibrato(shakeVibrato),
          randomness(std::clamp(shakeRandomness, 0.0f, 180.0f)),
          fadeOut(shakeFadeOut) {}

    void Begin(SceneObject* object, bool) override {
        base = object->localScale;
        // A vibrato of 10 over 0.5 seconds gives 5 steps: the zero start, four random offsets and
        // the closing zero, six entries with five segments. The minimum of 2 guarantees at least
        // one swing out and back.
        const int steps = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        std::uniform_real_distribution<float> anyAngle(0, 360);
        std::uniform_real_distribution<float> turn(-randomness, randomness);
        offsets.assign(1, Vector2{});
        float angle = anyAngle(ShakeRandom());
        for (int i = 1; i < steps; ++i) {
            if (i > 1) {
                // Each swing goes to the opposite side, give or take the randomness: 0 shakes
                // along a single line, 180 allows any direction. The first swing keeps the random
                // angle drawn above.
                angle += 180 + turn(ShakeRandom());
            }
            // With fade-out and 5 steps the four swings reach 4/5, 3/5, 2/5 and 1/5 of the
            // strength.
            const float reach =
                fadeOut ? strength * static_cast<float>(steps - i) / static_cast<float>(steps)
                        : strength;
            const float radians = angle * std::numbers::pi_v<float> / 180;
            offsets.push_back({std::cos(radians) * reach, std::sin(radians) * reach});
        }
        offsets.push_back({});
    }
    void Apply(SceneObject* object, float eased) override {
        const float segments = static_cast<float>(offsets.size() - 1);
        // Eases that overshoot are clamped, since there are no offsets outside 0 to 1.
        const float along = std::clamp(eased, 0.0f, 1.0f) * segments;
        // With five segments, 0.5 gives 2.5: segment 2, halfway along. At exactly 1 the cap picks
        // the last segment with within at 1, so that index + 1 stays inside the list.
        const auto index = std::min(static_cast<std::size_t>(along), offsets.size() - 2);
        const float within = along - static_cast<float>(index);
        const Vector2 from = offsets[index];
        const Vector2 to = offsets[index + 1];
        // Built from base each time and not from the current scale, so offsets don't pile up; z
        // keeps its starting value.
        object->localScale = {base.x + Lerp(from.x, to.x, within),
                              base.y + Lerp(from.y, to.y, within), base.z};
    }
    void End(SceneObject* object) override { object->localScale = base; }

private:
    float duration;
    float strength;
    int vibrato;
    float randomness;
    bool fadeOut;
    Vector3 base;
    std::vector<Vector2, block_pool::Allocator<Vector2>> offsets;
};

// A point on the curve between from and to: t = 0 gives from and t = 1 gives to. The outer two
// points only shape the tangents, which is what joins neighbouring segments smoothly.
Vector3 CatmullRom(Vector3 before, Vector3 from, Vector3 to, Vector3 after, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    auto axis = [&](float p0, float p1, float p2, float p3) {
        return 0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                       (3 * p1 - p0 - 3 * p2 + p3) * t3);
    };
    return {axis(before.x, from.x, to.x, after.x), axis(before.y, from.y, to.y, after.y),
            axis(before.z, from.z, to.z, after.z)};
}

// Begin turns the path into a polyline with the running length at each sample, and Apply looks up
// a position by distance travelled. Progress is thus spread evenly over the length, however
// unevenly the waypoints lie.
class PathDriver final : public TweenDriver {
public:
    PathDriver(std::vector<Vector3> pathPoints, PathType pathType)
        : waypoints(std::move(pathPoints)), type(pathType) {}

    void Begin(SceneObject* object, bool) override {
        Points points;
        // The path begins where the object stands when the delay is over; the waypoints are world
        // positions, and the relative flag has no effect here.
        points.push_back(object->position());
        for (const Vector3& point : waypoints) {
            // A waypoint on top of the previous one would add a segment of no length and distort
            // the tangents beside it. If all of them are dropped, the single sample left has
            // distance 0 and PointAt returns it.
            if ((point - points.back()).Length() > 1e-6f) {
                points.push_back(point);
            }
        }
        samples.clear();
        // Two points have no bend to smooth, so a curved type also takes the straight line.
        if (type == PathType::Linear || points.size() < 3) {
            samples = points;
        } else {
            const std::size_t last = points.size() - 1;
            for (std::size_t i = 0; i < last; ++i) {
                // The ends lack an outer neighbour, so one is mirrored across the end point: with
                // x going from 10 to 30, the point before is at -10.
                const Vector3 before = i == 0 ? points[0] * 2 - points[1] : points[i - 1];
                const Vector3 after =
                    i + 1 == last ? points[last] * 2 - points[last - 1] : points[i + 2];
                // Stops short of t = 1, because that point is the next segment's t = 0; only the
                // very last point has to be added after the loops.
                for (int k = 0; k < kCurveSamplesPerSegment; ++k) {
                    const float t = static_cast<float>(k) / kCurveSamplesPerSegment;
                    samples.push_back(CatmullRom(before, points[i], points[i + 1], after, t));
                }
            }
            samples.push_back(points[last]);
        }
        // Runs parallel to samples: entry i is the length of the polyline up to sample i, never
        // decreasing, as the binary search in PointAt requires.
        distances.assign(1, 0.0f);
        for (std::size_t i = 1; i < samples.size(); ++i) {
            distances.push_back(distances.back() + (samples[i] - samples[i - 1]).Length());
        }
    }
    void Apply(SceneObject* object, float eased) override {
        object->SetPosition(PointAt(std::clamp(eased, 0.0f, 1.0f) * distances.back()));
    }
    void End(SceneObject* object) override {
        // Uses the waypoint as given, so the object lands exactly there whatever the sampling did.
        if (!waypoints.empty()) {
            object->SetPosition(waypoints.back());
        }
    }

private:
    // Finds the first sample beyond the distance and interpolates from the one before it. With
    // distances 0, 3 and 10, a distance of 5 finds index 2 and goes 2/7 of the way from sample 1
    // to sample 2. At the full length nothing lies beyond, and the last sample is the answer.
    Vector3 PointAt(float distance) const {
        auto above = std::upper_bound(distances.begin(), distances.end(), distance);
        if (above == distances.end()) {
            return samples.back();
        }
        const auto index = static_cast<std::size_t>(above - distances.begin());
        if (index == 0) {
            return samples.front();
        }
        const float span = distances[index] - distances[index - 1];
        const float within = span > 0 ? (distance - distances[index - 1]) / span : 0;
        return Lerp(samples[index - 1], samples[index], within);
    }

    // The curve is sampled anew on every start: its memory comes from the engine's free lists.
    using Points = std::vector<Vector3, block_pool::Allocator<Vector3>>;

    std::vector<Vector3> waypoints;
    PathType type;
    Points samples;
    std::vector<float, block_pool::Allocator<float>> distances;
};

SceneObject* Resolve(const TweenState& tween);

}  // namespace

// One running tween.
struct TweenState {
    std::unique_ptr<TweenDriver> driver;
    ObjectRef<> target;
    // Tells a tween made without a target, which runs on its own, from one whose target is gone,
    // which must end.
    bool hasTarget = false;
    // Its target (or owner) only draws: see TweenManager::NextEventTime.
    bool onlyDraws = false;
    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    bool relative = false;
    std::function<void()> onComplete;
    // Routines standing in for the routines that await this tween (see await_suspend).
    std::vector<RoutineHandle, block_pool::Allocator<RoutineHandle>> waiters;
    // The target's slot, under which the manager files the tween (0 without a target), and
    // the tween's neighbours among that slot's tweens while it runs.
    std::uint32_t targetSlot = 0;
    TweenState* previousOfTarget = nullptr;
    TweenState* nextOfTarget = nullptr;
    // Whether the tween is linked into its slot's list; Unfile does nothing when it isn't.
    bool filed = false;
    // Made order: a kill of a target's tweens leaves alone those its on-completes make.
    std::uint64_t sequence = 0;
    // Advance adds no time on this frame, as the frame's delta covers time from before the tween
    // was made.
    std::int64_t madeOnFrame = 0;
    // Counts from the making and so includes the delay; the running time is elapsed - delay.
    double elapsed = 0;
    bool started = false;
    // Set before any callback runs. A finished tween may linger in the manager's list until
    // DropFinished, so walks over the list check this first.
    bool finished = false;
};

namespace {

// An object already being destroyed counts as gone, so drivers don't write to it during its
// teardown.
SceneObject* Resolve(const TweenState& tween) {
    SceneObject* object = tween.target.Get();
    return object && !object->isBeingDestroyed() ? object : nullptr;
}

TweenHandle Make(std::unique_ptr<TweenDriver> driver, SceneObject* target, float duration,
                 Ease ease = kDefaultEase) {
    auto tween = std::allocate_shared<TweenState>(block_pool::Allocator<TweenState>{});
    tween->driver = std::move(driver);
    tween->target = target;
    tween->hasTarget = target != nullptr;
    tween->onlyDraws = target && target->onlyDraws();
    tween->targetSlot = target ? target->slot() : 0;
    // A negative duration becomes 0, and such a tween ends in the same Advance that starts it.
    tween->duration = std::max(0.0f, duration);
    tween->ease = ease;
    return TweenManager::Get().Add(std::move(tween));
}

template <typename V, typename Get, typename Set>
TweenHandle MakeProperty(SceneObject* target, std::string_view kind, Get get, Set set, V to,
                         float duration, bool shortestTurn = false) {
    if (!target) {
        Log::Error("{} tween without a target", kind);
        return {};
    }
    // The first `to` only fills the start value's place: these drivers have a getter, and Begin
    // overwrites it.
    return Make(MakeDriver<V>(std::move(get), std::move(set), to, to, shortestTurn), target,
                duration);
}

Colored* ColoredOf(SceneObject* target, std::string_view kind) {
    if (!target) {
        Log::Error("{} tween without a target", kind);
        return nullptr;
    }
    auto* colored = dynamic_cast<Colored*>(target);
    if (!colored) {
        Log::Error("{} tween on {}: the object has no colour", kind, target->name);
    }
    return colored;
}

// World rotation is the parent's plus the local one, so Rotate subtracts this to get the local
// value to write.
float ParentRotation(const SceneObject& object) {
    return object.parent() ? object.parent()->rotation() : 0;
}

// Every end of a tween (its completion, a kill, a stop for its target, a reset of the manager)
// stops the routines standing in for its awaiters, so the stand-in is not asked every frame.
Routine CoAwaitTween() {
    co_await WaitUntilStopped{};
}

}  // namespace

// The handle doesn't keep its tween alive. Once the manager has let go of it, this and the setters
// below do nothing, yet still return a handle so that chained calls work.
TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (auto tween = state.lock()) {
        tween->ease = ease;
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(std::string_view easeName) const {
    if (auto tween = state.lock()) {
        tween->ease = EaseByName(easeName, tween->ease);
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (auto tween = state.lock()) {
        // The running time is elapsed - delay, so a new delay after the start would make the value
        // jump.
        if (tween->started) {
            Log::Warning("SetDelay on a tween that has already started");
        } else {
            tween->delay = std::max(0.0f, seconds);
        }
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (auto tween = state.lock()) {
        // Only Begin reads the flag, so a change after the start would have no effect.
        if (tween->started) {
            Log::Warning("SetRelative on a tween that has already started");
        } else {
            tween->relative = relative;
        }
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    // Replaces an earlier callback; there is one to a tween. A finished tween takes none, since
    // nothing would run it.
    if (auto tween = state.lock(); tween && !tween->finished) {
        tween->onComplete = std::move(callback);
    }
    return *this;
}

// True during the delay as well, before the target has been touched.
bool TweenHandle::IsRunning() const {
    auto tween = state.lock();
    return tween && !tween->finished;
}

void TweenHandle::Kill(bool complete) const {
    if (auto tween = state.lock()) {
        TweenManager::Get().Kill(tween, complete);
    }
}

// Returning true leaves the caller suspended, false lets it carry on at once. A tween that is gone
// or finished therefore costs its awaiter no frame.
bool TweenHandle::await_suspend(Routine::Handle caller) const {
    if (RoutineRunner::IsStopping(caller)) {
        return true;
    }
    auto tween = state.lock();
    if (!tween || tween->finished) {
        return false;
    }
    // The caller awaits a stand-in routine that the tween stops when it ends: a routine
    // awaiting another through its handle resumes within that one's stop, in the same frame.
    RoutineHandle standIn = RoutineRunner::Get().Start(CoAwaitTween(), nullptr, "tween");
    if (!standIn.IsRunning()) {
        return false;
    }
    tween->waiters.push_back(standIn);
    standIn.await_suspend(caller);
    return true;
}

TweenHandle Tween::Move(SceneObject* target, Vector3 to, float duration) {
    return MakeProperty<Vector3>(
        target, "Move", [](SceneObject& o) { return o.position(); },
        [](SceneObject* o, Vector3 v) { o->SetPosition(v); }, to, duration);
}

TweenHandle Tween::MoveX(SceneObject* target, float to, float duration) {
    return MakeProperty<float>(
        target, "MoveX", [](SceneObject& o) { return o.position().x; },
        [](SceneObject* o, float v) {
            // Reads the position afresh on each write and changes x alone, so a MoveY can run on
            // the same object at the same time.
            Vector3 position = o->position();
            position.x = v;
            o->SetPosition(position);
        },
        to, duration);
}

TweenHandle Tween::MoveY(SceneObject* target, float to, float duration) {
    return MakeProperty<float>(
        target, "MoveY", [](SceneObject& o) { return o.position().y; },
        [](SceneObject* o, float v) {
            Vector3 position = o->position();
            position.y = v;
            o->SetPosition(position);
        },
        to, duration);
}

TweenHandle Tween::LocalMove(SceneObject* target, Vector3 to, float duration) {
    return MakeProperty<Vector3>(
        target, "LocalMove", [](SceneObject& o) { return o.localPosition; },
        [](SceneObject* o, Vector3 v) { o->localPosition = v; }, to, duration);
}

TweenHandle Tween::LocalMoveX(SceneObject* target, float to, float duration) {
    return MakeProperty<float>(
        target, "LocalMoveX", [](SceneObject& o) { return o.localPosition.x; },
        [](SceneObject* o, float v) { o->localPosition.x = v; }, to, duration);
}

TweenHandle Tween::LocalMoveY(SceneObject* target, float to, float duration) {
    return MakeProperty<float>(
        target, "LocalMoveY", [](SceneObject& o) { return o.localPosition.y; },
        [](SceneObject* o, float v) { o->localPosition.y = v; }, to, duration);
}

TweenHandle Tween::Scale(SceneObject* target, Vector3 to, float duration) {
    return MakeProperty<Vector3>(
        target, "Scale", [](SceneObject& o) { return o.localScale; },
        [](SceneObject* o, Vector3 v) { o->localScale = v; }, to, duration);
}

TweenHandle Tween::Scale(SceneObject* target, float to, float duration) {
    return Scale(target, Vector3{to, to, to}, duration);
}

TweenHandle Tween::Rotate(SceneObject* target, float degrees, float duration, RotateMode mode) {
    return MakeProperty<float>(
        target, "Rotate", [](SceneObject& o) { return o.rotation(); },
        [](SceneObject* o, float v) { o->localRotation = v - ParentRotation(*o); }, degrees,
        duration, mode == RotateMode::Shortest);
}

TweenHandle Tween::LocalRotate(SceneObject* target, float degrees, float duration,
                               RotateMode mode) {
    return MakeProperty<float>(
        target, "LocalRotate", [](SceneObject& o) { return o.localRotation; },
        [](SceneObject* o, float v) { o->localRotation = v; }, degrees, duration,
        mode == RotateMode::Shortest);
}

TweenHandle Tween::Fade(SceneObject* target, float alpha, float duration) {
    Colored* colored = ColoredOf(target, "Fade");
    if (!colored) {
        return {};
    }
    // The captured pointer is another view of the target itself. It is used only from driver
    // calls, which the manager makes after Resolve has found the target alive.
    return MakeProperty<float>(
        target, "Fade", [colored](SceneObject&) { return colored->color().a; },
        [colored](SceneObject*, float v) {
            // Takes the current colour each time, so changes made to red, green and blue during
            // the fade are kept.
            Color color = colored->color();
            color.a = v;
            colored->SetColor(color);
        },
        alpha, duration);
}

TweenHandle Tween::Tint(SceneObject* target, Color to, float duration) {
    Colored* colored = ColoredOf(target, "Tint");
    if (!colored) {
        return {};
    }
    return MakeProperty<Color>(
        target, "Tint", [colored](SceneObject&) { return colored->color(); },
        [colored](SceneObject*, Color v) { colored->SetColor(v); }, to, duration);
}

TweenHandle Tween::Path(SceneObject* target, std::vector<Vector3> points, float duration,
                        PathType type) {
    if (!target) {
        Log::Error("Path tween without a target");
        return {};
    }
    if (points.empty()) {
        Log::Error("Path tween on {} without points", target->name);
        return {};
    }
    return Make(std::make_unique<PathDriver>(std::move(points), type), target, duration);
}

TweenHandle Tween::ShakeScale(SceneObject* target, float duration, float strength, int vibrato,
                              float randomness, bool fadeOut) {
    if (!target) {
        Log::Error("ShakeScale tween without a target");
        return {};
    }
    // The driver gets the duration too, since the number of swings depends on it. Linear easing
    // spaces the swings evenly in time; the dying away comes from the fade-out in the offsets.
    return Make(std::make_unique<ShakeScaleDriver>(std::max(0.0f, duration), strength, vibrato,
                                                   randomness, fadeOut),
                target, duration, Ease::Linear);
}

// An owner ties the tween's life to an object: once that is gone the tween ends without
// on-complete, and Kill on the owner finds it. Without one it runs until its end, a kill through
// its handle, KillAll or a Reset.
TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> setter,
                         SceneObject* owner) {
    return Make(
        MakeDriver<float>(
            nullptr, [set = std::move(setter)](SceneObject*, float v) { set(v); }, from, to),
        owner, duration);
}

TweenHandle Tween::Value(Vector3 from, Vector3 to, float duration,
                         std::function<void(Vector3)> setter, SceneObject* owner) {
    return Make(
        MakeDriver<Vector3>(
            nullptr, [set = std::move(setter)](SceneObject*, Vector3 v) { set(v); }, from, to),
        owner, duration);
}

int Tween::Kill(const SceneObject* target, bool complete) {
    return TweenManager::Get().Kill(target, complete);
}

int Tween::KillAll(bool complete) {
    return TweenManager::Get().KillAll(complete);
}

// Tweens still in their delay count too.
bool Tween::IsTweening(const SceneObject* target) {
    return TweenManager::Get().CountOf(target) > 0;
}

// Initialised at compile time, so code in other static initialisers can use the manager whatever
// their order.
constinit TweenManager TweenManager::instance;

TweenManager& TweenManager::Get() {
    return instance;
}

TweenHandle TweenManager::Add(std::shared_ptr<TweenState> tween) {
    tween->madeOnFrame = Time::frameCount();
    // Made by a routine that only draws and acts behind the clock (a wait of its that a
    // fast-forward frame went past): the tween has run since then, as it would have frame by
    // frame.
    if (tween->onlyDraws) {
        // If the routine acts at 2.00 while the clock already reads 2.05, the tween starts out
        // with 0.05 elapsed.
        tween->elapsed = std::max(0.0, Time::time() - RoutineRunner::Get().ActingTime());
    }
    tween->sequence = ++madeCount;
    if (tween->hasTarget) {
        File(*tween);
    }
    ++runningCount;
    // Tweens killed outside Update stay in the list, so making and killing many between updates
    // would let it grow. At 40 entries with 15 running it is cleaned, with 25 running it is left.
    // The busy check matters because walks go by index and callbacks hold references into the
    // states.
    if (busy == 0 && tweens.size() >= 32 &&
        tweens.size() > 2 * static_cast<std::size_t>(runningCount)) {
        DropFinished();
    }
    tweens.push_back(tween);
    return TweenHandle(tween);
}

// Appends to the slot's doubly linked list, which keeps it in made order; Kill relies on that
// order. The links run through the states themselves, so growing byTarget doesn't disturb them.
void TweenManager::File(TweenState& tween) {
    if (byTarget.size() <= tween.targetSlot) {
        byTarget.resize(tween.targetSlot + 1);
    }
    TargetTweens& list = byTarget[tween.targetSlot];
    tween.previousOfTarget = list.last;
    tween.nextOfTarget = nullptr;
    (list.last ? list.last->nextOfTarget : list.first) = &tween;
    list.last = &tween;
    tween.filed = true;
}

// Where a neighbour is missing, the list's own end is updated instead: taking A out of A, B, C
// makes B the first and leaves B without a previous one.
void TweenManager::Unfile(TweenState& tween) {
    if (!tween.filed) {
        return;
    }
    TargetTweens& list = byTarget[tween.targetSlot];
    (tween.previousOfTarget ? tween.previousOfTarget->nextOfTarget : list.first) =
        tween.nextOfTarget;
    (tween.nextOfTarget ? tween.nextOfTarget->previousOfTarget : list.last) =
        tween.previousOfTarget;
    tween.previousOfTarget = tween.nextOfTarget = nullptr;
    tween.filed = false;
}

// Destroys states that nothing else holds, so it may run only while busy is 0.
void TweenManager::DropFinished() {
    std::erase_if(tweens, [](const auto& tween) { return tween->finished; });
}

void TweenManager::Update(float deltaSeconds) {
    // Tweens made during the phase wait for the next one; finished ones leave the list after
    // it, so that nothing is copied or moved while it runs.
    ++busy;
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count && i < tweens.size(); ++i) {
        // Refers to the state and not to the list's entry, so it stays good when a callback adds a
        // tween and the vector reallocates.
        TweenState& tween = *tweens[i];
        if (!tween.finished) {
            Advance(tween, deltaSeconds);
        }
    }
    if (--busy == 0) {
        DropFinished();
    }
}

// One frame of one tween: check the target, add the time, start once the delay is over, then
// either write a point of the way or end. A long frame can do all of it in one call.
void TweenManager::Advance(TweenState& tween, float deltaSeconds) {
    SceneObject* object = nullptr;
    if (tween.hasTarget) {
        object = Resolve(tween);
        if (!object) {
            // With the target gone there is nothing to complete: the on-complete is skipped, but
            // awaiting routines are still released.
            Finish(tween, false);
            return;
        }
    }
    if (tween.madeOnFrame < Time::frameCount()) {
        tween.elapsed += deltaSeconds;
    }
    if (!tween.started) {
        if (tween.elapsed + kTimeTolerance < tween.delay) {
            return;
        }
        tween.started = true;
        tween.driver->Begin(object, tween.relative);
    }
    // Time beyond the delay isn't lost: with a delay of 0.1 and 0.12 elapsed, the first value
    // written is that of 0.02.
    const double running = tween.elapsed - tween.delay;
    if (running + kTimeTolerance >= tween.duration) {
        tween.driver->End(object);
        Finish(tween, true);
        return;
    }
    // The duration is above 0 here, because the test before it catches every tween of zero length.
    const auto progress = static_cast<float>(running / tween.duration);
    tween.driver->Apply(object, ApplyEase(tween.ease, progress));
}

// Jumps to the end in one go, through the same Finish as a natural end, so on-complete runs.
void TweenManager::CompleteNow(TweenState& tween) {
    SceneObject* object = nullptr;
    if (tween.hasTarget) {
        object = Resolve(tween);
        if (!object) {
            Finish(tween, false);
            return;
        }
    }
    // Even a tween still in its delay needs Begin first: a relative target is worked out there,
    // and the shake notes there the scale that its End restores.
    if (!tween.started) {
        tween.started = true;
        tween.driver->Begin(object, tween.relative);
    }
    tween.driver->End(object);
    Finish(tween, true);
}

// Writes nothing to the target: a completed tween has had its End by now, and one killed without
// completion leaves the target where the last Apply put it.
void TweenManager::Finish(TweenState& tween, bool runOnComplete) {
    if (tween.finished) {
        return;
    }
    // The tween stays in the list (and alive) while its on-complete and waiters run.
    ++busy;
    // Set before the callbacks, so a Kill of this same tween from within them returns at once and
    // runningCount drops only once.
    tween.finished = true;
    --runningCount;
    Unfile(tween);
    // Taken out of the state first, so that whatever the callback captured is released when this
    // call ends, even if handles or the list keep the state longer. A moved-from std::function has
    // no specified content, hence the explicit clearing.
    auto onComplete = std::move(tween.onComplete);
    tween.onComplete = nullptr;
    if (runOnComplete && onComplete) {
        // An exception must not get past here: the waiters would never be stopped and busy would
        // stay raised, which blocks every later DropFinished.
        try {
            onComplete();
        } catch (const std::exception& error) {
            Log::Error("a tween's on-complete threw: {}", error.what());
        } catch (...) {
            Log::Error("a tween's on-complete threw");
        }
    }
    auto waiters = std::move(tween.waiters);
    tween.waiters.clear();
    for (const RoutineHandle& waiter : waiters) {
        waiter.Stop();
    }
    // The finished entry itself stays until the next Update, or a cleaning in Add, removes it.
    --busy;
}

void TweenManager::Kill(const std::shared_ptr<TweenState>& tween, bool complete) {
    if (!tween || tween->finished) {
        return;
    }
    if (complete) {
        CompleteNow(*tween);
    } else {
        Finish(*tween, false);
    }
}

int TweenManager::Kill(const SceneObject* target, bool complete) {
    if (!target || target->slot() >= byTarget.size() || !byTarget[target->slot()].first) {
        return 0;
    }
    const std::uint32_t slot = target->slot();
    const ObjectRef<> ref(target);
    // The target's tweens as they stand now, in the order made: an on-complete may make or
    // kill others, so after each kill the walk starts again from the first that is left.
    const std::uint64_t madeBefore = madeCount;
    // Keeps finished states in the list, and so alive, while the loop holds bare pointers to them.
    ++busy;
    int killed = 0;
    for (TweenState* tween = byTarget[slot].first; tween;) {
        // Say tweens 4 and 7 are the target's and madeCount is 8: if completing 4 makes a tween 9,
        // the walk goes on to 7 and passes over 9. The reference is compared as well, since the
        // slot number alone doesn't prove that a tween belongs to this very object.
        if (tween->sequence <= madeBefore && !tween->finished && tween->target == ref) {
            ++killed;
            if (complete) {
                CompleteNow(*tween);
            } else {
                Finish(*tween, false);
            }
            // Finish cleared this tween's links, so it can't lead on to the next. The list is
            // looked up anew because a callback's new tween may have resized byTarget.
            tween = byTarget[slot].first;
        } else {
            tween = tween->nextOfTarget;
        }
    }
    --busy;
    return killed;
}

// Covers tweens without a target too. With complete set, one whose target is gone ends without
// on-complete but is still counted in the result.
int TweenManager::KillAll(bool complete) {
    // The tweens as they stand now: those made by on-completes meanwhile come after them.
    ++busy;
    int killed = 0;
    for (std::size_t i = 0, count = tweens.size(); i < count; ++i) {
        TweenState& tween = *tweens[i];
        if (!tween.finished) {
            ++killed;
            if (complete) {
                CompleteNow(tween);
            } else {
                Finish(tween, false);
            }
        }
    }
    --busy;
    return killed;
}

// Tells how far the clock may go before a tween needs a frame: infinity if none does, now if one
// is due already. Tweens that only draw are left out of the result and reported through
// drawingEvent, which is written only when the function reaches its end.
double TweenManager::NextEventTime(double* drawingEvent) const {
    const double now = Time::time();
    double earliest = std::numeric_limits<double>::infinity();
    double drawing = std::numeric_limits<double>::infinity();
    for (const auto& tween : tweens) {
        if (tween->finished) {
            continue;
        }
        // A tween of what only draws, whose end nothing is told of, starts and ends in the
        // frame that covers its time, wherever that frame ends: its target is the same after
        // the frame's steps as frame by frame.
        if (tween->onlyDraws && !tween->onComplete && tween->waiters.empty()) {
            // At time 10, a tween with a delay of 0.5, a duration of 1 and 0.3 elapsed ends at
            // 11.2; an overdue one counts as now.
            drawing = std::min(
                drawing, now + std::max(0.0, tween->delay + tween->duration - tween->elapsed));
            continue;
        }
        // The next Advance will finish this tween and release its waiters, so it mustn't be put
        // off.
        if (tween->hasTarget && !Resolve(*tween)) {
            return now;
        }
        // A start reads the target as it stands: it needs a frame of its own only when another
        // running tween moves the same target meanwhile. Alone, a start changes nothing that
        // the steps before it could see, and the next event is its end.
        const bool startsOnItsOwn =
            !tween->hasTarget || (!tween->previousOfTarget && !tween->nextOfTarget);
        // With a delay of 1, a duration of 2 and 0.5 elapsed, a tween alone on its target is due
        // in 2.5, its end; beside another on the same slot it is due in 0.5, its start.
        const double due =
            (tween->started || startsOnItsOwn ? tween->delay + tween->duration : tween->delay) -
            tween->elapsed;
        // Uses the same slack as Advance, so what is reported as due is also acted on in that
        // frame.
        if (due <= kTimeTolerance) {
            return now;
        }
        earliest = std::min(earliest, now + due);
    }
    if (drawingEvent) {
        *drawingEvent = drawing;
    }
    return earliest;
}

// Walks only the tweens filed under the target's slot, not the whole list, and compares references
// as Kill does.
int TweenManager::CountOf(const SceneObject* target) const {
    if (!target || target->slot() >= byTarget.size()) {
        return 0;
    }
    const ObjectRef<> ref(target);
    int count = 0;
    for (const TweenState* tween = byTarget[target->slot()].first; tween;
         tween = tween->nextOfTarget) {
        count += !tween->finished && tween->target == ref ? 1 : 0;
    }
    return count;
}

// Drops every tween without End or on-complete, though awaiting routines are still released.
void TweenManager::Reset() {
    // The list is moved out and the counters cleared before any routine is resumed, so a tween
    // made by one of them goes into the fresh list and isn't dropped with the old.
    auto snapshot = std::move(tweens);
    tweens.clear();
    byTarget.clear();
    runningCount = 0;
    for (const auto& tween : snapshot) {
        // Makes handles that outlive the reset harmless to the new state: IsRunning gives false,
        // and Kill returns before it could lower runningCount or touch byTarget.
        tween->finished = true;
        tween->filed = false;
        tween->previousOfTarget = tween->nextOfTarget = nullptr;
        tween->onComplete = nullptr;
        for (const RoutineHandle& waiter : tween->waiters) {
            waiter.Stop();
        }
        tween->waiters.clear();
    }
    ShakeRandom().seed(20240611u);
}

}  // namespace platform
