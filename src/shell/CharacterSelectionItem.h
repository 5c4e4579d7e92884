#pragma once

#include <functional>
#include <string>

#include "data/Character.h"
#include "platform/EnumNames.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

// clang-format off
#define TW_CHARACTER_ANIMATION_TYPE_LIST(X) \
    X(idle, 0)                              \
    X(active, 1)                            \
    X(inactive, 2)
// clang-format on

// One figure of the character carousel with its two tap targets: the figure plays its idle,
// its selection ("active") and its deselection ("inactive") animation.
class CharacterSelectionItem : public platform::SceneObject {
public:
    TW_ENUM_VALUED(CharacterAnimationType, TW_CHARACTER_ANIMATION_TYPE_LIST)

    CharacterSelectionItem() : platform::SceneObject("CharacterSelectionItem") {}
    void Awake() override;

    // The figure, made by Setup.
    platform::SceneObject* currentCharacterAnimation = nullptr;
    // The tap target while the figure is zoomed in on, and the one while the strip is zoomed
    // out; both select the figure.
    platform::Button* normalButton = nullptr;
    platform::Button* detailButton = nullptr;
    // The animation playing now.
    CharacterAnimationType currentAnimationType = CharacterAnimationType::idle;
    Character::CharacterName characterName = Character::CharacterName::Rogue;

    void Setup(Character::CharacterName figureName);
    platform::Routine CoPlayAnimation(CharacterAnimationType animationType,
                                      Character::CharacterName figureName);
    void ToggleDetailView(bool isDetail);
    // Both tap targets call this with the figure's index.
    void SetTapAction(std::function<void()> action);

private:
    platform::Sprite* body = nullptr;
};
