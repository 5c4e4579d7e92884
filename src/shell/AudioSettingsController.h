#pragma once

#include "platform/SceneObject.h"

// Serves a pair of volume sliders: each move is stored by the sliders' rule
// (AudioManager::OnVolumeSliderScrolled) and heard at once on its bus.
class AudioSettingsController : public platform::SceneObject {
public:
    AudioSettingsController() : platform::SceneObject("AudioSettingsController") {}

    void OnSoundSliderScrolled(float amount);
    void OnMusicSliderScrolled(float amount);
};
