#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/DeckData.h"
#include "data/Tavern.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Skeleton.h"
#include "shell/AudioManager.h"
#include "shell/CharacterAnimationManager.h"

class Card;

// clang-format off
#define TW_BOSS_ANIMATION_TYPE_LIST(X) \
    X(idle)                            \
    X(angry)                           \
    X(spawnCard)
#define TW_BOSS_DEFEAT_KIND_LIST(X) \
    X(split)                        \
    X(slimeLeft)                    \
    X(final)
// clang-format on

// The tavern's characters above the board (the boss, and the barkeeper once the boss is
// beaten) and the camera pan over the tavern. The pan and the reactions take the time their
// animations take and keep what was asked.
class TavernCharacterAnimationController : public platform::SceneObject {
public:
    TW_ENUM_DECLARE(TavernCharacterAnimationName, TW_TAVERN_CHARACTER_ANIMATION_NAME_LIST)
    TW_ENUM_DECLARE(BossAnimationType, TW_BOSS_ANIMATION_TYPE_LIST)
    // What a boss card's death sets off: the big slime splits, a small slime with others of
    // its kind left only leaves, any other death ends the boss (music and the barkeeper).
    TW_ENUM_DECLARE(BossDefeatKind, TW_BOSS_DEFEAT_KIND_LIST)

    // One character this controller loaded.
    struct AnimationData {
        TavernCharacterAnimationName tavernCharacterAnimationName{};
        platform::ObjectRef<platform::SkeletonAnimation> animation;
    };

    TavernCharacterAnimationController()
        : platform::SceneObject("TavernCharacterAnimationController") {}

    // Where the characters stand, under the tavern view (made by Setup when the scene has none),
    // and where the tavern's backdrops hang; both in the reference picture's units.
    platform::SceneObject* animationUIAnchor = nullptr;
    platform::SceneObject* tavernUIAnchor = nullptr;
    // The merchant's stall behind the merchant, while the merchant visits.
    platform::ObjectRef<> merchantBg;
    platform::ObjectRef<platform::SkeletonAnimation> currentBossAnimation;
    platform::ObjectRef<platform::SkeletonAnimation> currentBarkeeperAnimation;
    platform::ObjectRef<platform::SkeletonAnimation> currentMerchantAnimation;
    std::vector<AnimationData> currentActiveAnimations;

    // Loads and places the tavern's boss (the tutorial's own in the tutorial), and the
    // barkeeper beside it when the boss is already beaten.
    void Setup(bool isTutorial);
    // Loads one character and lists it; the caller places it.
    platform::SkeletonAnimation* LoadAnimation(TavernCharacterAnimationName animationName);
    // Ends every track of a character at once.
    static void ClearAnimation(platform::SkeletonAnimation* animation);
    // The boss character of a boss name.
    static TavernCharacterAnimationName BossCharacter(Tavern::TavernBossName bossName);
    // The green glow of the characters of the tavern inside the old tree.
    static void SetGlowMaterial(platform::SkeletonAnimation* animation);
    // The tavern the normal run (the weekly run in that mode) stands in; the first tavern
    // before any run. It decides whether the characters glow.
    static Tavern::TavernName GetCurrentTavernName();
    // The boss's animation events: its fist on the table shakes the board with a thump.
    void AnimationState_Event(platform::TrackEntry& entry, const platform::AnimationEvent& event);
    // Plays an idle, angry or spawn-card animation on the boss.
    platform::Routine CoPlayBossAnimation(BossAnimationType animationType,
                                          Tavern::TavernBossName bossName);
    // The imp's idle: now and then it throws its dagger, for as long as it stands there.
    platform::Routine CoImpIdle();

    // Pans the camera to the tavern (false) or back to the table (true).
    platform::Routine CoToggleCameraPan(bool toTable);
    // The barkeeper reacts to the end of a tavern: angry when the player won it (3.5 s),
    // laughing at a lost run (2.5 s), then idles. Without a barkeeper it ends a frame later.
    platform::Routine CoGameOverAnimation(bool isWin);
    // Slides boss and barkeeper off and unloads them.
    platform::Routine CoClearCharacters();

    // The boss arrives: pan to the tavern, the theme falls silent under the boss's cue, the
    // boss card shows up in front of the characters and flies into the draw pile, pan back.
    platform::Routine CoBossSpawnAnimation(DeckData bossDeckData);
    // A new card shows up in the tavern and joins the draw pile; the record takes the board's
    // next card id and fresh copies of its original data.
    platform::Routine CoAddNewCardWithDeckData(DeckData deckData);
    // The boss card, already off the board, is removed; an unshocked big slime splits into
    // small slimes that join the draw pile.
    platform::Routine CoBossDefeatAnimation(Card* bossCard);

    // The music cue of a boss family; none for a family without one.
    static std::optional<AudioManager::MusicEvent> BossCue(Tavern::TavernBossName bossName);
    static BossDefeatKind ClassifyBossDefeat(const Card& bossCard, bool bossWasKilled);
    // The small slimes a split of that many pieces brings, drawn without repetition on a
    // generator of its own seeded with seed.
    static std::vector<CardEnumerations::CardName> SplitSlimeNames(std::int32_t seed,
                                                                   std::int32_t pieces);
    // The current tavern level plus the trait of the run's first big-slime tavern.
    static std::int32_t SplitSeed();

    // The merchant enters the tavern for a card draft: the view pans to the tavern, the trader's
    // music plays, the boss (or the barkeeper) steps aside and the merchant rises with the stall.
    // Without a boss no merchant comes.
    platform::Routine CoSpawnLurchi();
    // The merchant's idle tracks.
    platform::Routine CoPlayMerchantAnimation(BossAnimationType animationType);
    // The merchant and the stall go down, the one who stepped aside comes back, the tavern's
    // music returns, the merchant is unloaded and the view pans back to the board.
    platform::Routine CoRemoveLurchi();
    // The boss's defeat music: the theme quietens for 5 s while it plays.
    platform::Routine CoPlayBossDefeateMusic();

    // The barkeeper comes in, gloating, and the beaten boss steps back into the shadow.
    platform::Routine CoBarkeeperEntrance();

    // The bosses brought in and the boss cards defeated, in order.
    std::vector<DeckData> spawnedBosses;
    int bossDefeats = 0;
    int cameraPans = 0;
    int gameOverAnimations = 0;
    int characterClears = 0;
    int merchantVisits = 0;
};
