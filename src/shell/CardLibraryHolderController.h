#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
}

class Card;
class ToolTipMenuController;

// The cell of a card list: holds one card, and a tap on it opens the card's details when the
// player has discovered the card.
class CardLibraryHolderController : public platform::SceneObject {
public:
    CardLibraryHolderController();

    Card* card = nullptr;
    platform::SceneObject* cardAnchor = nullptr;
    platform::Button* button = nullptr;
    ToolTipMenuController* tooltipMenu = nullptr;
    platform::SceneObject* menuTooltipAnchor = nullptr;

    void DisplayToolTipMenu();

    // Whether the player has met the card.
    static bool IsDiscovered(const Card& card);
    static constexpr const char* buttonTag = "libraryButton";

private:
    platform::Routine CoWaitForTooltip();
};
