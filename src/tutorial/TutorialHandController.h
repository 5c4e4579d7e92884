#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "tutorial/TutorialController.h"

namespace platform {
class Sprite;
}

// A pointing hand of the tutorial, bobbing towards what it points at. Pooled; every display
// sets its rotation, flip and alphas again.
class TutorialHandController : public platform::SceneObject {
public:
    using Direction = TutorialController::TutorialHandDirection;

    TutorialHandController();

    platform::Sprite* icon = nullptr;
    platform::Sprite* shadow = nullptr;
    // The pointing animation keeps running while true.
    bool canPoint = false;

    // Turns the hand to the direction (unrotated it points down) and fades it in.
    void Orient(Direction direction);
    platform::Routine CoDisplay(Direction direction);
    platform::Routine CoPointAnimation(Direction direction);
    // Lifts and fades out, then goes back to the pool; run by another object than the hand.
    platform::Routine CoRemove();
    // The icon at the layer, the shadow one below.
    void MoveToLayer(int layer);
};
