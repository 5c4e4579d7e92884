#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class SkeletonAnimation;
class Sprite;
}  // namespace platform

// The breath cloud of the sleeping horned creature: on each "breath" of its idle a small cloud
// puffs from its nose, drifts away and fades.
class HoerniBearthAnimationController : public platform::SceneObject {
public:
    HoerniBearthAnimationController() : platform::SceneObject("HoerniBreath") {}
    void Awake() override;
    void Start() override;

    // The cloud's own puff: it swells while it drifts.
    platform::SceneObject* breathAnimation = nullptr;
    platform::Sprite* breathSprite = nullptr;
    platform::SkeletonAnimation* hoerniAnim = nullptr;
    int breathCount = 0;

    static constexpr platform::Vector3 kStart{214, 172, 0};

    platform::Routine CoBreath();
};
