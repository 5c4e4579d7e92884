#include "platform/SmoothScrollRect.h"

#include <utility>

#include "platform/Log.h"
#include "platform/Tween.h"

namespace platform {

SmoothScrollRect::SmoothScrollRect(std::string objectName) : ScrollView(std::move(objectName)) {}

void SmoothScrollRect::OnScroll(Vector2 wheelDelta) {
    if (!SmoothScrolling) {
        ScrollView::OnScroll(wheelDelta);
        return;
    }
    // A glide must not overshoot the ends: an elastic view would pull back against the tween.
    if (movementType != MovementType::Clamped) {
        movementType = MovementType::Clamped;
    }
    // A turn during a glide adds to where that glide was going and sets off from where the
    // content stands now.
    const Vector2 from = normalizedPosition();
    Tween::Kill(this, true);
    ScrollView::OnScroll(wheelDelta);
    const Vector2 to = normalizedPosition();
    SetNormalizedPosition(from);
    Tween::Value(
        Vector3{from.x, from.y, 0}, Vector3{to.x, to.y, 0}, SmoothScrollTime,
        [this](Vector3 value) {
            SetNormalizedPosition({value.x, value.y});
        },
        this);
}

void SmoothScrollRect::OnPointerDown() {
    Log::Message("OnPointerDown.");
    Tween::Kill(this, true);
    movementType = MovementType::Elastic;
    StopMovement();
    if (content) {
        Tween::Kill(content, false);
    }
}

void SmoothScrollRect::OnEndDrag() {
    Log::Message("End Drag.");
    ScrollView::OnEndDrag();
}

}  // namespace platform
