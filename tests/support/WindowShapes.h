#pragma once
// Windows of the shapes a player may give the game, for the tests of what a screen shows on
// each, and the count of what a screen draws beside its picture's column.

#include <ostream>
#include <string>

#include "platform/Renderer.h"

namespace window_shapes {

struct WindowCase {
    std::string name;
    int width;
    int height;
};

inline void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.width << "x" << window.height;
}

// What the screen draws outside the column from left to right (in pixels), on the rows from
// top to bottom and across width: every fourth pixel is read, and one that is not the colour
// at the window's top left corner counts as drawn.
struct Beside {
    int drawn = 0;
    int looked = 0;
};

inline Beside DrawnBesideColumn(platform::Renderer& screen, float left, float right, int top,
                                int bottom, int width) {
    const platform::Pixel empty = screen.ReadPixel(2, 2);
    Beside beside;
    for (int y = top; y < bottom; y += 4) {
        for (int x = 0; x < width; x += 4) {
            if (x > left - 4 && x < right + 4) {
                continue;
            }
            const platform::Pixel pixel = screen.ReadPixel(x, y);
            beside.drawn += pixel.r != empty.r || pixel.g != empty.g || pixel.b != empty.b ? 1 : 0;
            ++beside.looked;
        }
    }
    return beside;
}

}  // namespace window_shapes
