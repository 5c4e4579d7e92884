#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class SkeletonAnimation;
}

// The barkeeper gnome behind the bar: it cleans a mug for a while, scratches itself and goes
// back to its mug, for as long as it stands there.
class GnomiMainAnimationController : public platform::SceneObject {
public:
    GnomiMainAnimationController() : platform::SceneObject("GnomiMainAnimationController") {}
    void Start() override;

    // Made at start, unless the scene hands over a gnome that already stands.
    platform::SkeletonAnimation* gnomi = nullptr;
    // Seconds of the current mug cleaning (whole seconds from 5 to 24).
    int cleaningSeconds = 0;

    platform::Routine CoIdle();
};
