/*
 * Tweens the parent down and smaller on a press and back on release, with mouseDown linking Down
 * to the later Update that sees the button lift.
 */
#include "view/buttonPress.h"

#include "platform/Ease.h"
#include "platform/Input.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"

namespace {
constexpr float kSeconds = 0.2f;
constexpr float kSink = 10;
constexpr float kPressedScale = 0.98f;
}  // namespace

void buttonPress::Down() {
    platform::SceneObject* pressable = parent();
    if (!pressable) {
        return;
    }
    mouseDown = true;
    // Taken once, so a press during the spring back does not record a half-way position as the
    // resting one.
    if (!hasSetOrgPos) {
        orgY = pressable->localPosition.y;
        orgScale = pressable->localScale;
        hasSetOrgPos = true;
    }
    platform::Tween::LocalMoveY(pressable, pressable->localPosition.y - kSink, kSeconds)
        .SetEase(platform::Ease::OutSine);
    platform::Tween::Scale(pressable, orgScale * kPressedScale, kSeconds)
        .SetEase(platform::Ease::OutSine);
    AudioManager::Play(AudioManager::SoundEvent::ButtonClick);
}

void buttonPress::Update() {
    const platform::Input& input = platform::Input::Get();
    platform::SceneObject* pressable = parent();
    // The release is read from the global input, so it counts even when the pointer has left the
    // object.
    if (!mouseDown || !pressable || !(input.GetMouseButtonUp(0) || input.GetMouseButtonUp(1))) {
        return;
    }
    mouseDown = false;
    platform::Tween::LocalMoveY(pressable, orgY, kSeconds).SetEase(platform::Ease::OutBack);
    platform::Tween::Scale(pressable, orgScale, kSeconds).SetEase(platform::Ease::OutBack);
}
