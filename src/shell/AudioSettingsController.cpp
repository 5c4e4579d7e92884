/*
 * Passes each slider move to AudioManager's static handler with the matching volume type and
 * ignores the value returned.
 */
#include "shell/AudioSettingsController.h"

#include "shell/AudioManager.h"

void AudioSettingsController::OnSoundSliderScrolled(float amount) {
    AudioManager::OnVolumeSliderScrolled(AudioManager::VolumeType::Sound, amount);
}

void AudioSettingsController::OnMusicSliderScrolled(float amount) {
    AudioManager::OnVolumeSliderScrolled(AudioManager::VolumeType::Music, amount);
}
