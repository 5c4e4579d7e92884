#pragma once

#include <cstdint>

#include "data/Character.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
class Text;
}  // namespace platform

// Says that the cursed and the endless mode open once a run has been won with the character.
class CursedModeLockedMenuController : public platform::SceneObject {
public:
    CursedModeLockedMenuController();
    void Update() override;

    platform::Text* descText = nullptr;
    platform::Sprite* canvas = nullptr;
    bool isDone = false;
    bool isOpen = false;

    void Setup(const Character& currentCharacter);
    void MoveToLayer(int layer);
    void Close();
    void Continue();

private:
    std::int64_t openedFrame = -1;
};
