/*
 * Assigns drawing layers to the cards on the three-by-three grid, the selected cards and the
 * selection path. The counter highestSortingOrder is shared: a reset rewinds it and lays out the
 * rows, after which the selected cards are raised again above them and the path above those.
 */
#include "view/LayerManager.h"

#include "board/Card.h"
#include "run/GameBoardState.h"
#include "view/CardUI.h"
#include "view/PathUIController.h"

namespace {

void PlaceCard(Card* card, int layer) {
    card->sortingOrder = layer;
    if (card->cardUI) {
        card->cardUI->MoveToLayer(layer);
    }
}

}  // namespace

int LayerManager::GetNextHeighestSortingOrder() {
    highestSortingOrder += rowSortingOrderStep;
    return highestSortingOrder;
}

void LayerManager::ResetSortingOrder() {
    highestSortingOrder = topRowSortingOrder;
    GameBoardState* game = GameBoardState::Instance();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (game && game->cardGrid[x][y]) {
                PlaceCard(game->cardGrid[x][y], highestSortingOrder);
            }
        }
        highestSortingOrder += rowSortingOrderStep;
    }
}

void LayerManager::UpdateCardAndPathLayer() {
    ResetSortingOrder();
    GameBoardState* game = GameBoardState::Instance();
    if (!game) {
        return;
    }
    // The list must hold no null, as PlaceCard dereferences the card at once. With two selected
    // cards they get 65 and 75, and the path gets 85.
    for (Card* card : game->selectedCards) {
        PlaceCard(card, GetNextHeighestSortingOrder());
    }
    const int pathBand = GetNextHeighestSortingOrder();
    if (game->pathUIController) {
        game->pathUIController->UpdatePathOrder(pathBand);
    }
}

int LayerManager::GetLayerForCard(const Card* card) const {
    if (const GameBoardState* game = GameBoardState::Instance()) {
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                if (card && game->cardGrid[x][y] == card) {
                    // Worked out from the row alone, so a selected card gets its row's band here,
                    // not its raised one.
                    return topRowSortingOrder + rowSortingOrderStep * y;
                }
            }
        }
    }
    return topRowSortingOrder;
}
