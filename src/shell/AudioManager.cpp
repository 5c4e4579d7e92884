/*
 * Plays the game's sounds and music through the platform audio layer, finding each event by a path
 * built from its enum name. After the bank has loaded, a routine applies the stored volumes and
 * starts a second one that prunes finished sounds. Music instances stay in musicInstances and are
 * looked up there by path, so a piece is normally made once and then restarted, faded or stopped
 * through the same handle. Update advances the layer and then rebuilds playingMusic, and the music
 * methods rebuild it as well after a change. Only the manager that holds the single-instance claim
 * does the lifecycle work.
 */
#include "shell/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "data/AssetPaths.h"
#include "data/PersistentDataManager.h"
#include "platform/Audio.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"

namespace {

constexpr const char* kBank = "Master";
// Must equal MusicPath(MusicEvent::TitleTheme): the theme switch searches with this constant,
// while PlayMusicEvent and StopMusicEvent search the same list with the built path.
constexpr const char* kTitleThemePath = "event:/Music/TitleTheme";
constexpr float kPruneSeconds = 3;

platform::Audio& Layer() {
    return platform::Audio::Get();
}

bool Contains(const std::vector<AudioManager::EventInstance>& list,
              AudioManager::EventInstance instance) {
    return std::find(list.begin(), list.end(), instance) != list.end();
}

// Erases the first match only; a handle that is not in the list is ignored, so callers need not
// check first.
void Remove(std::vector<AudioManager::EventInstance>& list, AudioManager::EventInstance instance) {
    const auto found = std::find(list.begin(), list.end(), instance);
    if (found != list.end()) {
        list.erase(found);
    }
}

}  // namespace

// The enumerator's spelling is part of the path: SoundEvent::CoinJump gives
// "event:/Sound/CoinJump". Renaming an enumerator therefore asks the bank for another event.
std::string AudioManager::SoundPath(SoundEvent soundEvent) {
    return "event:/Sound/" + platform::EnumNameString(soundEvent);
}

std::string AudioManager::MusicPath(MusicEvent musicEvent) {
    return "event:/Music/" + platform::EnumNameString(musicEvent);
}

void AudioManager::Awake() {
    // A manager that does not get the claim must leave the shared layer alone, or it would stop
    // the music of the one already running. Start, Update and OnDestroy make the same test through
    // Instance().
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
    // A new manager is a new run of the program: nothing of an earlier one plays on.
    Layer().StopAll();
    // A folder that was set before this point is kept.
    if (Layer().folder().empty()) {
        Layer().SetFolder(AudioDirectory());
    }
    // The manifest is read at once, so that events asked for before the first frame exist;
    // the samples follow over the next frames.
    Layer().LoadBank(kBank);
}

void AudioManager::Start() {
    if (Instance() != this) {
        return;
    }
    StartRoutine(CoCheckBankLoad(), "CoCheckBankLoad");
}

// Handles are forgotten together with the StopAll, so no list or cache still names an instance of
// the ended run.
void AudioManager::OnDestroy() {
    if (Instance() != this) {
        return;
    }
    Layer().StopAll();
    musicInstances.clear();
    soundInstances.clear();
    currentPlayingMusicInstances.clear();
    currentTheme = 0;
    playingMusic.clear();
    knownMusic.clear();
}

void AudioManager::Update() {
    if (Instance() != this) {
        return;
    }
    // The layer goes first, so that the refresh reads playback states and volumes after this
    // frame's step.
    Layer().Update();
    RefreshPlayingMusic();
}

// Until the bank is loaded the two volume fields keep their initial 0.5; from here on they hold
// the stored values, with 0 for a missing key.
platform::Routine AudioManager::CoCheckBankLoad() {
    co_await platform::WaitUntil{[] { return Layer().IsBankLoaded(kBank); }};
    platform::Log::Message("Bank Loaded: True");
    const auto& store = platform::PreferenceStore::Get();
    soundVolume = store.GetFloat("soundVolume", 0);
    musicVolume = store.GetFloat("musicVolume", 0);
    SetVolume(soundVolume, VolumeType::Sound);
    SetVolume(musicVolume, VolumeType::Music);
    StartRoutine(CoClearSounds(), "CoClearSounds");
}

