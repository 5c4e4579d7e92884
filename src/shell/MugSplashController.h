#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class SkeletonAnimation;
struct AnimationEvent;
struct TrackEntry;
}  // namespace platform

// A beer mug that falls on the end screen's table, splashes as it lands and foams over a while
// later. About half of the mugs are mirrored, so their handles face both ways.
class MugSplashController : public platform::SceneObject {
public:
    MugSplashController() : platform::SceneObject("Mug") {}
    void Awake() override;

    platform::SkeletonAnimation* mugAnim = nullptr;
    int splashLayer = 0;
    // What the camera shake of the landing moves.
    platform::SceneObject* cameraAnchor = nullptr;
    // Seconds after the drop at which the mug foams over (whole seconds from 7 to 11).
    int foamDelay = 0;
    bool hasSplashed = false;

    void Display(int layer);
    void AnimationState_Event(platform::TrackEntry& entry, const platform::AnimationEvent& event);

    // A draw of 1 to 100 below 50 mirrors the mug.
    static bool IsMirrored(int draw) { return draw < 50; }

private:
    platform::Routine CoFoam();
};
