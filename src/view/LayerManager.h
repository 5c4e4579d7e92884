#pragma once

#include "platform/SceneObject.h"

class Card;

// The board's sorting bands, ten orders each: the grid rows get 25, 35 and 45 from the top, so
// that lower cards are drawn over the cards above them; above them bands are handed out in turn
// (selected cards in selection order, the path, board animations) until the next reset.
class LayerManager : public platform::SceneObject {
public:
    LayerManager() : platform::SceneObject("LayerManager") {}

    static constexpr int topRowSortingOrder = 25;
    static constexpr int rowSortingOrderStep = 10;

    // The base of the band handed out last.
    int highestSortingOrder = topRowSortingOrder;

    // Reserves the next band and returns its base: the first after a reset is 65.
    int GetNextHeighestSortingOrder();
    // Every grid card takes its row's band; the counter then stands at 55, never handed out.
    void ResetSortingOrder();
    // The rows, then each selected card in selection order, then the path a band above them.
    void UpdateCardAndPathLayer();
    // The band of the grid row holding the card; the top row's for a card not on the grid.
    int GetLayerForCard(const Card* card) const;
};
