#pragma once

#include <vector>

#include "platform/Math.h"

namespace platform {

// Colour over a span from 0 to 1: colour keys and alpha keys, each at a time in [0, 1], blended
// linearly between neighbours and held before the first key and after the last. Without keys
// it is opaque white.
class Gradient {
public:
    struct ColorKey {
        Color color;
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);

    // Keys are kept sorted by time.
    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    const std::vector<ColorKey>& colorKeys() const { return colors; }
    const std::vector<AlphaKey>& alphaKeys() const { return alphas; }

    Color Evaluate(float time) const;

private:
    std::vector<ColorKey> colors;
    std::vector<AlphaKey> alphas;
};

// a + (b - a) * t, channel by channel, alpha included.
Color LerpColor(Color a, Color b, float t);

}  // namespace platform
