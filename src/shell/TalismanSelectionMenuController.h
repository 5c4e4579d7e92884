#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

// Asks at character selection whether the run starts with the talisman: equip switches it on,
// close switches it off; either answer is saved at once.
class TalismanSelectionMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "TalismanSelectionMenu";

    TalismanSelectionMenuController();

    platform::Sprite* panel = nullptr;
    platform::Text* headlineText = nullptr;
    platform::RichText* descText = nullptr;
    platform::Button* equipButton = nullptr;
    platform::Text* equipButtonText = nullptr;
    platform::Button* closeButton = nullptr;
    bool isDone = false;
    // Shown and not yet sent away.
    bool isOpen = false;

    void Setup();
    // The equip button.
    void StartWithTalisman();
    // The close button and the back key.
    void Close();
    void MoveToLayer(int layer);

    // The description with the talisman level a run would start with.
    static std::string Description();

private:
    void Finish(bool talismanIsActive);
};