// A finished sound can stay in soundInstances for up to about three seconds, until the next pass
// drops its handle.
platform::Routine AudioManager::CoClearSounds() {
    while (true) {
        co_await platform::WaitForSeconds{kPruneSeconds};
        std::erase_if(soundInstances, [](EventInstance instance) {
            return Layer().GetPlaybackState(instance) == platform::Audio::PlaybackState::Stopped;
        });
    }
}

void AudioManager::PlaySoundEvent(SoundEvent soundEvent) {
    // Recorded before the check below, so playedSounds also holds sounds for which the bank has no
    // event.
    playedSounds.push_back(soundEvent);
    const std::string path = SoundPath(soundEvent);
    if (!Layer().HasEvent(path)) {
        return;
    }
    const EventInstance instance = Layer().CreateInstance(path);
    soundInstances.push_back(instance);
    Layer().Start(instance);
    // Released right after the start, but the handle stays in soundInstances, where StopSoundEvent
    // finds it by path and CoClearSounds reads its state.
    Layer().Release(instance);
}

// Stops one instance per call, the oldest one listed with this path. If the same sound was started
// three times, the two later ones play on.
void AudioManager::StopSoundEvent(SoundEvent soundEvent) {
    const std::string path = SoundPath(soundEvent);
    for (EventInstance instance : soundInstances) {
        if (Layer().EventPath(instance) == path) {
            Layer().Stop(instance, false);
            Layer().Release(instance);
            // The erase invalidates the loop's iterators, so the return has to follow at once.
            Remove(soundInstances, instance);
            return;
        }
    }
}

// Returns the first instance with this path, or 0, which callers test as "no instance". Stopped
// pieces are found too, as long as they have not been removed from musicInstances.
AudioManager::EventInstance AudioManager::FindMusic(std::string_view path) const {
    for (EventInstance instance : musicInstances) {
        if (Layer().EventPath(instance) == path) {
            return instance;
        }
    }
    return 0;
}

// A piece can be unknown, known, or known and pooled. For example, a first call with false creates
// and starts it, a second with true restarts it and adds it to the pool, and a third returns
// early. The themes that CoToggleTheme creates are known but not pooled, so a call for one of them
// restarts it.
void AudioManager::PlayMusicEvent(MusicEvent musicEvent, bool canAddToCurrentPlayingMusicPool) {
    const std::string path = MusicPath(musicEvent);
    EventInstance instance = FindMusic(path);
    if (instance && Contains(currentPlayingMusicInstances, instance)) {
        return;
    }
    if (instance) {
        platform::Log::Message("Music already playing: {}", path);
        Layer().Start(instance);
    } else {
        platform::Log::Message("Play Music: {}", path);
        instance = Layer().CreateInstance(path);
        // Without an instance nothing is added to the lists, so a later call tries again.
        if (!instance) {
            return;
        }
        platform::Log::Message("Volume: {}", Layer().GetVolume(instance));
        Layer().Start(instance);
        musicInstances.push_back(instance);
    }
    if (canAddToCurrentPlayingMusicPool) {
        // Cannot add a duplicate, since a pooled instance has already returned above.
        currentPlayingMusicInstances.push_back(instance);
    }
    RefreshPlayingMusic();
}

// Takes the piece out of the pool and the list as well as stopping it, so the next PlayMusicEvent
// creates a fresh instance instead of being turned away by the pool check.
void AudioManager::StopMusicEvent(MusicEvent musicEvent) {
    platform::Log::Message("Stop Music Event");
    const EventInstance instance = FindMusic(MusicPath(musicEvent));
    if (!instance) {
        return;
    }
    Remove(currentPlayingMusicInstances, instance);
    Layer().Stop(instance, true);
    Remove(musicInstances, instance);
    Layer().Release(instance);
    if (currentTheme == instance) {
        // The theme switch asks for the path of its current theme; a released one has none.
        currentTheme = 0;
    }
    RefreshPlayingMusic();
}

