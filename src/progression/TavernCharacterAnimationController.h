#pragma once

#include <vector>

#include "data/DeckData.h"
#include "data/Tavern.h"
#include "platform/EnumNames.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Skeleton.h"
#include "shell/CharacterAnimationManager.h"

class Card;

// clang-format off
#define TW_BOSS_ANIMATION_TYPE_LIST(X) \
    X(idle)                            \
    X(angry)                           \
    X(spawnCard)
// clang-format on

// The tavern's characters above the board (the boss, and the barkeeper once the boss is
// beaten) and the camera pan over the tavern. The pan and the reactions take the time their
// animations take and keep what was asked.
class TavernCharacterAnimationController : public platform::SceneObject {
public:
    TW_ENUM(TavernCharacterAnimationName, TW_TAVERN_CHARACTER_ANIMATION_NAME_LIST)
    TW_ENUM(BossAnimationType, TW_BOSS_ANIMATION_TYPE_LIST)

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
    // Plays an idle, angry or spawn-card animation on the boss.
    platform::Routine CoPlayBossAnimation(BossAnimationType animationType,
                                          Tavern::TavernBossName bossName);
    // The imp's idle: now and then it throws its dagger, for as long as it stands there.
    platform::Routine CoImpIdle();

    // Pans the camera to the tavern (false) or back to the table (true).
    platform::Routine CoToggleCameraPan(bool toTable);
    // The boss and barkeeper react to the end of the tavern: cheering on a win.
    platform::Routine CoGameOverAnimation(bool isWin);
    // Slides boss and barkeeper off and unloads them.
    platform::Routine CoClearCharacters();

    // The boss arrives: pan to the tavern, the boss card joins the draw pile, pan back.
    platform::Routine CoBossSpawnAnimation(DeckData bossDeckData);
    // The boss card, already off the board, is removed; an unshocked big slime splits into
    // small slimes that join the draw pile.
    platform::Routine CoBossDefeatAnimation(Card* bossCard);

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
