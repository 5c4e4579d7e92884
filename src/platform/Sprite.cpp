/*
 * Turns the sprite's fields and its transform into a single quad for the renderer, or draws
 * nothing when the sprite could not be seen.
 */
#include "platform/Sprite.h"

#include <utility>

#include "platform/Renderer.h"
#include "platform/Texture.h"

namespace platform {

Sprite::Sprite(std::string objectName) : SceneObject(std::move(objectName)) {}

void Sprite::Render(Renderer& renderer) const {
    // A released picture draws nothing until it is loaded again.
    if (tint.a <= 0 || (texture && !texture->isDrawable())) {
        // A null texture does not end here: the check guards it, and it goes on as a plain
        // rectangle.
        return;
    }
    const Vector3 scale = lossyScale();
    QuadDraw quad;
    quad.texture = texture;
    quad.position = position().xy();
    quad.size = size;
    quad.scale = {scale.x, scale.y};
    quad.pivot = pivot;
    quad.rotation = rotation();
    quad.tint = tint;
    quad.flipX = flipX;
    renderer.DrawQuad(quad);
}

}  // namespace platform
