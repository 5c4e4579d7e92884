#include "platform/Gradient.h"

#include <algorithm>
#include <utility>

namespace platform {

Color LerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

namespace {

// The blend between the keys around time: the two keys' indices and the factor.
template <typename Key>
std::pair<std::size_t, float> Around(const std::vector<Key>& keys, float time) {
    if (time <= keys.front().time) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            return {i - 1, span > 0 ? (time - keys[i - 1].time) / span : 1};
        }
    }
    return {keys.size() - 1, 0};
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    colors = std::move(colorKeys);
    alphas = std::move(alphaKeys);
    std::stable_sort(colors.begin(), colors.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphas.begin(), alphas.end(),
                     [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    Color result = Color::White();
    if (!colors.empty()) {
        const auto [i, t] = Around(colors, time);
        const Color from = colors[i].color;
        const Color to = colors[std::min(i + 1, colors.size() - 1)].color;
        result = LerpColor(from, to, t);
    }
    result.a = 1;
    if (!alphas.empty()) {
        const auto [i, t] = Around(alphas, time);
        const float from = alphas[i].alpha;
        const float to = alphas[std::min(i + 1, alphas.size() - 1)].alpha;
        result.a = from + (to - from) * t;
    }
    return result;
}

}  // namespace platform
