#include "view/LayerManager.h"

#include "board/Card.h"
#include "run/GameController.h"
#include "view/CardUI.h"
#include "view/PathUIController.h"

int LayerManager::GetNextHeighestSortingOrder() {
    highestSortingOrder += 10;
    return highestSortingOrder;
}

void LayerManager::ResetSortingOrder() {
    GameController* game = GameController::Instance();
    if (game) {
        for (Card* card : game->cards) {
            const int order = topRowSortingOrder + rowSortingOrderStep * card->y;
            card->sortingOrder = order;
            if (card->cardUI) {
                card->cardUI->MoveToLayer(order);
            }
        }
    }
    highestSortingOrder = 55;
}

void LayerManager::UpdateCardAndPathLayer() {
    ResetSortingOrder();
    GameController* game = GameController::Instance();
    if (!game) {
        return;
    }
    for (Card* card : game->selectedCards) {
        const int order = GetNextHeighestSortingOrder();
        card->sortingOrder = order;
        if (card->cardUI) {
            card->cardUI->MoveToLayer(order);
        }
    }
    if (game->pathUIController) {
        game->pathUIController->sortingOrder = GetNextHeighestSortingOrder();
    }
}
