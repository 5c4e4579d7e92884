#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Font.h"
#include "platform/Renderer.h"
#include "platform/Texture.h"

namespace platform {
namespace {

// Glyphs larger than this are drawn at this size and stretched: a text framed far too close
// stays cheap.
constexpr int kLargestPixelSize = 200;

}  // namespace

Text::Text(std::string objectName) : SceneObject(std::move(objectName)) {}

void Text::Render(Renderer& renderer) const {
    if (text.empty() || tint.a <= 0 || fontSize <= 0) {
        return;
    }
    const float pixelsPerUnit = renderer.camera().PixelsPerUnit();
    if (pixelsPerUnit <= 0) {
        return;
    }
    // The glyphs follow the camera's zoom but not the object's scale, so that a scale tween
    // does not draw them again every frame.
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 1, kLargestPixelSize);
    const float pixelsPerGlyphUnit = static_cast<float>(pixelSize) / fontSize;
    const int wrapPixels =
        wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth * pixelsPerGlyphUnit)))
                      : 0;
    if (cache.rendererId != renderer.id() || cache.text != text || cache.pixelSize != pixelSize ||
        cache.wrapPixels != wrapPixels || cache.bold != bold || cache.centred != centreLines) {
        cache = Cache{renderer.id(), text, pixelSize, wrapPixels, bold, centreLines, nullptr};
        const TextBitmap bitmap =
            Font::Get().Render(text, pixelSize, bold, wrapPixels, centreLines);
        if (bitmap.width > 0 && bitmap.height > 0) {
            cache.texture = renderer.CreateTexture("text:" + std::to_string(slot()), bitmap.width,
                                                   bitmap.height, bitmap.rgba);
        }
    }
    if (!cache.texture) {
        lastDrawnSize = {};
        return;
    }
    // World units per glyph pixel: 1 / pixelsPerUnit unless the size was capped.
    const float unitsPerPixel = 1 / pixelsPerGlyphUnit;
    Vector2 size{cache.texture->width() * unitsPerPixel, cache.texture->height() * unitsPerPixel};
    if (maxWidth > 0 && size.x > maxWidth) {
        size = {maxWidth, size.y * maxWidth / size.x};
    }
    lastDrawnSize = size;
    const Vector3 scale = lossyScale();
    QuadDraw quad;
    quad.texture = cache.texture;
    quad.position = position().xy();
    quad.size = size;
    quad.scale = {scale.x, scale.y};
    quad.pivot = pivot;
    quad.rotation = rotation();
    quad.tint = tint;
    renderer.DrawQuad(quad);
}

}  // namespace platform
