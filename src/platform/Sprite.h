#pragma once

#include <string>

#include "platform/Colored.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Texture.h"

namespace platform {

// A picture in the world: a texture stretched over a size in world units, or without one a
// plain rectangle of its colour. Position, scale and rotation come from the transform.
class Sprite : public SceneObject, public Colored {
public:
    explicit Sprite(std::string objectName = "Sprite");

    // nullptr: a plain rectangle; a released texture (Renderer::ReleaseTexture): nothing.
    const Texture* texture = nullptr;
    Vector2 size{1, 1};
    // Within the sprite, from 0 to 1: (0, 0) is the lower-left corner on the position.
    Vector2 pivot{0.5f, 0.5f};
    bool flipX = false;

    // The tint: multiplies the texture's colours; alpha fades the sprite.
    Color color() const override { return tint; }
    void SetColor(Color newColor) override { tint = newColor; }
    float alpha() const { return tint.a; }
    void SetAlpha(float newAlpha) { tint.a = newAlpha; }

    void Render(Renderer& renderer) const override;

private:
    Color tint = Color::White();
};

}  // namespace platform
