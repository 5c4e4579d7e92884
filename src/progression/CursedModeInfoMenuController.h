#pragma once

#include <cstdint>

#include "platform/SceneObject.h"

namespace platform {
class Sprite;
class Text;
}  // namespace platform

// What the cursed mode is, shown over the cursed mode menu when it opens.
class CursedModeInfoMenuController : public platform::SceneObject {
public:
    CursedModeInfoMenuController();
    void Update() override;

    platform::Text* headlineText = nullptr;
    platform::Text* descText = nullptr;
    platform::Text* buttonText = nullptr;
    platform::Sprite* canvas = nullptr;
    bool isDone = false;
    bool isOpen = false;

    void Setup();
    void MoveToLayer(int layer);
    void Close();
    // The OK button: closes and reports isDone.
    void Continue();

private:
    std::int64_t openedFrame = -1;
};
