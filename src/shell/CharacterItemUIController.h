#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

// One starting-variant row of the starting equipment panel: the item, or a lock and its task.
class CharacterItemUIController : public platform::SceneObject {
public:
    CharacterItemUIController() : platform::SceneObject("CharacterItemUIController") {}
    void Awake() override;

    platform::Sprite* itemImage = nullptr;
    platform::Sprite* lockIconImage = nullptr;
    platform::Sprite* selectedIconImage = nullptr;
    platform::Button* equipButton = nullptr;
    platform::Text* equipButtonText = nullptr;
    platform::RichText* descText = nullptr;
    // The locked row as a whole: a tap shows or hides the task's progress (unlocked rows have
    // their equip button instead).
    platform::Button* taskButton = nullptr;
    // Whether the row's variant is unlocked (set when the panel is filled).
    bool isUnlocked = false;
};
