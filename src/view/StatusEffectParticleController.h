#pragma once

#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class ParticleEmitter;
}

// The little burst beside a status floater's icon, in the status's colour.
class StatusEffectParticleController : public platform::SceneObject {
public:
    static constexpr float lifeSeconds = 2.0f;

    StatusEffectParticleController();

    // The template's emitters in order; the third is a soft halo drawn at half the alpha.
    std::vector<platform::ParticleEmitter*> particles;

    void MoveToLayer(int layer);
    // Colours every emitter by the colour tag and starts them; back to the pool two seconds
    // after the last call.
    void Play(const std::string& colorTag);
    platform::Routine CoRemove();
};
