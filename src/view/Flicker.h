#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
}  // namespace platform

// A light whose alpha wavers between a low and a high range, at a new pace every cycle.
class Flicker : public platform::SceneObject {
public:
    Flicker() : platform::SceneObject("Flicker") {}

    platform::Sprite* lightSprite = nullptr;
    float minLow = 0;
    float minHigh = 0;
    float maxLow = 0;
    float maxHigh = 0;
    // The four ranges were chosen for this light; otherwise the usual ones stand.
    bool hasMinMax = false;

    void Start() override;
    platform::Routine CoFlicker();
};
