#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Colored.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

// A bone of a skeleton in its rest pose, relative to its parent bone.
struct BoneData {
    std::string name;
    // Index of the parent bone; -1 for the root.
    int parent = -1;
    Vector2 position{};
    // Degrees, counter-clockwise.
    float rotation = 0;
    Vector2 scale{1, 1};
};

// A drawn part, fixed to a bone. Slots draw in the order they are listed.
struct SlotData {
    enum class Shape { box, ellipse };
    std::string name;
    int bone = 0;
    Shape shape = Shape::box;
    // The part's centre in its bone's space, and its size.
    Vector2 offset{};
    Vector2 size{10, 10};
    float rotation = 0;
    Color color = Color::White();
};

// Values of one property over time, between keys linearly.
struct Timeline {
    enum class Property { rotate, x, y, scaleX, scaleY, alpha };
    // A bone's property (rotate and x, y are added to the rest pose, the scales multiply it) or
    // a slot's alpha (multiplies the slot's colour).
    Property property = Property::rotate;
    int target = 0;
    struct Key {
        float time = 0;
        float value = 0;
    };
    std::vector<Key> keys;

    float ValueAt(float time) const;
};

// A named event inside an animation, at a time.
struct AnimationEvent {
    float time = 0;
    std::string name;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
    std::vector<AnimationEvent> events;
};

// What a skeletal figure is made of: bones, drawn parts and named animations.
struct SkeletonData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::map<std::string, SkeletonAnimationData, std::less<>> animations;

    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    const SkeletonAnimationData* FindAnimation(std::string_view animationName) const;
};

// One animation played on a track. The state owns it; a pointer to it stays good until the
// entry ends (its onEnd is the last call it makes).
struct TrackEntry {
    int trackIndex = 0;
    // nullptr: the empty animation, which blends the track out to the rest pose.
    const SkeletonAnimationData* animation = nullptr;
    bool loop = false;
    float timeScale = 1;
    // Seconds played, counting the loops.
    float trackTime = 0;
    // The entry ends once its track time reaches this.
    float trackEnd = std::numeric_limits<float>::infinity();
    // Seconds over which the entry blends in over the one it replaced.
    float mixDuration = 0;
    float mixTime = 0;
    // Seconds before a queued entry starts after the one before it.
    float delay = 0;

    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&)> onEnd;
    std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;

    // Played to its end once (a looping entry after its first loop).
    bool IsComplete() const;
    float duration() const { return animation ? animation->duration : 0; }
    std::string_view animationName() const;

private:
    friend class AnimationState;
    std::unique_ptr<TrackEntry> mixingFrom;
    std::unique_ptr<TrackEntry> next;
    bool completedOnce = false;
};

class Skeleton;

// The numbered tracks of a figure: each plays one animation, looping or once; higher tracks
// are applied over lower ones, so where two animate the same property the higher one wins.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> skeletonData);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Scales the time of every track.
    float timeScale = 1;

    // Called for every entry, after the entry's own callbacks.
    std::function<void(TrackEntry&, const AnimationEvent&)> onEvent;
    std::function<void(TrackEntry&)> onComplete;

    // Plays the animation on the track now, ending what the track played and what was queued.
    // nullptr (logged) when the figure has no animation of that name.
    TrackEntry* SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    // Plays the animation after the track's last queued entry has played once, plus delay.
    TrackEntry* AddAnimation(int trackIndex, std::string_view animationName, bool loop,
                             float delay);
    // Blends the track out to the rest pose over mixDuration.
    TrackEntry* SetEmptyAnimation(int trackIndex, float mixDuration);
    // Ends the track's entries at once; the pose it gave is gone on the next Apply.
    void ClearTrack(int trackIndex);
    void ClearTracks();

    TrackEntry* GetCurrent(int trackIndex) const;
    int trackCount() const { return static_cast<int>(tracks.size()); }

    // Moves every track on by the given seconds (scaled), with its events, completions and ends.
    void Update(float seconds);
    // As that many Updates of the given seconds in which nothing changes (see
    // SecondsToNextChange): the times move on, summed step by step as those Updates sum them,
    // and nothing else is looked at.
    void AdvanceQuietly(float seconds, std::int64_t steps);
    // Poses the skeleton: the rest pose, then every track in order.
    void Apply(Skeleton& skeleton) const;
    // Seconds (before timeScale) until an Update next changes something that can be seen
    // other than the pose: an event someone listens to, a completion, an entry's end, a mix or
    // delay running out, a queued entry starting. 0 when the next Update does so whatever its
    // length, infinity when nothing is due.
    float SecondsToNextChange() const;

private:
    float EntrySecondsToNextChange(const TrackEntry& entry) const;
    TrackEntry* Start(int trackIndex, const SkeletonAnimationData* animation, bool loop);
    void UpdateEntry(TrackEntry& entry, float seconds);
    void EndEntry(std::unique_ptr<TrackEntry> entry);
    void EndChain(std::unique_ptr<TrackEntry> entry);
    void ApplyEntry(const TrackEntry& entry, Skeleton& skeleton, float alpha) const;

    std::shared_ptr<const SkeletonData> data;
    std::vector<std::unique_ptr<TrackEntry>> tracks;
};

// The posed bones and parts of one figure.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> skeletonData);

    struct BonePose {
        Vector2 position{};
        float rotation = 0;
        Vector2 scale{1, 1};
    };
    // Local poses, one per bone, set by AnimationState::Apply.
    std::vector<BonePose> bones;
    // Alpha multipliers, one per slot.
    std::vector<float> slotAlpha;

    void SetToSetupPose();
    const SkeletonData& data() const { return *skeletonData; }

    // Where a point of a bone's space lies in the figure's space.
    Vector2 BoneToSkeleton(int bone, Vector2 point) const;
    // The bone's rotation and scale in the figure's space.
    float BoneRotation(int bone) const;
    Vector2 BoneScale(int bone) const;

private:
    std::shared_ptr<const SkeletonData> skeletonData;
};

// A skeletal figure in the scene: its tracks move on with the clock every frame and it draws
// its parts in slot order at its own sorting order, tinted by its colour.
class SkeletonAnimation : public SceneObject, public Colored {
public:
    SkeletonAnimation(std::string objectName, std::shared_ptr<const SkeletonData> skeletonData);

    // The pose of the last Update is put on before the tracks can change.
    AnimationState& state() {
        PoseIfNeeded();
        return animationState;
    }
    const AnimationState& state() const { return animationState; }
    Skeleton& skeleton() {
        PoseIfNeeded();
        return pose;
    }
    const SkeletonData& data() const { return *skeletonData; }

    // The tint of the whole figure.
    Color color() const override { return tint; }
    void SetColor(Color newColor) override { tint = newColor; }

    // A soft rim of light around the figure, drawn behind its parts: every part once more,
    // grown by size on each side, in the glow's colour.
    struct Glow {
        Color color;
        float size = 12;
    };
    // No glow while empty.
    std::vector<Glow> glow;

    void Update() override;
    double NextTimedUpdate() const override;
    void Render(Renderer& renderer) const override;
    // Where a part is drawn now, in world units (its centre), for tests and effects.
    Vector2 SlotWorldPosition(std::string_view slotName) const;

private:
    // Posing is put off until the pose is drawn, read or the tracks may change: a figure that
    // nobody looks at (a headless run) only moves its tracks on.
    void PoseIfNeeded() const;

    std::shared_ptr<const SkeletonData> skeletonData;
    mutable Skeleton pose;
    mutable bool poseIsStale = false;
    AnimationState animationState;
    Color tint = Color::White();
};

}  // namespace platform
