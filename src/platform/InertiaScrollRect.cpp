#include "platform/InertiaScrollRect.h"

#include <utility>

#include "platform/Time.h"

namespace platform {

InertiaScrollRect::InertiaScrollRect(std::string objectName) : ScrollView(std::move(objectName)) {}

float InertiaScrollRect::axisPosition() const {
    return vertical ? verticalNormalizedPosition() : horizontalNormalizedPosition();
}

void InertiaScrollRect::SetAxisPosition(float value) {
    if (vertical) {
        SetVerticalNormalizedPosition(value);
    } else {
        SetHorizontalNormalizedPosition(value);
    }
    if (onValueChanged) {
        onValueChanged();
    }
}

void InertiaScrollRect::StopInertia() {
    scrollVelocity = 0;
    isInertiaActive = false;
}

void InertiaScrollRect::StartInertia(float speed) {
    scrollVelocity = speed;
    isInertiaActive = true;
}

void InertiaScrollRect::OnScroll(Vector2 wheelDelta) {
    const float step = wheelDelta.y * scrollSensitivity * 0.001f;
    StopInertia();
    SetAxisPosition(axisPosition() + step);
    const float dt = Time::deltaTime();
    if (dt > 0) {
        StartInertia(step / dt);
    }
}

void InertiaScrollRect::Update() {
    // The glide of earlier turns moves first; a turn in this frame sets off the next one.
    if (isInertiaActive) {
        const float dt = Time::deltaTime();
        const float next = axisPosition() + scrollVelocity * dt;
        if (next <= 0 || next >= 1) {
            StopInertia();
        } else {
            SetAxisPosition(next);
            scrollVelocity -= scrollVelocity * decelerationRate * dt;
            if (scrollVelocity == 0) {
                StopInertia();
            }
        }
    }
    ScrollView::Update();
}

}  // namespace platform
