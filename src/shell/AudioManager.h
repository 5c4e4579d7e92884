#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

// clang-format off
#define TW_SOUND_EVENT_LIST(X)      \
    X(ButtonClick, 0)               \
    X(MenuOpen, 1)                  \
    X(MenuClose, 2)                 \
    X(TooltipSword, 3)              \
    X(TooltipBook, 4)               \
    X(PaperMap, 5)                  \
    X(PaperMapClose, 6)             \
    X(CardSelect, 7)                \
    X(CardDeselect, 8)              \
    X(CardMoves, 9)                 \
    X(CardLands, 10)                \
    X(CardDissapear, 11)            \
    X(DeckShuffle, 12)              \
    X(CardFlip, 13)                 \
    X(CardSelectMenu, 14)           \
    X(AttackDagger, 15)             \
    X(AttackSword, 16)              \
    X(AttackPhysical, 17)           \
    X(AttackFire, 18)               \
    X(AttackIce, 19)                \
    X(AttackLightning, 20)          \
    X(StatusBleed, 21)              \
    X(StatusFrozen, 22)             \
    X(StatusShocked, 23)            \
    X(StatusBurn, 24)               \
    X(StatusCurse, 25)              \
    X(PlayerHit, 26)                \
    X(ShieldHit, 27)                \
    X(PlayerGainsHealth, 28)        \
    X(PlayerGainsEnergy, 29)        \
    X(PlayerGainsGold, 30)          \
    X(AppleBite, 31)                \
    X(PotionDrink, 32)              \
    X(SoupBonfire, 33)              \
    X(BeerBonfire, 34)              \
    X(ToothBounce, 35)              \
    X(ArrowShoot, 36)               \
    X(TooltipMenuAppear, 37)        \
    X(GameoverWarning, 38)          \
    X(FireIntro, 39)                \
    X(CoinJump, 40)                 \
    X(CoinFall, 41)                 \
    X(BombExplode, 42)              \
    X(ObstacleHit, 43)              \
    X(MonsterHit, 44)               \
    X(Leech, 45)                    \
    X(PathConfirm, 46)              \
    X(TreasureActivated, 47)        \
    X(TreasureOpened, 48)           \
    X(BossCounterIncrease, 49)      \
    X(DeckMerchantVisit, 50)        \
    X(QuestCompleted, 51)           \
    X(CardImproved, 52)             \
    X(TavernExit, 53)               \
    X(CoinBounce, 54)               \
    X(Trumpets, 55)                 \
    X(MugTableImpact, 56)           \
    X(CoinSack, 57)                 \
    X(Swoosh, 58)                   \
    X(BottlePourEnd, 59)            \
    X(HoerniAngry, 60)              \
    X(InventoryItemPickup, 61)      \
    X(InventoryItemDrop, 62)        \
    X(Backpack, 63)                 \
    X(GnomiSmug, 64)                \
    X(GnomiLaugh, 65)               \
    X(GnomiAnger, 66)               \
    X(BonfireCardSelected, 67)      \
    X(BarkeeperSelected, 68)        \
    X(PlayerInventoryOpened, 69)    \
    X(PlayerInventoryClosed, 70)    \
    X(ScoundrelSelected, 71)        \
    X(PyromancerSelected, 72)       \
    X(FrostWardenSelected, 73)      \
    X(MechanicaSelected, 74)        \
    X(BloodCultistSelected, 75)     \
    X(NecromancerSelected, 76)      \
    X(MerchantMenuOpen, 77)         \
    X(MerchantMenuClose, 78)        \
    X(AdventureStart, 79)           \
    X(CharacterCueScoundrel, 80)    \
    X(CharacterCuePyromancer, 81)   \
    X(CharacterCueFrostWarden, 82)  \
    X(CharacterCueMechanica, 83)    \
    X(CharacterCueBloodCultist, 84) \
    X(BoneGolem, 85)                \
    X(MothFly, 86)

#define TW_MUSIC_EVENT_LIST(X) \
    X(TavernAmbience, 0)       \
    X(TraderMusic, 1)          \
    X(TorchLoop, 2)            \
    X(BarAmbience, 3)          \
    X(TitleTheme, 4)           \
    X(GameTheme, 5)            \
    X(GameTheme1, 6)           \
    X(TravelScreenDay, 7)      \
    X(TravelScreenNight, 8)    \
    X(TravelScreenTheme, 9)    \
    X(MainScreenDay, 10)       \
    X(MainScreenNight, 11)     \
    X(IntroDay, 12)            \
    X(IntroNight, 13)          \
    X(AdventureStart, 14)      \
    X(BonfireVisit, 15)        \
    X(GameCompleted, 16)       \
    X(GameFailed, 17)          \
    X(GameEndCelebration, 18)  \
    X(TavernCompleted, 19)     \
    X(BossDefeated, 20)        \
    X(BossCueHoerni, 21)       \
    X(BossCueGoblinQueen, 22)  \
    X(BossCueDryBones, 23)     \
    X(BossCuePastor, 24)       \
    X(BossCueSoulEater, 25)    \
    X(BossCueMogor, 26)        \
    X(BossCueIceQueen, 27)     \
    X(BossCueImp, 28)          \
    X(BossCueBadBat, 29)       \
    X(BossCueBigSlime, 30)     \
    X(BossCueSmallSlime, 31)
