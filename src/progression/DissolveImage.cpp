/*
 * Draws a picture either plainly or at a stage of its dissolve. SetPicture looks up the textures
 * ahead of time, SetLevel and ClearMaterial only change state, and Render picks the texture from
 * that state at each draw, so picture and level can be set in either order.
 */
#include "progression/DissolveImage.h"

#include <algorithm>
#include <cmath>

#include "platform/Renderer.h"
#include "platform/Texture.h"
#include "view/AtlasManager.h"

void DissolveImage::SetPicture(const std::string& spriteName, const std::string& atlasName) {
    picture = spriteName;
    plain = AtlasManager::Sprite(spriteName, atlasName);
    for (int step = 0; step < steps; ++step) {
        eaten[static_cast<std::size_t>(step)] =
            AtlasManager::Sprite(spriteName + "_dissolve" + std::to_string(step + 1), atlasName);
    }
    texture = plain;
}

void DissolveImage::SetLevel(float newLevel) {
    isDissolving = true;
    dissolveLevel = std::clamp(newLevel, 0.0f, 1.0f);
}

void DissolveImage::ClearMaterial() {
    isDissolving = false;
    dissolveLevel = 0;
}

int DissolveImage::StepAt(float level) {
    // Rounds to the nearest of six steps, halves upward: 0.05 gives 0.25, step 0; 0.5 gives 2.5,
    // step 3; 0.95 gives 4.75, step 5.
    return static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * (steps + 1)));
}

void DissolveImage::Render(platform::Renderer& renderer) const {
    if (!isDissolving) {
        platform::Sprite::Render(renderer);
        return;
    }
    const int step = StepAt(dissolveLevel);
    // Step 5 must become null here, since eaten has only indexes 0 to 3.
    const platform::Texture* shown = step == 0      ? plain
                                     : step > steps ? nullptr
                                                    : eaten[static_cast<std::size_t>(step - 1)];
    if (!shown || color().a <= 0 || !shown->isDrawable()) {
        return;
    }
    const platform::Vector3 scale = lossyScale();
    platform::QuadDraw quad;
    quad.texture = shown;
    quad.position = position().xy();
    quad.size = size;
    quad.scale = {scale.x, scale.y};
    quad.pivot = pivot;
    quad.rotation = rotation();
    quad.tint = color();
    quad.flipX = flipX;
    renderer.DrawQuad(quad);
}
