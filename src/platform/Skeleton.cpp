#include "platform/Skeleton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Time.h"

namespace platform {

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
// Points on each half of a drawn ellipse.
constexpr int kEllipseSteps = 12;

Vector2 Rotate(Vector2 point, float degrees) {
    const float radians = degrees * kDegreesToRadians;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {point.x * c - point.y * s, point.x * s + point.y * c};
}

}  // namespace

float Timeline::ValueAt(float time) const {
    if (keys.empty()) {
        return 0;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t n = 1; n < keys.size(); ++n) {
        if (time < keys[n].time) {
            const Key& from = keys[n - 1];
            const Key& to = keys[n];
            const float span = to.time - from.time;
            return span <= 0 ? to.value : Lerp(from.value, to.value, (time - from.time) / span);
        }
    }
    return keys.back().value;
}

int SkeletonData::FindBone(std::string_view boneName) const {
    for (std::size_t n = 0; n < bones.size(); ++n) {
        if (bones[n].name == boneName) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (std::size_t n = 0; n < slots.size(); ++n) {
        if (slots[n].name == slotName) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
    auto found = animations.find(animationName);
    return found == animations.end() ? nullptr : &found->second;
}

bool TrackEntry::IsComplete() const {
    return completedOnce;
}

std::string_view TrackEntry::animationName() const {
    return animation ? std::string_view(animation->name) : std::string_view("<empty>");
}

// ---- the tracks ----

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> skeletonData)
    : data(std::move(skeletonData)) {}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || trackIndex >= trackCount()) {
        return nullptr;
    }
    return tracks[static_cast<std::size_t>(trackIndex)].get();
}

TrackEntry* AnimationState::Start(int trackIndex, const SkeletonAnimationData* animation,
                                  bool loop) {
    if (trackIndex < 0) {
        return nullptr;
    }
    if (trackIndex >= trackCount()) {
        tracks.resize(static_cast<std::size_t>(trackIndex) + 1);
    }
    auto entry = std::make_unique<TrackEntry>();
    entry->trackIndex = trackIndex;
    entry->animation = animation;
    entry->loop = loop;
    std::unique_ptr<TrackEntry>& slot = tracks[static_cast<std::size_t>(trackIndex)];
    if (slot) {
        // What was queued behind the old entry never plays.
        EndChain(std::move(slot->next));
        entry->mixingFrom = std::move(slot);
    }
    slot = std::move(entry);
    return slot.get();
}

TrackEntry* AnimationState::SetAnimation(int trackIndex, std::string_view animationName,
                                         bool loop) {
    const SkeletonAnimationData* animation = data->FindAnimation(animationName);
    if (!animation) {
        Log::Warning("the figure {} has no animation {}", data->name, animationName);
        return nullptr;
    }
    TrackEntry* entry = Start(trackIndex, animation, loop);
    // Without a mix time the old entry goes at once.
    if (entry && entry->mixingFrom) {
        EndChain(std::move(entry->mixingFrom));
    }
    return entry;
}

TrackEntry* AnimationState::SetEmptyAnimation(int trackIndex, float mixDuration) {
    TrackEntry* entry = Start(trackIndex, nullptr, false);
    if (entry) {
        entry->mixDuration = std::max(0.0f, mixDuration);
        if (entry->mixDuration <= 0 && entry->mixingFrom) {
            EndChain(std::move(entry->mixingFrom));
        }
    }
    return entry;
}

TrackEntry* AnimationState::AddAnimation(int trackIndex, std::string_view animationName, bool loop,
                                         float delay) {
    TrackEntry* last = GetCurrent(trackIndex);
    if (!last) {
        TrackEntry* entry = SetAnimation(trackIndex, animationName, loop);
        if (entry) {
            entry->delay = std::max(0.0f, delay);
        }
        return entry;
    }
    const SkeletonAnimationData* animation = data->FindAnimation(animationName);
    if (!animation) {
        Log::Warning("the figure {} has no animation {}", data->name, animationName);
        return nullptr;
    }
    while (last->next) {
        last = last->next.get();
    }
    last->next = std::make_unique<TrackEntry>();
    TrackEntry& entry = *last->next;
    entry.trackIndex = trackIndex;
    entry.animation = animation;
    entry.loop = loop;
    entry.delay = std::max(0.0f, delay);
    return &entry;
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex < 0 || trackIndex >= trackCount()) {
        return;
    }
    EndChain(std::move(tracks[static_cast<std::size_t>(trackIndex)]));
}

