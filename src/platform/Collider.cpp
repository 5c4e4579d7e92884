#include "platform/Collider.h"

#include <cstdint>

#include "platform/Input.h"
#include "platform/Time.h"

namespace platform {

namespace {

ObjectRef<Collider> hoveredCollider;
std::int64_t lastPointerFrame = -1;

}  // namespace

Collider::Collider(std::string objectName) : SceneObject(std::move(objectName)) {
    raycastTarget = true;
}

std::vector<Collider*> Collider::OverlapPointAll(Vector2 worldPoint) {
    std::vector<Collider*> hits;
    for (SceneObject* object : Input::RaycastAll(worldPoint)) {
        if (auto* collider = dynamic_cast<Collider*>(object)) {
            hits.push_back(collider);
        }
    }
    return hits;
}

Collider* Collider::OverlapPoint(Vector2 worldPoint) {
    const std::vector<Collider*> hits = OverlapPointAll(worldPoint);
    return hits.empty() ? nullptr : hits.front();
}

void Collider::UpdatePointer(Vector2 worldPoint) {
    if (lastPointerFrame == Time::frameCount()) {
        return;
    }
    lastPointerFrame = Time::frameCount();
    Collider* now = OverlapPoint(worldPoint);
    Collider* before = hoveredCollider.Get();
    if (now == before) {
        return;
    }
    hoveredCollider = now;
    if (before && before->onPointerExit) {
        before->onPointerExit();
    }
    // The exit reaction may have switched the new one off or removed it.
    if (now && hoveredCollider.Get() == now && now->onPointerEnter) {
        now->onPointerEnter();
    }
}

Collider* Collider::hovered() {
    return hoveredCollider.Get();
}

void Collider::ResetPointer() {
    hoveredCollider = ObjectRef<Collider>();
    lastPointerFrame = -1;
}

}  // namespace platform
