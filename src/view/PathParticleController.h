#pragma once

#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;

namespace platform {
class ParticleEmitter;
class TrailRenderer;
}  // namespace platform

// The glowing projectile that flies on an S-shaped bend from one card or position to another,
// leaving a coloured trail, then goes back to the pool a second after it set off.
class PathParticleController : public platform::SceneObject {
public:
    // How long a projectile is out, its flight and the trail's fading included.
    static constexpr float lifeSeconds = 1.0f;

    PathParticleController();

    platform::TrailRenderer* trail = nullptr;
    platform::TrailRenderer* trailGlow = nullptr;
    platform::ParticleEmitter* particle = nullptr;

    platform::Routine CoMovePathBetweenCards(Card* card1, Card* card2, platform::Color trailColor);
    platform::Routine CoMovePathBetweenPositons(platform::Vector3 startPosition,
                                                platform::Vector3 endPosition,
                                                platform::Color trailColor);

    // Where the last flight went, through which points and over how long (for the tests and
    // the debug view).
    platform::Vector3 from;
    platform::Vector3 to;
    platform::Color color;
    std::vector<platform::Vector3> pathPoints;
    float flightSeconds = 0;

private:
    platform::Routine CoFly(platform::Vector3 start, platform::Vector3 end, bool sideIsY,
                            bool cardFlight, platform::Color trailColor);
};

// The engine's equality of positions: closer than a hundred-thousandth of a unit.
bool NearlyEqual(platform::Vector3 a, platform::Vector3 b);
