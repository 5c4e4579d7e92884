/*
 * Advances an angle by the frame time and draws it as a cosine on the width measured in Start.
 */
#include "view/Rotate.h"

#include <cmath>
#include <numbers>

#include "platform/Time.h"

namespace {

constexpr float kDegreesPerSecond = 100;

}  // namespace

void Rotate::Start() {
    angle = {0, 0, localRotation};
    restingWidth = localScale.x;
}

void Rotate::Update() {
    // Wrapping at 360 keeps the float precise.
    angle.y = std::fmod(
        angle.y + kDegreesPerSecond * static_cast<float>(platform::Time::deltaTime()), 360.0f);
    localRotation = angle.z;
    // The flat view of a turn about y.
    localScale.x = restingWidth * std::cos(angle.y * std::numbers::pi_v<float> / 180);
}
