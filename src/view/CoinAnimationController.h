#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class ParticleEmitter;
class Sprite;
}  // namespace platform

// One coin of the coin shower: it jumps up from below the bottom of the screen, falls back out
// of sight with a clink and returns to the pool.
class CoinAnimationController : public platform::SceneObject {
public:
    CoinAnimationController();

    platform::Sprite* coinAnim = nullptr;
    platform::Sprite* shadowAnim = nullptr;
    platform::ParticleEmitter* part = nullptr;

    platform::Routine CoDisplay();
    platform::Routine CoPlayCoinFall(float delay);

    // Coins shown so far by this object (for the tests).
    int displayCount = 0;
    // The jump of the last display: its x under the screen anchor, the height it rose by and
    // how long the rise took.
    float jumpX = 0;
    float jumpHeight = 0;
    float riseSeconds = 0;
};
