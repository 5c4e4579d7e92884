/*
 * Render works out the camera's world rectangle afresh through ViewRect at each draw and fills it
 * with one tinted quad, or draws nothing when the alpha or the rectangle is empty.
 */
#include "platform/ViewCover.h"

#include "platform/Renderer.h"

namespace platform {

Rect ViewCover::ViewRect(const Camera& camera) {
    const float ppu = camera.PixelsPerUnit();
    if (ppu <= 0) {
        return {};
    }
    const float width = static_cast<float>(camera.pixelWidth()) / ppu;
    const float height = static_cast<float>(camera.pixelHeight()) / ppu;
    // The camera's position is the view's centre: 1080 pixels at 100 per unit around x = 0 give a
    // width of 10.8 starting at -5.4.
    return {camera.position.x - width / 2, camera.position.y - height / 2, width, height};
}

void ViewCover::Render(Renderer& renderer) const {
    if (color().a <= 0) {
        return;
    }
    const Rect view = ViewRect(renderer.camera());
    if (view.width <= 0 || view.height <= 0) {
        return;
    }
    QuadDraw quad;
    quad.texture = texture;
    quad.position = {view.x + view.width / 2, view.y + view.height / 2};
    quad.size = {view.width, view.height};
    quad.tint = color();
    renderer.DrawQuad(quad);
}

}  // namespace platform
