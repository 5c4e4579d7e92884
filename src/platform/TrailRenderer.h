#pragma once

#include <vector>

#include "platform/Gradient.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

// A ribbon left behind a moving object: while emitting, the object's world position is
// recorded as it moves, each point fades out of the ribbon after `time` seconds. The ribbon
// is `width` wide at its head, narrowing to `endWidth` at its tail, and coloured along its
// length by `colorGradient` (0 at the head, 1 at the tail). It draws at its own sorting order.
class TrailRenderer : public SceneObject {
public:
    explicit TrailRenderer(std::string objectName = "Trail");

    float time = 0.3f;
    float width = 12;
    float endWidth = 0;
    // A new point once the object has moved this far (world units) from the last one.
    float minVertexDistance = 4;
    // Multiplies the gradient's alpha: a soft, wide glow behind a narrow trail.
    float opacity = 1;
    Gradient colorGradient;

    // Stopped, the ribbon takes no new points and the ones it has age out. Started, it begins
    // a new ribbon from where the object stands.
    void SetEmitting(bool on);
    bool emitting() const { return isEmitting; }
    // Drops every point.
    void Clear() { points.clear(); }
    int pointCount() const { return static_cast<int>(points.size()); }

    void Update() override;
    void Render(Renderer& renderer) const override;

private:
    struct Point {
        Vector2 position;
        double bornAt = 0;
    };

    std::vector<Point> points;
    bool isEmitting = false;
};

}  // namespace platform
