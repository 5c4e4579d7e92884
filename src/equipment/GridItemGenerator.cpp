/*
 * Keeps the fixed table that says which cells of the 3×3 template each item shape fills.
 */
#include "equipment/GridItemGenerator.h"

const std::vector<GridItemGenerator::ItemShape>& GridItemGenerator::itemShapes() {
    using Type = ItemShapeType;
    // Built on the first call and shared by later ones. Two_Vertical sets entries 1 and 4, so it
    // covers cells (1, 0) and (1, 1).
    static const std::vector<ItemShape> shapes{
        {Type::One, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {Type::Two_Vertical, {0, 1, 0, 0, 1, 0, 0, 0, 0}},
        {Type::Two_Horizontal, {0, 0, 0, 1, 1, 0, 0, 0, 0}},
        {Type::Three_Vertical, {0, 1, 0, 0, 1, 0, 0, 1, 0}},
        {Type::Three_Horizontal, {0, 0, 0, 1, 1, 1, 0, 0, 0}},
        {Type::Four, {1, 1, 0, 1, 1, 0, 0, 0, 0}},
        {Type::Five, {0, 1, 0, 1, 1, 1, 0, 1, 0}},
        {Type::Six_Vertical, {1, 1, 0, 1, 1, 0, 1, 1, 0}},
        {Type::Six_Horizontal, {0, 0, 0, 1, 1, 1, 1, 1, 1}},
        {Type::Nine, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    return shapes;
}
