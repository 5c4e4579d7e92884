#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Sprite;
class RichText;
class Text;
}  // namespace platform

// The character block of the run setup menu: name, description and the class item.
class CharacterDetailUIController : public platform::SceneObject {
public:
    CharacterDetailUIController() : platform::SceneObject("CharacterDetailUIController") {}
    void Awake() override;

    platform::Text* characterNameText = nullptr;
    platform::Text* characterDescText = nullptr;
    platform::Text* itemNameText = nullptr;
    platform::RichText* itemDescText = nullptr;
    platform::Sprite* itemIcon = nullptr;

    void Setup(int charIndex);
};
