#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
}  // namespace platform

class Card;
class CardModificationController;

// One entry of the card modification list: a frame around one card view; a tap marks it.
class CardSelectionUIController : public platform::SceneObject {
public:
    CardSelectionUIController();

    // Marks this frame's card and unmarks every other frame of the menu.
    void Select();
    // Unmarks the frame: its highlight and hand fade out.
    void Deselect();

    platform::SceneObject* cardAnchor = nullptr;
    Card* card = nullptr;
    platform::Sprite* highlight = nullptr;
    platform::Sprite* hand = nullptr;
    CardModificationController* cardModificationController = nullptr;
    // The tap target over the card.
    platform::Button* button = nullptr;
    bool isSelected = false;
};
