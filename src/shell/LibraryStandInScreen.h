#pragma once

#include "platform/Routine.h"
#include "shell/StandInScenes.h"

namespace platform {
class Sprite;
}

class EquipmentLibraryMenuController;

// The library screen until its own layout exists: its "Equipment" button opens the equipment
// library, "Back" returns to the character selection.
class LibraryStandInScreen : public StandInSceneScreen {
public:
    LibraryStandInScreen();

    void Start() override;
    // The equipment library while it is open, or none.
    EquipmentLibraryMenuController* library() const;
    void OpenEquipmentLibrary();

protected:
    void OnClick(platform::Sprite* button) override;
    void OnReturn() override;

private:
    platform::Routine CoShowAfterLibrary();

    platform::Sprite* equipmentButton = nullptr;
    platform::Sprite* backButton = nullptr;
};
