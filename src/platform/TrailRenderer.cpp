/*
 * Update records the object's world position as timed points, oldest first, and drops those that
 * have outlived their time. Render turns the points into a triangle strip, two vertices to a
 * point, walking from the newest back to the oldest.
 */
#include "platform/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Renderer.h"
#include "platform/Time.h"

namespace platform {

TrailRenderer::TrailRenderer(std::string objectName) : SceneObject(std::move(objectName)) {}

void TrailRenderer::SetEmitting(bool on) {
    // Only a change from off to on clears the points; switching on a trail that already emits
    // keeps its ribbon.
    if (on && !isEmitting) {
        points.clear();
    }
    isEmitting = on;
}

void TrailRenderer::Update() {
    const double now = Time::time();
    // Runs before the emitting check so that a stopped trail still fades away.
    std::erase_if(points, [&](const Point& point) { return now - point.bornAt >= time; });
    if (!isEmitting) {
        return;
    }
    const Vector3 at = position();
    const Vector2 head{at.x, at.y};
    if (!points.empty()) {
        const Vector2 last = points.back().position;
        const float dx = head.x - last.x;
        const float dy = head.y - last.y;
        // Compares squares to spare a root: with a distance of 4, a move of (2, 3) gives 13 < 16
        // and adds no point.
        if (dx * dx + dy * dy < minVertexDistance * minVertexDistance) {
            return;
        }
    }
    points.push_back({head, now});
}

void TrailRenderer::Render(Renderer& renderer) const {
    if (points.size() < 2) {
        return;
    }
    const double now = Time::time();
    std::vector<StripVertex> strip;
    strip.reserve(points.size() * 2);
    // From the head (newest) to the tail.
    const std::size_t count = points.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = count - 1 - k;
        const Point& point = points[i];
        // The oldest point has no older neighbour, so it looks to the newer one with the
        // subtraction reversed. Both cases point from tail to head; otherwise the last pair's
        // sides would swap and twist the strip.
        const Point& towards = points[i == 0 ? 1 : i - 1];
        Vector2 along = i == 0 ? Vector2{towards.position.x - point.position.x,
                                         towards.position.y - point.position.y}
                               : Vector2{point.position.x - towards.position.x,
                                         point.position.y - towards.position.y};
        const float length = std::sqrt(along.x * along.x + along.y * along.y);
        if (length > 0) {
            along = along * (1 / length);
        }
        const float age = std::clamp(static_cast<float>((now - point.bornAt) / time), 0.0f, 1.0f);
        const float place = static_cast<float>(k) / static_cast<float>(count - 1);
        // The larger of age and place wins: a point halfway along but at 0.8 of its life is
        // coloured and narrowed as at 0.8.
        const float t = std::max(age, place);
        Color color = colorGradient.Evaluate(t);
        color.a *= opacity * (1 - age);
        const float half = (width + (endWidth - width) * t) / 2;
        const Vector2 side{-along.y * half, along.x * half};
        strip.push_back({point.position + side, color, {}});
        strip.push_back({point.position - side, color, {}});
    }
    renderer.DrawTriangleStrip(strip);
}

}  // namespace platform
