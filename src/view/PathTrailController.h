#pragma once

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class TrailRenderer;
}

// A plain trail that flies the same S-shaped bend as the projectile between two positions. It
// keeps its own colours and stays where it lands.
class PathTrailController : public platform::SceneObject {
public:
    PathTrailController();

    platform::TrailRenderer* trail = nullptr;

    // trailColor is not used: the trail keeps the colours it has.
    platform::Routine CoMovePathBetweenPositons(platform::Vector3 startPosition,
                                                platform::Vector3 endPosition,
                                                platform::Color trailColor);
};
