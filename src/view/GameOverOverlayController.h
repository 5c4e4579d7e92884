#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"

// The red warning over the board while the player's death is near: a vignette over the view
// and a glowing rim at its top and bottom, faded together.
class GameOverOverlayController : public platform::SceneObject {
public:
    GameOverOverlayController();

    platform::Sprite* overlayTop = nullptr;
    platform::Sprite* overlay = nullptr;
    platform::Sprite* overlayBottom = nullptr;
    // The warning is fading in or shows.
    bool overlayIsActive = false;

    // Sets overlayIsActive at once; on, it plays the warning sound and shakes the game anchor;
    // the three pictures fade to full (in) or out in 0.3 s.
    platform::Routine CoToggleOverlay(bool isActive);

    // Keeps the pictures over the whole of the view, whatever the window's shape.
    void Update() override;

private:
    // Takes the pictures from the interface atlas once it is there.
    void LoadPictures();
    void FitToView();
};