// clang-format on

#define TW_VOLUME_TYPE_LIST(X) X(Master, 0) X(Music, 1) X(Sound, 2)

// The sound and music manager over the game's audio events (platform/Audio.h): one-shot
// sounds, music pieces that are not started twice, fades, the switch between the title theme
// and the game theme, and the player's volumes on the buses.
class AudioManager : public platform::SceneObject, public platform::SingleInstance<AudioManager> {
public:
    // The names are the event paths of the sound bank ("event:/Sound/" + name).
    TW_ENUM_VALUED_DECLARE(SoundEvent, TW_SOUND_EVENT_LIST)
    // "event:/Music/" + name.
    TW_ENUM_VALUED_DECLARE(MusicEvent, TW_MUSIC_EVENT_LIST)
    TW_ENUM_VALUED_DECLARE(VolumeType, TW_VOLUME_TYPE_LIST)
    // An event instance of the audio layer; 0 for none.
    using EventInstance = std::uint32_t;

    static constexpr const char* MasterVolume = "bus:/Master";
    static constexpr const char* MusicVolume = "bus:/Master/Music";
    static constexpr const char* SoundVolume = "bus:/Master/Sound";

    AudioManager() : platform::SceneObject("AudioManager") {}
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The stored volumes as last applied to the buses.
    float soundVolume = 0.5f;
    float musicVolume = 0.5f;

    // Every music instance made and not yet released by StopMusicEvent.
    std::vector<EventInstance> musicInstances;
    // The one-shot sounds started, until the pruning finds them stopped.
    std::vector<EventInstance> soundInstances;
    // Music that PlayMusicEvent leaves alone.
    std::vector<EventInstance> currentPlayingMusicInstances;
    EventInstance currentTheme = 0;
    // Where the title theme stood (ms) when a game theme took over.
    int timeLineTitlePosition = 0;

    static std::string SoundPath(SoundEvent soundEvent);
    static std::string MusicPath(MusicEvent musicEvent);

    void PlaySoundEvent(SoundEvent soundEvent);
    void StopSoundEvent(SoundEvent soundEvent);
    // Pooled pieces (canAddToCurrentPlayingMusicPool) are started once and left playing;
    // others start again from their beginning on every call.
    void PlayMusicEvent(MusicEvent musicEvent, bool canAddToCurrentPlayingMusicPool = true);
    void StopMusicEvent(MusicEvent musicEvent);
    // Fades a piece's volume to the target over 1 s; nothing when it has no instance.
    void ChangeVolumeForMusicEvent(MusicEvent musicEvent, float volume);
    float GetVolumeForMusicEvent(MusicEvent musicEvent) const;
    void SetVolume(float volume, VolumeType type);
    std::string GetInstantiatedEventName(EventInstance instance) const;
    // Switches to the game theme (GameTheme1 in the weekly mode) or back to the title theme,
    // which resumes where it stood when the game theme took over.
    platform::Routine CoToggleTheme(bool isGame);

    // The volume sliders' rule: the stored value is the slider's value in hundredths, halves
    // rounded to the even neighbour.
    static float StoredSliderVolume(float amount);
    // A volume slider moved: stores the rounded value under "soundVolume" or "musicVolume"
    // (flushed at once) and sets the Sound or Music bus to the slider's value. Other types do
    // nothing. Returns the stored value.
    static float OnVolumeSliderScrolled(VolumeType type, float amount);

    // Every sound asked for, in order.
    std::vector<SoundEvent> playedSounds;
    // The music pieces playing now (not stopped nor fading out), with their volumes.
    std::vector<std::pair<MusicEvent, float>> playingMusic;

    // Plays a sound when the scene has an audio manager.
    static void Play(SoundEvent soundEvent) {
        if (AudioManager* audio = Instance()) {
            audio->PlaySoundEvent(soundEvent);
        }
    }

private:
    platform::Routine CoCheckBankLoad();
    platform::Routine CoClearSounds();
    EventInstance FindMusic(std::string_view path) const;
    void RefreshPlayingMusic();

    // The piece each music instance plays, read from its path once: the playing music is
    // gathered every frame.
    struct KnownMusic {
        EventInstance instance = 0;
        bool known = false;
        MusicEvent music{};
    };
    std::vector<KnownMusic> knownMusic;
};