void AudioManager::ChangeVolumeForMusicEvent(MusicEvent musicEvent, float volume) {
    const EventInstance instance = FindMusic(MusicPath(musicEvent));
    if (!instance || !Layer().IsValid(instance)) {
        return;
    }
    // The fade starts from the present volume, so there is no jump. It holds the handle and not
    // the event: if the piece is stopped and played again within the second, the fade does not
    // carry over to the new instance.
    platform::Tween::Value(
        Layer().GetVolume(instance), volume, 1.0f,
        [this, instance](float value) {
            Layer().SetVolume(instance, value);
            // Keeps the volumes in playingMusic in step with the fade.
            RefreshPlayingMusic();
        },
        this)
        .SetEase(platform::Ease::OutSine);
}

// A result of 0 can mean a silent piece or one that has no instance.
float AudioManager::GetVolumeForMusicEvent(MusicEvent musicEvent) const {
    const EventInstance instance = FindMusic(MusicPath(musicEvent));
    return instance && Layer().IsValid(instance) ? Layer().GetVolume(instance) : 0.0f;
}

// Sets the bus only; the volume fields and the preference store stay as they are.
void AudioManager::SetVolume(float volume, VolumeType type) {
    platform::Log::Message("set volume to {} for {}", volume, platform::EnumName(type));
    switch (type) {
        case VolumeType::Sound:
            Layer().SetBusVolume(SoundVolume, volume);
            break;
        case VolumeType::Music:
            Layer().SetBusVolume(MusicVolume, volume);
            break;
        case VolumeType::Master:
            Layer().SetBusVolume(MasterVolume, volume);
            break;
    }
}

std::string AudioManager::GetInstantiatedEventName(EventInstance instance) const {
    return Layer().EventPath(instance);
}

platform::Routine AudioManager::CoToggleTheme(bool isGame) {
    const std::string themePath = GetInstantiatedEventName(currentTheme);
    platform::Log::Message("{}", themePath);
    // The search matches both "event:/Music/GameTheme" and "event:/Music/GameTheme1". The weekly
    // mode is therefore looked at only when coming from another theme; a game theme that is
    // already current is restarted as it is.
    if (isGame && themePath.find("GameTheme") == std::string::npos) {
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        const bool weekly =
            progress && progress->currentGameMode == GameBoardState::GameMode::weekly;
        const MusicEvent gameTheme = weekly ? MusicEvent::GameTheme1 : MusicEvent::GameTheme;
        EventInstance theme = FindMusic(MusicPath(gameTheme));
        if (!theme) {
            theme = Layer().CreateInstance(MusicPath(gameTheme));
            if (theme) {
                musicInstances.push_back(theme);
            }
        }
        if (const EventInstance title = FindMusic(kTitleThemePath)) {
            // The position has to be read before the stop. The title instance stays in
            // musicInstances, so the way back finds it and continues from this position.
            timeLineTitlePosition = Layer().GetTimelinePosition(title);
            Layer().Stop(title, true);
        }
        if (theme) {
            Layer().Start(theme);
            // Brings back a game theme that was faded to silence; any other volume is left alone.
            if (Layer().GetVolume(theme) == 0) {
                ChangeVolumeForMusicEvent(gameTheme, 1);
            }
            currentTheme = theme;
        }
    } else if (isGame) {
        platform::Log::Message("Restart current theme: {}", currentTheme);
        Layer().Start(currentTheme);
        // A restart goes to full volume at once, without a fade.
        Layer().SetVolume(currentTheme, 1);
    } else if (themePath != kTitleThemePath) {
        EventInstance title = FindMusic(kTitleThemePath);
        if (!title) {
            title = Layer().CreateInstance(kTitleThemePath);
            if (title) {
                musicInstances.push_back(title);
            }
        }
        for (EventInstance instance : musicInstances) {
            if (Layer().EventPath(instance).find("GameTheme") != std::string::npos) {
                Layer().Stop(instance, true);
                break;
            }
        }
        if (title) {
            // The position is set before the start, so a title theme left at 42000 ms goes on from
            // there; if none was saved, it begins at 0.
            Layer().SetTimelinePosition(title, timeLineTitlePosition);
            Layer().Start(title);
            currentTheme = title;
        }
    }
    RefreshPlayingMusic();
    co_await platform::NextFrame{};
}

