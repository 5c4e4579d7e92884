#pragma once

#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"

// The dark overlay over the board while the player's death is near.
class GameOverOverlayController : public platform::SceneObject {
public:
    GameOverOverlayController();

    bool overlayIsActive = false;
    std::vector<platform::Sprite*> overlaySprites;

    // Sets overlayIsActive at once; on, it plays the warning sound and shakes the game anchor;
    // the overlay fades in or out in 0.3 s.
    platform::Routine CoToggleOverlay(bool isActive);
};
