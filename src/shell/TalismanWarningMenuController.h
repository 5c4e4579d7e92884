#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
}  // namespace platform

// Shown when the talisman is switched on at character selection: what the talisman costs.
// Neither button changes the switch; nobody waits for isDone.
class TalismanWarningMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "TalismanWarningMenu";

    TalismanWarningMenuController();

    platform::Sprite* panel = nullptr;
    platform::RichText* descText = nullptr;
    platform::Button* continueButton = nullptr;
    bool isDone = false;
    // Shown and not yet sent away.
    bool isOpen = false;

    void Setup();
    // The continue button.
    void Continue();
    // The back key; leaves isDone as it is.
    void Close();
    void MoveToLayer(int layer);

private:
    void Hide();
};
