#pragma once

#include <cstdint>

namespace puzzle_rules {

// The direction code of a step from the cell (fromX, fromY) into the cell (toX, toY): 0 one row
// further down, 1 one column to the left, 2 one row up, 3 one column to the right; -1 for
// anything else (the same cell, a diagonal, a leap).
constexpr std::int32_t DirectionCode(std::int32_t fromX, std::int32_t fromY, std::int32_t toX,
                                     std::int32_t toY) {
    if (toX == fromX && toY == fromY + 1) {
        return 0;
    }
    if (toY == fromY && toX == fromX - 1) {
        return 1;
    }
    if (toX == fromX && toY == fromY - 1) {
        return 2;
    }
    if (toY == fromY && toX == fromX + 1) {
        return 3;
    }
    return -1;
}

}  // namespace puzzle_rules
