#pragma once

#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class ParticleEmitter;
}

// The two trumpets of the end screen: parked off screen, they slide in, blow with a shake of
// the camera and of themselves, and slide out again.
class TrumpetAnimationController : public platform::SceneObject {
public:
    TrumpetAnimationController() : platform::SceneObject("TrumpetAnimationController") {}

    platform::SceneObject* trumpetL = nullptr;
    platform::SceneObject* trumpetR = nullptr;
    std::vector<platform::SceneObject*> trumpets;
    std::vector<platform::ParticleEmitter*> trumpetParticles;
    // What the camera shake moves.
    platform::SceneObject* cameraAnchor = nullptr;

    static constexpr float kParkedX = 1200;
    static constexpr float kBlowingX = 600;

    void Setup();
    platform::Routine CoDisplay();
};
