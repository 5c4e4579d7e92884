#pragma once

#include <cstdint>
#include <string>

#include "platform/Colored.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

class Texture;

// A line (or a few lines) of UTF-8 text in the world, drawn with the game's fonts (Font.h) at
// a size in world units. The glyphs are drawn once into a texture and again only when the
// text, its size or the renderer change; colour and alpha are a tint, so fading is free.
class Text : public SceneObject, public Colored {
public:
    explicit Text(std::string objectName = "Text");

    std::string text;
    // The height of a line in world units.
    float fontSize = 0.3f;
    bool bold = false;
    // Within the text, from 0 to 1: (0.5, 0.5) centres it on the position.
    Vector2 pivot{0.5f, 0.5f};
    // Above 0: lines are broken at this width, in world units.
    float wrapWidth = 0;
    // Above 0: a wider text is shrunk to this width.
    float maxWidth = 0;
    // Lines of several are centred on each other (else they start at the left).
    bool centreLines = false;

    Color color() const override { return tint; }
    void SetColor(Color newColor) override { tint = newColor; }
    float alpha() const { return tint.a; }
    void SetAlpha(float newAlpha) { tint.a = newAlpha; }

    // The size of the last drawing in world units, before the transform's scale; zero before
    // the first or when nothing could be drawn.
    Vector2 drawnSize() const { return lastDrawnSize; }

    void Render(Renderer& renderer) const override;

private:
    // What the cached texture was drawn from.
    struct Cache {
        std::uint64_t rendererId = 0;
        std::string text;
        int pixelSize = 0;
        int wrapPixels = 0;
        bool bold = false;
        bool centred = false;
        const Texture* texture = nullptr;
    };

    Color tint = Color::White();
    mutable Cache cache;
    mutable Vector2 lastDrawnSize;
};

}  // namespace platform
