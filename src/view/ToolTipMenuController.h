#pragma once

#include "view/StandInMenu.h"

class Card;

// The card details menu: the card's name, values and ability text over the board.
class ToolTipMenuController : public StandInMenu {
public:
    ToolTipMenuController() : StandInMenu("ToolTipMenu") {}

    // The card shown.
    Card* cardToDisplay = nullptr;
    // The card lies on the board (its menu closes through the interaction controller).
    bool isBoardCard = false;

    void Display(Card* card, bool boardCard);
    void Close() override;

protected:
    std::string Body() const override;
    std::string ActionLine() const override { return "Click or press Return to close it."; }
};