void AnimationState::ClearTracks() {
    for (int n = 0; n < trackCount(); ++n) {
        ClearTrack(n);
    }
}

void AnimationState::EndEntry(std::unique_ptr<TrackEntry> entry) {
    if (!entry) {
        return;
    }
    EndChain(std::move(entry->mixingFrom));
    if (entry->onEnd) {
        entry->onEnd(*entry);
    }
}

void AnimationState::EndChain(std::unique_ptr<TrackEntry> entry) {
    while (entry) {
        std::unique_ptr<TrackEntry> queued = std::move(entry->next);
        EndEntry(std::move(entry));
        entry = std::move(queued);
    }
}

void AnimationState::UpdateEntry(TrackEntry& entry, float seconds) {
    const float before = entry.trackTime;
    const float after = before + seconds * entry.timeScale;
    entry.trackTime = after;
    const float duration = entry.duration();
    auto fireEvent = [&](const AnimationEvent& event) {
        if (entry.onEvent) {
            entry.onEvent(entry, event);
        }
        if (onEvent) {
            onEvent(entry, event);
        }
    };
    auto fireComplete = [&] {
        entry.completedOnce = true;
        if (entry.onComplete) {
            entry.onComplete(entry);
        }
        if (onComplete) {
            onComplete(entry);
        }
    };
    if (duration <= 0) {
        if (!entry.completedOnce) {
            fireComplete();
        }
        return;
    }
    const std::vector<AnimationEvent>& events = entry.animation->events;
    if (!entry.loop) {
        const float end = std::min(after, duration);
        for (const AnimationEvent& event : events) {
            if ((before <= 0 ? event.time >= 0 : event.time > before) && event.time <= end &&
                before < duration) {
                fireEvent(event);
            }
        }
        if (before < duration && after >= duration) {
            fireComplete();
        }
        return;
    }
    // A looping entry: the events of every loop crossed, and a completion at each loop's end.
    const auto firstLoop = static_cast<long>(std::floor(before / duration));
    const auto lastLoop = static_cast<long>(std::floor(after / duration));
    for (long loop = firstLoop; loop <= lastLoop; ++loop) {
        const float loopStart = static_cast<float>(loop) * duration;
        for (const AnimationEvent& event : events) {
            const float at = loopStart + event.time;
            if ((before <= 0 ? at >= 0 : at > before) && at <= after) {
                fireEvent(event);
            }
        }
        if (loop > firstLoop) {
            fireComplete();
        }
    }
}

namespace {

// Counts an entry's delay down by a step; whether the entry is still waiting after it.
bool StillDelayed(TrackEntry& entry, float scaled) {
    if (entry.delay <= 0) {
        return false;
    }
    entry.delay -= scaled;
    if (entry.delay > 0) {
        return true;
    }
    entry.delay = 0;
    return false;
}

}  // namespace

void AnimationState::Update(float seconds) {
    const float scaled = seconds * timeScale;
    for (int n = 0; n < trackCount(); ++n) {
        std::unique_ptr<TrackEntry>& slot = tracks[static_cast<std::size_t>(n)];
        if (!slot) {
            continue;
        }
        TrackEntry& entry = *slot;
        if (StillDelayed(entry, scaled)) {
            continue;
        }
        if (entry.mixingFrom) {
            entry.mixTime += scaled;
            UpdateEntry(*entry.mixingFrom, scaled);
            if (entry.mixTime >= entry.mixDuration) {
                EndChain(std::move(entry.mixingFrom));
            }
        }
        UpdateEntry(entry, scaled);
        // A callback may have changed the track.
        if (slot.get() != &entry) {
            continue;
        }
        if (entry.trackTime >= entry.trackEnd) {
            std::unique_ptr<TrackEntry> queued = std::move(entry.next);
            EndEntry(std::move(slot));
            if (queued && !slot) {
                slot = std::move(queued);
            } else {
                EndChain(std::move(queued));
            }
            continue;
        }
        if (entry.next && entry.trackTime >= entry.duration() + entry.next->delay) {
            std::unique_ptr<TrackEntry> queued = std::move(entry.next);
            queued->delay = 0;
            EndEntry(std::move(slot));
            if (!slot) {
                slot = std::move(queued);
            } else {
                EndChain(std::move(queued));
            }
        }
    }
}

