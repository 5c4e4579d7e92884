#pragma once

#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class ScrollView;
}

class CharacterSelectionController;
class CharacterSelectionItem;
class SaveGameMenuController;

// The character carousel: the strip of figures, zooming in on a tapped figure and out again,
// the intro sweep and the run start scroll into the tavern.
class ScrollController : public platform::SceneObject {
public:
    // Where the run start scroll ends: the tavern, beyond the last figure.
    static constexpr float tavernPosition = -8468;

    ScrollController() : platform::SceneObject("ScrollController") {}
    void Start() override;
    void Update() override;

    platform::ScrollView* scrollUI = nullptr;
    platform::SceneObject* content = nullptr;
    platform::SceneObject* barScaler = nullptr;
    CharacterSelectionController* characterSelectionController = nullptr;
    std::vector<platform::SceneObject*> foregroundItems;
    std::vector<CharacterSelectionItem*> characterSelectionItems;
    // The continue prompt this carousel opened last.
    platform::ObjectRef<SaveGameMenuController> saveGameMenu;

    bool isSelected = false;
    bool gameStarted = false;
    bool canSelectChar = true;

    void CharSelected(int index);
    platform::Routine CoCharSelected(int index);
    platform::Routine CoIntroScroll();
    platform::Routine CoGameStartScroll(int charIndex);
    // A finger lifted during the run start scroll goes straight to the game.
    platform::Routine CoHandleTouch(bool fingerLifted);
    void GameStarted();
    void OnScrollUpdated() {}

    // The run start scroll's length for a character: the later in the strip, the shorter.
    static float GameStartScrollSeconds(int charIndex);
};
