#pragma once

#include <cstddef>
#include <functional>

#include "board/Card.h"
#include "board/CardSlotController.h"
#include "platform/Routine.h"
#include "run/GameBoardState.h"
#include "view/CardUI.h"

namespace shown_cells {

// Puts the card in a new cell of the board at its own x and y, spaced as the game's grid, and
// shows its face: set up (run by the test's clock), face up, each row in its layer.
inline void ShowInCell(GameBoardState& game, Card* card,
                       const std::function<void(Card*, platform::Routine)>& run) {
    auto* slot = game.BoardAnchor->CreateChild<CardSlotController>();
    slot->x = card->x;
    slot->y = card->y;
    slot->localPosition = {150.0f * static_cast<float>(card->x - 1),
                           200.0f * static_cast<float>(1 - card->y), 0};
    game.cardSlots.push_back(slot);
    card->SetParent(game.BoardAnchor);
    card->localPosition = slot->localPosition;
    game.cardGrid[static_cast<std::size_t>(card->x)][static_cast<std::size_t>(card->y)] = card;
    run(card, card->cardUI->CoSetupUI());
    card->cardUI->ToggleCardSide(true);
    card->cardUI->MoveToLayer(25 + 10 * card->y);
}

}  // namespace shown_cells
