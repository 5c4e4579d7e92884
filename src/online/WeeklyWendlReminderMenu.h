#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

// Tells the player on a Monday that a new week is there to play. It lives under the long-lived
// weekly manager, so a scene change does not take it away before the player closes it.
class WeeklyWendlReminderMenu : public platform::SceneObject {
public:
    static constexpr const char* menuName = "WeeklyWendlReminderMenu";

    WeeklyWendlReminderMenu();

    platform::Sprite* canvas = nullptr;
    platform::Text* descText = nullptr;
    platform::Text* buttonText = nullptr;
    platform::Button* okButton = nullptr;

    void Setup();
    void Close();
    void MoveToLayer(int layer);
    // The popup is sliding away after its close.
    bool isClosing() const { return closing; }

private:
    bool closing = false;
};
