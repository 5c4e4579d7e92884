#pragma once

#include "data/Character.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Skeleton.h"

// clang-format off
#define TW_PORTRAIT_ANIMATION_TYPE_LIST(X) \
    X(idle)
// clang-format on

// The player's character as an animated portrait on the game board's display.
class CharacterPortraitAnimationController : public platform::SceneObject {
public:
    TW_ENUM_DECLARE(CharacterAnimationType, TW_PORTRAIT_ANIMATION_TYPE_LIST)

    CharacterPortraitAnimationController()
        : platform::SceneObject("CharacterPortraitAnimationController") {}

    // Where the portrait is placed (made when the scene gives none).
    platform::SceneObject* portaitAnchor = nullptr;
    platform::ObjectRef<platform::SkeletonAnimation> currentCharacterAnimation;

    // Makes, places and starts the idle of the character's portrait.
    void Setup(Character::CharacterName characterName);
    // The same with the full-size figure, for a desktop layout.
    void SetupDesktop(Character::CharacterName characterName);
    platform::Routine CoPlayAnimation(CharacterAnimationType animationType,
                                      Character::CharacterName characterName);
    // Ends every track of a figure at once.
    static void ClearAnimation(platform::SkeletonAnimation* skeleton);

private:
    void Place(platform::SkeletonAnimation* figure, float scale, platform::Vector2 offset,
               Character::CharacterName characterName);
};
