#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
}

class CrossPromoUIController;

// The main screen's button that opens the panel of the maker's other games.
class CrossPromoButtonController : public platform::SceneObject {
public:
    CrossPromoButtonController() : platform::SceneObject("CrossPromoButton") {}
    void Awake() override;

    platform::Button* button = nullptr;
    CrossPromoUIController* crossPromoUIController = nullptr;

    void Toggle(bool isVisible);
    platform::Routine CoToggleDisplay(bool isVisible);
};
