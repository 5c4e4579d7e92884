#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

// Tells the player that this build is not the weekly mode's current one. Continue leaves the
// hub without its week; Close (and the back key) goes back to the character selection.
class WeeklyVersionMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "WeeklyVersionMenu";

    WeeklyVersionMenuController();

    platform::Text* headlineText = nullptr;
    platform::Text* buttonText = nullptr;
    platform::Sprite* canvas = nullptr;
    platform::Button* continueButton = nullptr;
    platform::Button* closeButton = nullptr;
    bool isDone = false;

    void Setup();
    void Continue();
    void Close();
    void MoveToLayer(int layer);

private:
    bool closing = false;
};