void AnimationState::AdvanceQuietly(float seconds, std::int64_t steps) {
    // The arithmetic of Update and UpdateEntry, step by step, without what only a change needs.
    const float scaled = seconds * timeScale;
    for (const auto& slot : tracks) {
        if (!slot) {
            continue;
        }
        TrackEntry& entry = *slot;
        for (std::int64_t n = 0; n < steps; ++n) {
            if (StillDelayed(entry, scaled)) {
                continue;
            }
            if (entry.mixingFrom) {
                entry.mixTime += scaled;
                TrackEntry& from = *entry.mixingFrom;
                from.trackTime = from.trackTime + scaled * from.timeScale;
            }
            entry.trackTime = entry.trackTime + scaled * entry.timeScale;
        }
    }
}

// Seconds of the state's time (its timeScale left out) until the entry's own Update next fires
// something: an event someone listens to, or a completion that can still be seen.
float AnimationState::EntrySecondsToNextChange(const TrackEntry& entry) const {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const float duration = entry.duration();
    if (duration <= 0) {
        return entry.completedOnce ? kNever : 0.0f;
    }
    const float before = entry.trackTime;
    // Track seconds until the earliest change.
    float ahead = kNever;
    const bool heard = entry.onEvent || onEvent;
    const std::vector<AnimationEvent>& events = entry.animation->events;
    if (!entry.loop) {
        if (before >= duration) {
            return kNever;
        }
        // The completion, and the events up to it.
        ahead = duration - before;
        if (heard) {
            for (const AnimationEvent& event : events) {
                if ((before <= 0 ? event.time >= 0 : event.time > before) &&
                    event.time <= duration) {
                    ahead = std::min(ahead, event.time - before);
                }
            }
        }
    } else {
        // A completion at the end of every loop: seen through IsComplete until the first one,
        // through the callbacks after it.
        const float loopStart = std::floor(before / duration) * duration;
        if (!entry.completedOnce || entry.onComplete || onComplete) {
            ahead = loopStart + duration - before;
        }
        if (heard) {
            // This loop's events still to come, else the next loop's.
            for (const AnimationEvent& event : events) {
                for (const float at : {loopStart + event.time, loopStart + duration + event.time}) {
                    if (before <= 0 ? at >= 0 : at > before) {
                        ahead = std::min(ahead, at - before);
                        break;
                    }
                }
            }
        }
    }
    if (ahead <= 0) {
        return 0;
    }
    return entry.timeScale > 0 ? ahead / entry.timeScale : kNever;
}

float AnimationState::SecondsToNextChange() const {
    constexpr float kNever = std::numeric_limits<float>::infinity();
    // Seconds of the state's time (timeScale left out) until the earliest change.
    float ahead = kNever;
    const auto consider = [&ahead](float seconds) {
        ahead = std::min(ahead, std::max(0.0f, seconds));
    };
    for (const auto& slot : tracks) {
        if (!slot) {
            continue;
        }
        const TrackEntry& entry = *slot;
        if (entry.delay > 0) {
            // Nothing of the track moves before the delay is over.
            consider(entry.delay);
            continue;
        }
        if (entry.mixingFrom) {
            // The entry mixed from ends with the mix.
            consider(entry.mixDuration - entry.mixTime);
            consider(EntrySecondsToNextChange(*entry.mixingFrom));
        }
        consider(EntrySecondsToNextChange(entry));
        const auto atTrackTime = [&](float trackTime) {
            if (entry.trackTime >= trackTime) {
                consider(0);
            } else if (entry.timeScale > 0) {
                consider((trackTime - entry.trackTime) / entry.timeScale);
            }
        };
        if (std::isfinite(entry.trackEnd)) {
            atTrackTime(entry.trackEnd);
        }
        if (entry.next) {
            atTrackTime(entry.duration() + entry.next->delay);
        }
    }
    if (ahead <= 0) {
        return 0;
    }
    return timeScale > 0 ? ahead / timeScale : kNever;
}

