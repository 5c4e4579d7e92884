#include "shell/AudioManager.h"

#include <algorithm>

#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"

void AudioManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

void AudioManager::Start() {
    if (Instance() != this) {
        return;
    }
    const auto& store = platform::PreferenceStore::Get();
    soundVolume = store.GetFloat("soundVolume", soundVolume);
    musicVolume = store.GetFloat("musicVolume", musicVolume);
}

void AudioManager::PlaySoundEvent(SoundEvent soundEvent) {
    playedSounds.push_back(soundEvent);
}

void AudioManager::StopSoundEvent(SoundEvent soundEvent) {
    (void)soundEvent;
}

void AudioManager::PlayMusicEvent(MusicEvent musicEvent, bool canAddToCurrentPlayingMusicPool) {
    for (auto& [playing, volume] : playingMusic) {
        if (playing == musicEvent) {
            if (!canAddToCurrentPlayingMusicPool) {
                volume = 1.0f;
            }
            return;
        }
    }
    playingMusic.emplace_back(musicEvent, 1.0f);
}

void AudioManager::StopMusicEvent(MusicEvent musicEvent) {
    std::erase_if(playingMusic,
                  [musicEvent](const auto& piece) { return piece.first == musicEvent; });
}

void AudioManager::ChangeVolumeForMusicEvent(MusicEvent musicEvent, float volume) {
    for (auto& [playing, pieceVolume] : playingMusic) {
        if (playing == musicEvent) {
            pieceVolume = volume;
        }
    }
}

platform::Routine AudioManager::CoToggleTheme(bool isGame) {
    StopMusicEvent(isGame ? MusicEvent::TitleTheme : MusicEvent::GameTheme);
    PlayMusicEvent(isGame ? MusicEvent::GameTheme : MusicEvent::TitleTheme, true);
    co_return;
}
