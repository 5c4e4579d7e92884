#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Colored.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

class Sprite;

// A grey noise picture held as values from 0 to 1, sampled smoothly and wrapping at its edges.
class NoiseMap {
public:
    NoiseMap(int width, int height, std::vector<float> values);

    // The picture at the path, its grey (red) channel read; loaded once per path. A file that
    // cannot be read is logged once and replaced by a generated cloud noise, so that a removal
    // still burns away rather than vanishing.
    static std::shared_ptr<const NoiseMap> Load(const std::string& path);
    // A smooth random noise of its own, the same for the same seed.
    static std::shared_ptr<const NoiseMap> Generated(int size, unsigned seed);

    // Bilinear between the pixels; u and v from 0 to 1 (v down from the top), wrapping.
    float Sample(float u, float v) const;
    int width() const { return mapWidth; }
    int height() const { return mapHeight; }

private:
    float At(int x, int y) const;

    int mapWidth = 0;
    int mapHeight = 0;
    std::vector<float> cells;
};

// The burning-away of a sprite without shaders: drawn in its place (a child of it, at its
// transform), it shows the sprite's texture on a grid of small quads whose corners are kept or
// dropped by the noise against a threshold, with a glowing rim where the threshold passes. The
// corners' alphas blend across each quad, so the edge runs smoothly between grid points.
// Level 0 shows the sprite whole; 1 shows nothing. While it draws, the sprite itself should
// be cleared (alpha 0); its colour at the start is `color`.
class DissolveSprite : public SceneObject, public Colored {
public:
    explicit DissolveSprite(const Sprite* drawn, std::string objectName = "DissolveSprite");

    // The dissolve's progress, 0 to 1.
    float level = 0;
    // The colour the sprite is drawn with.
    Color tint = Color::White();
    // The colour of the burning rim, and how wide it is in noise values.
    Color edgeColor{1.0f, 0.62f, 0.18f, 1};
    float edgeWidth = 0.07f;
    std::shared_ptr<const NoiseMap> noise;
    // Quads across and down.
    int columns = 42;
    int rows = 56;

    Color color() const override { return tint; }
    void SetColor(Color newColor) override { tint = newColor; }

    // Follows the sprite's sorting order, so that it draws where the sprite would.
    void Update() override;
    void Render(Renderer& renderer) const override;

    // How much of a corner with noise value n shows at the level (0 to 1), and how much of the
    // rim's colour it takes.
    struct Corner {
        float alpha = 0;
        float burn = 0;
    };
    static Corner Mask(float n, float dissolveLevel, float rimWidth);

private:
    const Sprite* sprite = nullptr;
};

}  // namespace platform