void AnimationState::ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const {
    if (entry.mixingFrom) {
        const float mix =
            entry.mixDuration > 0 ? std::min(1.0f, entry.mixTime / entry.mixDuration) : 1.0f;
        ApplyEntry(*entry.mixingFrom, skeleton, alpha * (1 - mix));
        alpha *= mix;
    } else if (entry.mixDuration > 0 && entry.animation) {
        alpha *= std::min(1.0f, entry.mixTime / entry.mixDuration);
    }
    if (!entry.animation || alpha <= 0 || entry.delay > 0) {
        return;
    }
    const float duration = entry.animation->duration;
    float time = entry.trackTime;
    if (duration > 0) {
        time = entry.loop ? std::fmod(entry.trackTime, duration) : std::min(time, duration);
    }
    const SkeletonData& figure = skeleton.data();
    for (const Timeline& timeline : entry.animation->timelines) {
        const float value = timeline.ValueAt(time);
        if (timeline.property == Timeline::Property::alpha) {
            if (timeline.target >= 0 &&
                timeline.target < static_cast<int>(skeleton.slotAlpha.size())) {
                float& slotAlpha = skeleton.slotAlpha[static_cast<std::size_t>(timeline.target)];
                slotAlpha = Lerp(slotAlpha, value, alpha);
            }
            continue;
        }
        if (timeline.target < 0 || timeline.target >= static_cast<int>(skeleton.bones.size())) {
            continue;
        }
        const BoneData& rest = figure.bones[static_cast<std::size_t>(timeline.target)];
        Skeleton::BonePose& bone = skeleton.bones[static_cast<std::size_t>(timeline.target)];
        switch (timeline.property) {
            case Timeline::Property::rotate:
                bone.rotation = Lerp(bone.rotation, rest.rotation + value, alpha);
                break;
            case Timeline::Property::x:
                bone.position.x = Lerp(bone.position.x, rest.position.x + value, alpha);
                break;
            case Timeline::Property::y:
                bone.position.y = Lerp(bone.position.y, rest.position.y + value, alpha);
                break;
            case Timeline::Property::scaleX:
                bone.scale.x = Lerp(bone.scale.x, rest.scale.x * value, alpha);
                break;
            case Timeline::Property::scaleY:
                bone.scale.y = Lerp(bone.scale.y, rest.scale.y * value, alpha);
                break;
            case Timeline::Property::alpha:
                break;
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    skeleton.SetToSetupPose();
    for (const auto& entry : tracks) {
        if (entry) {
            ApplyEntry(*entry, skeleton, 1);
        }
    }
}

// ---- the pose ----

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : skeletonData(std::move(data)) {
    SetToSetupPose();
}

void Skeleton::SetToSetupPose() {
    bones.resize(skeletonData->bones.size());
    for (std::size_t n = 0; n < bones.size(); ++n) {
        const BoneData& rest = skeletonData->bones[n];
        bones[n] = BonePose{rest.position, rest.rotation, rest.scale};
    }
    slotAlpha.assign(skeletonData->slots.size(), 1.0f);
}

Vector2 Skeleton::BoneToSkeleton(int bone, Vector2 point) const {
    while (bone >= 0 && bone < static_cast<int>(bones.size())) {
        const BonePose& pose = bones[static_cast<std::size_t>(bone)];
        point =
            pose.position + Rotate({point.x * pose.scale.x, point.y * pose.scale.y}, pose.rotation);
        bone = skeletonData->bones[static_cast<std::size_t>(bone)].parent;
    }
    return point;
}

float Skeleton::BoneRotation(int bone) const {
    float degrees = 0;
    while (bone >= 0 && bone < static_cast<int>(bones.size())) {
        degrees += bones[static_cast<std::size_t>(bone)].rotation;
        bone = skeletonData->bones[static_cast<std::size_t>(bone)].parent;
    }
    return degrees;
}

Vector2 Skeleton::BoneScale(int bone) const {
    Vector2 scale{1, 1};
    while (bone >= 0 && bone < static_cast<int>(bones.size())) {
        const Vector2 own = bones[static_cast<std::size_t>(bone)].scale;
        scale = {scale.x * own.x, scale.y * own.y};
        bone = skeletonData->bones[static_cast<std::size_t>(bone)].parent;
    }
    return scale;
}

// ---- the figure in the scene ----

SkeletonAnimation::SkeletonAnimation(std::string objectName,
                                     std::shared_ptr<const SkeletonData> data)
    : SceneObject(std::move(objectName)),
      skeletonData(std::move(data)),
      pose(skeletonData),
      animationState(skeletonData) {
    SetReportsTimedUpdates(true);
}

void SkeletonAnimation::Update() {
    const std::int64_t steps = Time::frameSteps();
    if (steps == 1) {
        animationState.Update(Time::deltaTime());
    } else {
        // A fast-forward frame: the tracks move on step by step, so that their times add up
        // as they do frame by frame and an event or an end comes on the same step.
        // What an event sets off reads the time of the step it comes on.
        const float step = Time::stepDeltaTime();
        // The steps that end well before the tracks' next change only move their times on;
        // two steps short of it, each step runs whole, so the change comes on the same step.
        const float stepsAhead = step > 0 ? animationState.SecondsToNextChange() / step : 0.0f;
        std::int64_t quiet = steps;
        if (stepsAhead < static_cast<float>(steps) + 2) {
            quiet = std::max<std::int64_t>(static_cast<std::int64_t>(stepsAhead) - 2, 0);
        }
        animationState.AdvanceQuietly(step, quiet);
        const Time::StepView view;
        for (std::int64_t n = quiet; n < steps; ++n) {
            animationState.Update(step);
        }
    }
    // A pose nobody saw is not needed: the next one is made from the tracks alone.
    poseIsStale = true;
}

double SkeletonAnimation::NextTimedUpdate() const {
    return Time::time() + static_cast<double>(animationState.SecondsToNextChange());
}

void SkeletonAnimation::PoseIfNeeded() const {
    if (poseIsStale) {
        poseIsStale = false;
        animationState.Apply(pose);
    }
}

Vector2 SkeletonAnimation::SlotWorldPosition(std::string_view slotName) const {
    const int slot = skeletonData->FindSlot(slotName);
    if (slot < 0) {
        return position().xy();
    }
    PoseIfNeeded();
    const SlotData& part = skeletonData->slots[static_cast<std::size_t>(slot)];
    const Vector2 centre = pose.BoneToSkeleton(part.bone, part.offset);
    return TransformPoint({centre.x, centre.y, 0}).xy();
}

void SkeletonAnimation::Render(Renderer& renderer) const {
    if (tint.a <= 0) {
        return;
    }
    PoseIfNeeded();
    std::vector<StripVertex> strip;
    auto drawParts = [&](float grow, const Color* only) {
        for (std::size_t n = 0; n < skeletonData->slots.size(); ++n) {
            const SlotData& part = skeletonData->slots[n];
            const float alpha = pose.slotAlpha[n] * part.color.a * tint.a;
            if (alpha <= 0) {
                continue;
            }
            const Color color = only ? Color{only->r, only->g, only->b, only->a * alpha}
                                     : Color{part.color.r * tint.r, part.color.g * tint.g,
                                             part.color.b * tint.b, alpha};
            const float halfWidth = part.size.x / 2 + grow;
            const float halfHeight = part.size.y / 2 + grow;
            auto toWorld = [&](Vector2 corner) {
                const Vector2 inBone = part.offset + Rotate(corner, part.rotation);
                const Vector2 inFigure = pose.BoneToSkeleton(part.bone, inBone);
                return TransformPoint({inFigure.x, inFigure.y, 0}).xy();
            };
            strip.clear();
            if (part.shape == SlotData::Shape::box) {
                for (const Vector2 corner : std::array<Vector2, 4>{
                         Vector2{-halfWidth, -halfHeight}, Vector2{halfWidth, -halfHeight},
                         Vector2{-halfWidth, halfHeight}, Vector2{halfWidth, halfHeight}}) {
                    strip.push_back({toWorld(corner), color, {}});
                }
            } else {
                // Down the ellipse from left to right, upper and lower arc by turns.
                for (int step = 0; step <= kEllipseSteps; ++step) {
                    const float angle =
                        std::numbers::pi_v<float> * (1 - static_cast<float>(step) / kEllipseSteps);
                    const float x = std::cos(angle) * halfWidth;
                    const float y = std::sin(angle) * halfHeight;
                    strip.push_back({toWorld({x, y}), color, {}});
                    strip.push_back({toWorld({x, -y}), color, {}});
                }
            }
            renderer.DrawTriangleStrip(strip);
        }
    };
    for (const Glow& rim : glow) {
        // Two passes, the outer one fainter, so the rim fades out rather than ending hard.
        const Color outer{rim.color.r, rim.color.g, rim.color.b, rim.color.a * 0.5f};
        drawParts(rim.size, &outer);
        drawParts(rim.size * 0.5f, &rim.color);
    }
    drawParts(0, nullptr);
}

}  // namespace platform
