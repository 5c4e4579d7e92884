#pragma once

#include "platform/SceneObject.h"

// The developer's character test scene: opens the run setup menu outside character selection,
// starts an endless run of the first character and shows the card book.
class CharacterTestController : public platform::SceneObject {
public:
    CharacterTestController() : platform::SceneObject("CharacterTestController") {}
    void Awake() override;

    void OpenCharacterMenu(int characterIndex);
    // Always the first starting deck and the Rogue, whatever was chosen before; overwrites a
    // stored endless run.
    void StartEndless();
    void Back();
    // The card book alone on the wall, turning a page on each tap; its back button comes back.
    void ShowCardBook();

private:
    void CloseCardBook();
    platform::SceneObject* cardBook = nullptr;
};
