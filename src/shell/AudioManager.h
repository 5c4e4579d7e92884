#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/EnumNames.h"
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

// The sound and music manager. There is no audio output yet: it holds the player's volumes,
// read from the preferences once start-up has written their first-launch values, and keeps a
// record of the events asked for, so the game's flows can be checked by what they would play.
class AudioManager : public platform::SceneObject, public platform::SingleInstance<AudioManager> {
public:
    // The names are the event paths of the sound bank ("event:/Sound/" + name).
    TW_ENUM_VALUED(SoundEvent, TW_SOUND_EVENT_LIST)
    // "event:/Music/" + name.
    TW_ENUM_VALUED(MusicEvent, TW_MUSIC_EVENT_LIST)

    AudioManager() : platform::SceneObject("AudioManager") {}
    void Awake() override;
    void Start() override;

    float soundVolume = 0.5f;
    float musicVolume = 0.5f;

    void PlaySoundEvent(SoundEvent soundEvent);
    void StopSoundEvent(SoundEvent soundEvent);
    // No effect when the piece already plays and canAddToCurrentPlayingMusicPool is set.
    void PlayMusicEvent(MusicEvent musicEvent, bool canAddToCurrentPlayingMusicPool = true);
    void StopMusicEvent(MusicEvent musicEvent);
    // Sets the volume of a playing piece; nothing when it does not play.
    void ChangeVolumeForMusicEvent(MusicEvent musicEvent, float volume);
    // Switches to the game theme (GameTheme1 in the weekly mode) or back to the title theme.
    platform::Routine CoToggleTheme(bool isGame);

    // Every sound asked for, in order.
    std::vector<SoundEvent> playedSounds;
    // The music pieces playing now, with their volumes.
    std::vector<std::pair<MusicEvent, float>> playingMusic;

    // Plays a sound when the scene has an audio manager.
    static void Play(SoundEvent soundEvent) {
        if (AudioManager* audio = Instance()) {
            audio->PlaySoundEvent(soundEvent);
        }
    }
};
