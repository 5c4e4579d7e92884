#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Input.h"
#include "platform/Time.h"

namespace platform {
namespace {
// Below this the glide stops.
constexpr float kRestingSpeed = 1;
}  // namespace

ScrollView::ScrollView(std::string objectName) : SceneObject(std::move(objectName)) {
    raycastTarget = true;
}

void ScrollView::Update() {
    const Input& input = Input::Get();
    const float dt = Time::deltaTime();
    const float scale = std::max(std::abs(content ? content->lossyScale().x : 1.0f), 1e-6f);
    const float pointerX = input.mouseWorldPosition().x;
    if (input.GetMouseButtonDown(0)) {
        const Vector3 pointer = input.mouseWorldPosition();
        const auto hits = Input::RaycastAll({pointer.x, pointer.y});
        // A press on the view or on anything inside it (the figures' buttons) drags it.
        bool onView = false;
        for (const SceneObject* hit = hits.empty() ? nullptr : hits.front(); hit;
             hit = hit->parent()) {
            onView = onView || hit == this;
        }
        if (onView) {
            dragging = true;
            lastPointerX = pointerX;
            velocity = {};
            if (onTouch) {
                onTouch(true);
            }
        }
    }
    if (!content) {
        return;
    }
    if (dragging) {
        if (enabled) {
            const float moved = (pointerX - lastPointerX) / scale;
            content->localPosition.x = std::clamp(content->localPosition.x + moved, minX, maxX);
            if (dt > 0) {
                velocity = {moved / dt, 0};
            }
            if (moved != 0 && onValueChanged) {
                onValueChanged();
            }
        }
        lastPointerX = pointerX;
        if (input.GetMouseButtonUp(0)) {
            dragging = false;
            if (onTouch) {
                onTouch(false);
            }
        }
        return;
    }
    if (!enabled || std::abs(velocity.x) < kRestingSpeed) {
        velocity = {};
        return;
    }
    const float next = content->localPosition.x + velocity.x * dt;
    content->localPosition.x = std::clamp(next, minX, maxX);
    velocity.x *= std::pow(decelerationRate, dt);
    if (next != content->localPosition.x) {
        velocity = {};
    }
    if (onValueChanged) {
        onValueChanged();
    }
}

}  // namespace platform
