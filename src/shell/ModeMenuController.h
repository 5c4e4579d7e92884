/*
 * Declares a menu page with three mode buttons and a way back. The widget pointers stay null until
 * Awake creates their objects, and Start fills in the texts. The handlers act through the
 * character selection controller.
 */
#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class CharacterSelectionMenuController;

// The mode page of the run setup menu: adventure, cursed and endless.
class ModeMenuController : public platform::SceneObject {
public:
    ModeMenuController() : platform::SceneObject("ModeMenu") {}
    void Awake() override;
    void Start() override;

    platform::Button* adventureButton = nullptr;
    platform::Button* cursedButton = nullptr;
    platform::Button* challengeButton = nullptr;
    platform::Text* adventureButtonText = nullptr;
    platform::Text* cursedButtonText = nullptr;
    platform::Text* challengeButtonText = nullptr;
    platform::Text* adventureHeadlineText = nullptr;
    platform::Text* cursedHeadlineText = nullptr;
    platform::Text* challengeHeadlineText = nullptr;
    platform::Text* adventureDescText = nullptr;
    platform::Text* cursedDescText = nullptr;
    platform::Text* challengeDescText = nullptr;
    bool isDone = false;
    // Set from outside this class; without it the buttons have no effect.
    CharacterSelectionMenuController* characterSelectionMenuController = nullptr;

    void Adventure();
    void Cursed();
    void Challenge();
    void Back();
    void MoveToLayer(int layer);
};
