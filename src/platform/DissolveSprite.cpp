#include "platform/DissolveSprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace platform {

NoiseMap::NoiseMap(int width, int height, std::vector<float> values)
    : mapWidth(width), mapHeight(height), cells(std::move(values)) {
    if (mapWidth <= 0 || mapHeight <= 0 ||
        cells.size() != static_cast<std::size_t>(mapWidth) * static_cast<std::size_t>(mapHeight)) {
        mapWidth = mapHeight = 1;
        cells.assign(1, 0.5f);
    }
}

std::shared_ptr<const NoiseMap> NoiseMap::Load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const NoiseMap>> loaded;
    if (auto found = loaded.find(path); found != loaded.end()) {
        return found->second;
    }
    std::shared_ptr<const NoiseMap> map;
    SDL_Surface* file = IMG_Load(path.c_str());
    SDL_Surface* rgba = file ? SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba && SDL_LockSurface(rgba) == 0) {
        std::vector<float> values(static_cast<std::size_t>(rgba->w) * rgba->h);
        const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
            for (int x = 0; x < rgba->w; ++x) {
                values[static_cast<std::size_t>(y) * rgba->w + x] =
                    pixels[static_cast<std::size_t>(y) * rgba->pitch + x * 4] / 255.0f;
            }
        }
        SDL_UnlockSurface(rgba);
        map = std::make_shared<const NoiseMap>(rgba->w, rgba->h, std::move(values));
    } else {
        Log::Warning("cannot read the noise picture {} ({}); using a generated noise", path,
                     IMG_GetError());
        map = Generated(64, static_cast<unsigned>(std::hash<std::string>{}(path)));
    }
    if (rgba) {
        SDL_FreeSurface(rgba);
    }
    if (file) {
        SDL_FreeSurface(file);
    }
    loaded.emplace(path, map);
    return map;
}

std::shared_ptr<const NoiseMap> NoiseMap::Generated(int size, unsigned seed) {
    size = std::max(size, 8);
    std::vector<float> values(static_cast<std::size_t>(size) * size, 0);
    std::uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0x1000000);
    };
    for (int cellsAcross = 4, octave = 0; cellsAcross <= size / 2; cellsAcross *= 2, ++octave) {
        const float weight = std::pow(0.5f, static_cast<float>(octave));
        std::vector<float> lattice(static_cast<std::size_t>(cellsAcross) * cellsAcross);
        for (float& value : lattice) {
            value = next();
        }
        const float step = static_cast<float>(size) / static_cast<float>(cellsAcross);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const float gx = static_cast<float>(x) / step;
                const float gy = static_cast<float>(y) / step;
                const int x0 = static_cast<int>(gx) % cellsAcross;
                const int y0 = static_cast<int>(gy) % cellsAcross;
                const int x1 = (x0 + 1) % cellsAcross;
                const int y1 = (y0 + 1) % cellsAcross;
                float fx = gx - std::floor(gx);
                float fy = gy - std::floor(gy);
                fx = fx * fx * (3 - 2 * fx);
                fy = fy * fy * (3 - 2 * fy);
                auto at = [&](int lx, int ly) {
                    return lattice[static_cast<std::size_t>(ly) * cellsAcross + lx];
                };
                const float top = Lerp(at(x0, y0), at(x1, y0), fx);
                const float bottom = Lerp(at(x0, y1), at(x1, y1), fx);
                values[static_cast<std::size_t>(y) * size + x] += weight * Lerp(top, bottom, fy);
            }
        }
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const float from = *low;
    const float span = std::max(*high - *low, 1e-6f);
    for (float& value : values) {
        value = (value - from) / span;
    }
    return std::make_shared<const NoiseMap>(size, size, std::move(values));
}

float NoiseMap::At(int x, int y) const {
    x = ((x % mapWidth) + mapWidth) % mapWidth;
    y = ((y % mapHeight) + mapHeight) % mapHeight;
    return cells[static_cast<std::size_t>(y) * mapWidth + x];
}

float NoiseMap::Sample(float u, float v) const {
    const float px = u * static_cast<float>(mapWidth) - 0.5f;
    const float py = v * static_cast<float>(mapHeight) - 0.5f;
    const float fx0 = std::floor(px);
    const float fy0 = std::floor(py);
    const int x0 = static_cast<int>(fx0);
    const int y0 = static_cast<int>(fy0);
    const float fx = px - fx0;
    const float fy = py - fy0;
    const float top = Lerp(At(x0, y0), At(x0 + 1, y0), fx);
    const float bottom = Lerp(At(x0, y0 + 1), At(x0 + 1, y0 + 1), fx);
    return Lerp(top, bottom, fy);
}

DissolveSprite::DissolveSprite(const Sprite* drawn, std::string objectName)
    : SceneObject(std::move(objectName)), sprite(drawn) {}

void DissolveSprite::Update() {
    if (sprite) {
        sortingOrder = sprite->sortingOrder;
    }
}

DissolveSprite::Corner DissolveSprite::Mask(float n, float dissolveLevel, float rimWidth) {
    // The threshold sweeps from just below the darkest value (level 0: all shows) to just
    // above the lightest (level 1: nothing shows), so both ends are exact.
    rimWidth = std::max(rimWidth, 1e-4f);
    const float threshold = dissolveLevel * (1 + 2 * rimWidth) - rimWidth;
    const float above = (n - threshold) / rimWidth;
    Corner corner;
    corner.alpha = std::clamp(above + 1, 0.0f, 1.0f);
    corner.burn = dissolveLevel <= 0 ? 0 : 1 - std::clamp(above, 0.0f, 1.0f);
    return corner;
}

void DissolveSprite::Render(Renderer& renderer) const {
    if (!sprite || tint.a <= 0 || level >= 1 || columns < 1 || rows < 1) {
        return;
    }
    const Texture* texture = sprite->texture;
    if (texture && !texture->isDrawable()) {
        return;
    }
    const Vector2 size = sprite->size;
    const Vector2 pivot = sprite->pivot;
    auto corner = [&](int column, int row) {
        const float u = static_cast<float>(column) / static_cast<float>(columns);
        // Rows from the top, as texture coordinates run.
        const float v = static_cast<float>(row) / static_cast<float>(rows);
        const Vector3 local{(u - pivot.x) * size.x, (1 - v - pivot.y) * size.y, 0};
        StripVertex vertex;
        vertex.position = sprite->TransformPoint(local).xy();
        vertex.uv = {sprite->flipX ? 1 - u : u, v};
        const float n = noise ? noise->Sample(u, v) : 0.5f;
        const Corner mask = Mask(n, level, edgeWidth);
        const float burn = mask.burn * edgeColor.a;
        vertex.color = {Lerp(tint.r, edgeColor.r, burn), Lerp(tint.g, edgeColor.g, burn),
                        Lerp(tint.b, edgeColor.b, burn), tint.a * mask.alpha};
        return vertex;
    };
    std::vector<StripVertex> strip;
    strip.reserve(static_cast<std::size_t>(columns + 1) * 2);
    for (int row = 0; row < rows; ++row) {
        strip.clear();
        bool anyShown = false;
        for (int column = 0; column <= columns; ++column) {
            strip.push_back(corner(column, row));
            strip.push_back(corner(column, row + 1));
            anyShown = anyShown || strip[strip.size() - 1].color.a > 0 ||
                       strip[strip.size() - 2].color.a > 0;
        }
        if (anyShown) {
            renderer.DrawTriangleStrip(strip, texture);
        }
    }
}

}  // namespace platform
