#pragma once

#include <string>
#include <utility>

#include "platform/Camera.h"
#include "platform/Sprite.h"

namespace platform {

// A plain or textured sprite that always covers exactly what the camera of the frame shows,
// wherever it stands in the tree: screen fades and full-view dimming.
class ViewCover : public Sprite {
public:
    explicit ViewCover(std::string objectName = "ViewCover") : Sprite(std::move(objectName)) {}

    void Render(Renderer& renderer) const override;

    // The world rectangle the camera shows.
    static Rect ViewRect(const Camera& camera);
};

}  // namespace platform
