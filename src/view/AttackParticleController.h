#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class ParticleEmitter;
}

// The burst of one hit: a few particle emitters in the colours of the damage type, played at
// once. It keeps the sounds chosen for the hit, which the audio service plays.
class AttackParticleController : public platform::SceneObject {
public:
    // How long a played effect stays out of the pool.
    static constexpr float lifeSeconds = 2.0f;

    // The burst's colours: a bright core and the sparks around it, which are round or, given a
    // sprite of atlas "GameUIAtlas", that picture.
    explicit AttackParticleController(platform::Color core = platform::Color::White(),
                                      platform::Color sparks = platform::Color::White(),
                                      const char* sparkSprite = nullptr);

    // The template's emitters in order.
    std::vector<platform::ParticleEmitter*> particles;
    // The picture of the sparks in atlas "GameUIAtlas", or none.
    const char* sparkSprite = nullptr;

    // One sorting order for all its emitters.
    void MoveToLayer(int layer);
    // Starts every emitter; the effect goes back to the pool lifeSeconds later.
    void Play();
    platform::Routine CoRemove();

    bool isPlaying = false;
    std::string hitSound;
    std::string attackSound;
};
