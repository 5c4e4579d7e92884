#pragma once

#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Skeleton.h"

// clang-format off
#define TW_GNOMI_ANIMATION_TYPE_LIST(X) \
    X(Idle)                             \
    X(Pull)                             \
    X(Anger)                            \
    X(Happy)                            \
    X(CheckPhone)                       \
    X(Smug)
// clang-format on

// The barkeeper's reactions: idle, smug at the boss's defeat, angry when the player completes
// a tavern, laughing when the player loses. Sits on the barkeeper figure.
class GnomiAnimationController : public platform::SceneObject {
public:
    TW_ENUM_DECLARE(AnimationType, TW_GNOMI_ANIMATION_TYPE_LIST)

    explicit GnomiAnimationController(platform::SkeletonAnimation* figure)
        : platform::SceneObject("GnomiAnimationController"), skeletonAnimation(figure) {}

    platform::SkeletonAnimation* skeletonAnimation = nullptr;
    bool canPlayRandomAnimations = false;
    AnimationType currentAnimation = AnimationType::Pull;

    platform::Routine CoPlayAnimation(AnimationType animationType);
    // Every track but one playing "RopeIdle" goes to the empty animation at once.
    void ClearAnimation();
    // While idle, now and then: the arm moves, the barkeeper checks the phone, or the eyes
    // wander. An endless loop on the engine's random.
    platform::Routine CoRandomIdleAnimations();
    // The barkeeper's animation events need nothing.
    void HandleEvent(platform::TrackEntry& entry, const platform::AnimationEvent& event);
};
