#pragma once

#include "platform/SceneObject.h"

// The sorting orders of the board: each row has its own, and the selected path climbs above
// them card by card, with the path arrow over the last card.
class LayerManager : public platform::SceneObject {
public:
    LayerManager() : platform::SceneObject("LayerManager") {}

    // The order every raised object takes next; starts above the rows.
    int highestSortingOrder = 55;

    static constexpr int topRowSortingOrder = 25;
    static constexpr int rowSortingOrderStep = 10;

    // Adds 10 to highestSortingOrder and returns the new value.
    int GetNextHeighestSortingOrder();
    // Every board card takes the order of its row (25, 35, 45 from the top).
    void ResetSortingOrder();
    // The rows, then each selected card in path order above the last, then the path arrow.
    void UpdateCardAndPathLayer();
};
