#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "equipment/GridItemGeneratorEnumerations.h"

// The shapes of the items on the 3×3 inventory grid.
class GridItemGenerator : public GridItemGeneratorEnumerations {
public:
    // One shape: its nine cells row by row (the cell at column x, row y is entry 3y + x), 1
    // where the item lies.
    struct ItemShape {
        ItemShapeType itemShapeType = ItemShapeType::One;
        std::array<std::int32_t, 9> shape{};
    };

    // One mask per shape type; every shape covers the centre cell (1, 1).
    static const std::vector<ItemShape>& itemShapes();
};
