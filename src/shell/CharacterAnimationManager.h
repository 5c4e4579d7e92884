#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"
#include "platform/Skeleton.h"

// clang-format off
#define TW_CHARACTER_ANIMATION_NAME_LIST(X) \
    X(CharacterAnimationMechanica)          \
    X(CharacterAnimationFlameMage)          \
    X(CharacterAnimationBloodCultist)       \
    X(CharacterAnimationScoundrel)          \
    X(CharacterAnimationFrostWarden)        \
    X(CharacterAnimationNecromancer)
#define TW_CHARACTER_PORTAIT_ANIMATION_NAME_LIST(X) \
    X(CharacterPortraitAnimationScoundrel)          \
    X(CharacterPortraitAnimationPyromancer)         \
    X(CharacterPortraitAnimationBloodCultist)       \
    X(CharacterPortraitAnimationMechanica)          \
    X(CharacterPortraitAnimationFrostWarden)        \
    X(CharacterPortraitAnimationNecromancer)
#define TW_TAVERN_CHARACTER_ANIMATION_NAME_LIST(X) \
    X(GnomiAnimation)                              \
    X(LurchiAnimation)                             \
    X(GoblinQueenAnimation)                        \
    X(DryBonesAnimation)                           \
    X(PastorAnimation)                             \
    X(SoulEaterAnimation)                          \
    X(OgerAnimation)                               \
    X(LadyFrostAnimation)                          \
    X(ImpAnimation)                                \
    X(BatAnimation)                                \
    X(SleepySlimeAnimation)                        \
    X(HoerniAnimation)
// clang-format on

// Makes every animated character of the game from its template and keeps a list of what it
// made, so that a scene change (or a scene that no longer needs a character) can destroy them.
class CharacterAnimationManager : public platform::SceneObject,
                                  public platform::SingleInstance<CharacterAnimationManager> {
public:
    TW_ENUM_DECLARE(CharacterAnimationName, TW_CHARACTER_ANIMATION_NAME_LIST)
    TW_ENUM_DECLARE(CharacterPortaitAnimationName, TW_CHARACTER_PORTAIT_ANIMATION_NAME_LIST)

    CharacterAnimationManager() : platform::SceneObject("CharacterAnimationManager") {}
    void Awake() override;

    // Each makes a new figure from its template in the current scene, lists it and returns it;
    // the caller places, scales, layers and animates it. A template the game has no figure of
    // gives nullptr (logged).
    platform::SkeletonAnimation* GetCharacterAnimationByName(CharacterAnimationName animationName);
    platform::SkeletonAnimation* GetCharacterPortraitAnimationByName(
        CharacterPortaitAnimationName animationName);
    // Takes a TavernCharacterAnimationController::TavernCharacterAnimationName.
    template <typename TavernCharacterAnimationName>
    platform::SkeletonAnimation* GetTavernCharacterAnimationByName(
        TavernCharacterAnimationName animationName) {
        return CreateTavernCharacter(platform::EnumName(animationName));
    }
    platform::SkeletonAnimation* GetGnomiMainAnimation();
    platform::SkeletonAnimation* GetMerchantAnimation();
    platform::SkeletonAnimation* GetAsselAnimation();

    // The objects made so far, in order; a destroyed one stays listed and counts as absent.
    std::vector<platform::ObjectRef<>> currentLoadedAnimations;

    // Lists an object made from a template.
    void Remember(platform::SceneObject* created);

    // Destroys the listed objects whose name contains animationName, one per frame; the
    // entries stay listed.
    platform::Routine CoClearCharacterAnimations(std::string animationName);
    // Destroys every listed object at once and empties the list.
    platform::Routine CoClearAllCharacterAnimations();

private:
    platform::SkeletonAnimation* Create(const std::string& path);
    platform::SkeletonAnimation* CreateTavernCharacter(std::string_view animationName);
};
