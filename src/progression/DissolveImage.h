#pragma once

#include <array>
#include <string>

#include "platform/Sprite.h"

// A map picture that can dissolve in and out. While dissolving its level goes from 0 (the whole
// picture) to 1 (nothing left); in between it shows one of the picture's stepped copies with
// more and more of it eaten away ("<sprite>_dissolve1" to "_dissolve4" of the same atlas).
class DissolveImage : public platform::Sprite {
public:
    static constexpr int steps = 4;

    explicit DissolveImage(std::string objectName = "DissolveImage")
        : platform::Sprite(std::move(objectName)) {}

    // Shows the atlas's picture of that name, at its level if dissolving.
    void SetPicture(const std::string& spriteName, const std::string& atlasName);
    const std::string& pictureName() const { return picture; }

    // Puts the dissolve on, at a level from 0 to 1.
    void SetLevel(float newLevel);
    // Takes the dissolve off: the plain picture again.
    void ClearMaterial();
    bool dissolving() const { return isDissolving; }
    float level() const { return dissolveLevel; }

    // The stepped copy shown at a level: 0 the plain picture, steps + 1 nothing.
    static int StepAt(float level);

    void Render(platform::Renderer& renderer) const override;

private:
    std::string picture;
    const platform::Texture* plain = nullptr;
    std::array<const platform::Texture*, steps> eaten{};
    bool isDissolving = false;
    float dissolveLevel = 0;
};
