#pragma once

#include <cstdint>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
class Text;
class TextField;
class Button;
}  // namespace platform

class InternetUtility;

// The popup that asks for the player's name on the weekly boards. In setup mode it also gets
// a player id from the game server first; the name is kept to ASCII letters and digits, and an
// empty one becomes "Player_" and the id.
class UsernameMenuController : public platform::SceneObject {
public:
    enum class UserNameMenuType { setup = 0, change = 1 };

    UsernameMenuController() : platform::SceneObject("UsernameMenuController") {}
    void Awake() override;
    void Update() override;

    platform::Sprite* canvas = nullptr;
    platform::Text* okButtonText = nullptr;
    platform::Text* descText = nullptr;
    platform::TextField* textInput = nullptr;
    platform::Button* okButton = nullptr;
    // The popup's own online utility (a child of the popup).
    InternetUtility* internetUtility = nullptr;

    // Set once the popup has finished; the caller clears it before opening and polls it.
    bool isDone = false;
    UserNameMenuType userNameMenuType = UserNameMenuType::setup;

    void Display(UserNameMenuType type);
    void MoveToLayer(int layer);
    // The OK button.
    void Confirm();
    platform::Routine CoConfirm();
    // Closes without storing anything (the back key).
    void Close();

private:
    void Hide();
    bool isOpen = false;
    std::int64_t openedFrame = -1;
};
