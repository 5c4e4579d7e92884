#pragma once

#include <functional>
#include <string>

#include "data/Character.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class ParticleEmitter;
class SkeletonAnimation;
struct AnimationEvent;
struct TrackEntry;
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
    TW_ENUM_VALUED_DECLARE(CharacterAnimationType, TW_CHARACTER_ANIMATION_TYPE_LIST)

    CharacterSelectionItem() : platform::SceneObject("CharacterSelectionItem") {}
    void Awake() override;

    // The figure, made by Setup.
    platform::SkeletonAnimation* currentCharacterAnimation = nullptr;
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
    // Ends every track of the figure.
    static void ClearAnimation(platform::SkeletonAnimation* skeletonAnimation);
    void ToggleDetailView(bool isDetail);
    // The figure's events: a "hit" sends out snow and shakes the screen, a "fist" its sparks.
    void AnimationState_Event(platform::TrackEntry& entry, const platform::AnimationEvent& event);
    // The figure's particle effect of that name, or nullptr.
    platform::ParticleEmitter* Particle(std::string_view particleName) const;
    // Both tap targets call this with the figure's index.
    void SetTapAction(std::function<void()> action);

private:
    // Gives the figure its particle effects, as its character has them.
    void AddParticles();
    // The entry's events go to AnimationState_Event.
    void ListenToEvents(platform::TrackEntry* entry);
    void PlayActive(Character::CharacterName figureName);
    platform::Routine CoPlayActive(Character::CharacterName figureName);
    platform::Routine CoPlayInactive(Character::CharacterName figureName);
    // Waits until the track's animation has played through, or the figure is gone.
    platform::Routine CoUntilComplete(int track);
};