// 0.125 becomes 12.5, then 12, and is stored as 0.12; 0.375 becomes 37.5, then 38, and is stored
// as 0.38.
float AudioManager::StoredSliderVolume(float amount) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<float>(std::nearbyint(static_cast<double>(amount) * 100.0) / 100.0);
}

float AudioManager::OnVolumeSliderScrolled(VolumeType type, float amount) {
    // Master has no stored setting here: its amount comes back unrounded and no bus is touched.
    if (type != VolumeType::Sound && type != VolumeType::Music) {
        return amount;
    }
    const float stored = StoredSliderVolume(amount);
    auto& store = platform::PreferenceStore::Get();
    const bool sound = type == VolumeType::Sound;
    store.SetFloat(sound ? "soundVolume" : "musicVolume", stored);
    store.Save();
    platform::Log::Message("{} volume {}", sound ? "sound" : "music", stored);
    // The bus gets the exact slider value, while the store gets the rounded one. A slider at 0.125
    // is heard at 0.125 now, and at 0.12 once the stored value is next applied.
    Layer().SetBusVolume(sound ? SoundVolume : MusicVolume, amount);
    // Being static, this also works without a manager: the store and the bus are already updated,
    // and only the fields are skipped.
    if (AudioManager* audio = Instance()) {
        (sound ? audio->soundVolume : audio->musicVolume) = stored;
    }
    return stored;
}

void AudioManager::RefreshPlayingMusic() {
    playingMusic.clear();
    // Instances are never numbered again, so what is known of one stays true; the ones that
    // are gone are let go once they outnumber the living.
    if (knownMusic.size() > 2 * musicInstances.size() + 8) {
        std::erase_if(knownMusic, [this](const KnownMusic& entry) {
            return std::find(musicInstances.begin(), musicInstances.end(), entry.instance) ==
                   musicInstances.end();
        });
    }
    for (EventInstance instance : musicInstances) {
        // Stopped pieces stay in musicInstances for reuse, like the title theme during a game, and
        // must not be reported as playing.
        if (Layer().GetPlaybackState(instance) != platform::Audio::PlaybackState::Playing) {
            continue;
        }
        auto known = std::find_if(
            knownMusic.begin(), knownMusic.end(),
            [instance](const KnownMusic& entry) { return entry.instance == instance; });
        if (known == knownMusic.end()) {
            const std::string& path = Layer().EventPath(instance);
            // 13 is the length of "event:/Music/", so "event:/Music/TorchLoop" leaves "TorchLoop".
            // substr throws on a path shorter than that, so an instance added to musicInstances
            // needs this prefix.
            const auto music =
                platform::EnumFromName<MusicEvent>(std::string_view(path).substr(13));
            // A name that matches no MusicEvent is cached too, with known set to false, so it is
            // not looked up again each frame. The iterator must be taken from insert, because
            // growing the vector invalidates the old one.
            known = knownMusic.insert(knownMusic.end(),
                                      {instance, music.has_value(), music.value_or(MusicEvent{})});
        }
        if (known->known) {
            playingMusic.emplace_back(known->music, Layer().GetVolume(instance));
        }
    }
}
