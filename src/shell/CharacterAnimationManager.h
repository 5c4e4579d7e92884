#pragma once

#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

// Makes every animated character of the game from its template and keeps a list of what it
// made, so that a scene change (or a scene that no longer needs a character) can destroy them.
class CharacterAnimationManager : public platform::SceneObject,
                                  public platform::SingleInstance<CharacterAnimationManager> {
public:
    CharacterAnimationManager() : platform::SceneObject("CharacterAnimationManager") {}
    void Awake() override;

    // The objects made so far, in order; a destroyed one stays listed and counts as absent.
    std::vector<platform::ObjectRef<>> currentLoadedAnimations;

    // Lists an object made from a template.
    void Remember(platform::SceneObject* created);
    // Destroys the listed objects whose name contains animationName, one per frame; the
    // entries stay listed.
    platform::Routine CoClearCharacterAnimations(std::string animationName);
    // Destroys every listed object at once and empties the list.
    platform::Routine CoClearAllCharacterAnimations();
};
