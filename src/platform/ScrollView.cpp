/*
 * Moves a content object under a finger, the wheel or its own leftover speed, and holds it to
 * limits on each axis. Update drives it: it finds the view under the pointer, starts a drag or
 * takes the wheel, then runs either Drag or Glide. Drag measures from the anchors stored by
 * OnBeginDrag and leaves a velocity, which Glide spends after the lift. Both go through
 * SetContentPosition, where clamping happens, and read the position back to learn how far the
 * content really moved.
 */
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

// How far a finger pulling the content past its limit by `over` moves it: less and less the
// further it pulls, never more than the view's size.
float RubberDelta(float over, float viewSize) {
    // A size of 0 would divide by zero below; returning 0 holds the content at its limit.
    if (viewSize <= 0) {
        return 0;
    }
    // With a view of 100, a pull of 100 past the limit gives (1 - 1 / 1.55) * 100, about 35. The
    // sign is put back on return.
    const float pulled = (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize;
    return over < 0 ? -pulled : pulled;
}

// A critically damped spring from current to target over about smoothTime seconds; never
// overshoots.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any positive dt.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // True when the step crossed the target. Landing exactly on it with no speed lets Glide come
    // to rest.
    if ((target - current > 0) == (next > target)) {
        next = target;
        speed = 0;
    }
    return next;
}

float Normalized(float value, float low, float high) {
    // Runs backwards because moving the content left shows what lies to its right: with limits
    // -300 and 0, a position of -75 reads 75 / 300 = 0.25. Equal limits read 0 instead of dividing
    // by zero.
    return high > low ? (high - value) / (high - low) : 0;
}

}  // namespace

ScrollView::ScrollView(std::string objectName) : SceneObject(std::move(objectName)) {
    raycastTarget = true;
}

float ScrollView::horizontalNormalizedPosition() const {
    return content && horizontal ? Normalized(content->localPosition.x, minX, maxX) : 0;
}

float ScrollView::verticalNormalizedPosition() const {
    return content && vertical ? Normalized(content->localPosition.y, minY, maxY) : 0;
}

Vector2 ScrollView::normalizedPosition() const {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
    if (content && horizontal && maxX > minX) {
        // Inverse of Normalized: with limits -300 and 0, 0.25 gives 0 - 0.25 * 300 = -75. It
        // writes the position directly, so neither clamping nor onValueChanged takes part and the
        // velocity stays as it was.
        content->localPosition.x = maxX - value * (maxX - minX);
    }
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    if (content && vertical && maxY > minY) {
        content->localPosition.y = maxY - value * (maxY - minY);
    }
}

void ScrollView::SetNormalizedPosition(Vector2 value) {
    SetHorizontalNormalizedPosition(value.x);
    SetVerticalNormalizedPosition(value.y);
}

Vector2 ScrollView::contentPosition() const {
    return content ? Vector2{content->localPosition.x, content->localPosition.y} : Vector2{};
}

Vector2 ScrollView::OffsetOutsideLimits(Vector2 position) const {
    Vector2 offset;
    if (horizontal) {
        // std::clamp needs a low bound no higher than its high one, so limits that cross collapse
        // to minX. The offset is signed: 20 units below minX gives -20.
        offset.x = position.x - std::clamp(position.x, minX, std::max(minX, maxX));
    }
    if (vertical) {
        offset.y = position.y - std::clamp(position.y, minY, std::max(minY, maxY));
    }
    return offset;
}

void ScrollView::SetContentPosition(Vector2 position) {
    if (!content) {
        return;
    }
    // Subtracting the excess puts the position on the limit. The other movement types store what
    // they are given, so Drag softens an elastic pull beforehand.
    if (movementType == MovementType::Clamped) {
        const Vector2 offset = OffsetOutsideLimits(position);
        position = {position.x - offset.x, position.y - offset.y};
    }
    if (horizontal) {
        content->localPosition.x = position.x;
    }
    if (vertical) {
        content->localPosition.y = position.y;
    }
}

ScrollView* ScrollView::ViewUnderPointer() {
    const Vector3 pointer = Input::Get().mouseWorldPosition();
    const auto hits = Input::RaycastAll({pointer.x, pointer.y});
    // Only the first hit counts, so an object outside the view that covers it blocks it. Walking
    // up from there makes the innermost of nested views win.
    for (SceneObject* hit = hits.empty() ? nullptr : hits.front(); hit; hit = hit->parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(hit)) {
            return view;
        }
    }
    return nullptr;
}

void ScrollView::OnScroll(Vector2 wheelDelta) {
    if (!content) {
        return;
    }
    // Turning the wheel away from the player shows what lies above (or to the right).
    Vector2 delta{wheelDelta.x, -wheelDelta.y};
    // With one axis, the larger component drives it, sign included, and a tie goes to the view's
    // own axis. In a vertical view a notch of y = 1 becomes -1 and moves the content by -60 at the
    // default sensitivity.
    if (vertical && !horizontal) {
        delta = {0, std::abs(delta.x) > std::abs(delta.y) ? delta.x : delta.y};
    } else if (horizontal && !vertical) {
        delta = {std::abs(delta.y) > std::abs(delta.x) ? delta.y : delta.x, 0};
    }
    const Vector2 from = contentPosition();
    SetContentPosition(
        {from.x + delta.x * scrollSensitivity, from.y + delta.y * scrollSensitivity});
    if (onValueChanged) {
        onValueChanged();
    }
}

void ScrollView::OnBeginDrag() {
    // This flag is private, so an override must call this method for Update to follow the finger.
    dragging = true;
    const Vector3 pointer = Input::Get().mouseWorldPosition();
    dragStartPointer = {pointer.x, pointer.y};
    lastPointer = dragStartPointer;
    // Drag works from these anchors instead of adding up frame steps, so the softening at a limit
    // does not compound from frame to frame.
    dragStartContent = contentPosition();
    velocity = {};
    if (onTouch) {
        onTouch(true);
    }
}

void ScrollView::OnEndDrag() {
    // The velocity stays as the last Drag left it; Glide takes it up on the next Update.
    dragging = false;
    if (onTouch) {
        onTouch(false);
    }
}

void ScrollView::Update() {
    const Input& input = Input::Get();
    const float dt = Time::deltaTime();
    const bool pressed = input.GetMouseButtonDown(0);
    const Vector2 wheel = input.mouseScrollDelta();
    const bool wheeled = enabled && (wheel.x != 0 || wheel.y != 0);
    // The raycast runs only when a press or the wheel needs it, and one result serves both.
    ScrollView* underPointer = pressed || wheeled ? ViewUnderPointer() : nullptr;
    if (pressed && underPointer == this) {
        OnPointerDown();
        OnInitializePotentialDrag();
        OnBeginDrag();
    }
    // The press hooks above can run handlers that destroy this view, hence the check before the
    // wheel.
    if (wheeled && underPointer == this && !isBeingDestroyed()) {
        OnScroll(wheel);
    }
    if (!content) {
        return;
    }
    if (dragging) {
        const Vector3 pointer = input.mouseWorldPosition();
        // The final movement is applied before the drag ends, so it still counts towards the speed
        // of the glide.
        Drag({pointer.x, pointer.y}, input.GetMouseButtonUp(0));
        if (input.GetMouseButtonUp(0)) {
            OnEndDrag();
        }
        return;
    }
    if (!enabled) {
        // Dropping the speed keeps the view from gliding off when it is enabled again.
        velocity = {};
        return;
    }
    Glide(dt);
}

void ScrollView::Drag(Vector2 pointer, bool lifting) {
    const float dt = Time::deltaTime();
    // A finger lifted where it stood last frame keeps the speed it had: the lift often comes a
    // frame after the last move, and a flick must still glide.
    const bool stillLift = lifting && pointer.x == lastPointer.x && pointer.y == lastPointer.y;
    lastPointer = pointer;
    if (!enabled) {
        // A disabled view follows the finger again from where it stands when enabled.
        dragStartPointer = pointer;
        dragStartContent = contentPosition();
        return;
    }
    const SceneObject* space = content->parent();
    const Vector3 scale = space ? space->lossyScale() : Vector3::One();
    const Vector2 from = contentPosition();
    // The pointer moves in world units and the content in its parent's, so the distance is divided
    // by the parent's scale: 10 world units under a scale of 2 move it by 5. The floor of 1e-6
    // avoids dividing by zero.
    Vector2 to{
        dragStartContent.x + (pointer.x - dragStartPointer.x) / std::max(std::abs(scale.x), 1e-6f),
        dragStartContent.y + (pointer.y - dragStartPointer.y) / std::max(std::abs(scale.y), 1e-6f)};
    if (movementType == MovementType::Elastic) {
        // Pulled past a limit, the content follows the finger less and less.
        const Vector2 over = OffsetOutsideLimits(to);
        // Taking away the excess leaves the limit itself, and the softened pull is added on top.
        // Within the limits both terms are 0.
        to = {to.x - over.x + RubberDelta(over.x, hitSize.x),
              to.y - over.y + RubberDelta(over.y, hitSize.y)};
    }
    SetContentPosition(to);
    const Vector2 now = contentPosition();
    // Speed comes from where the content really went, so pushing against a clamped limit leaves 0.
    // A move of 12 units in 0.02 s gives 600 units per second.
    if (dt > 0 && !stillLift) {
        velocity = {(now.x - from.x) / dt, (now.y - from.y) / dt};
    }
    if ((now.x != from.x || now.y != from.y) && onValueChanged) {
        onValueChanged();
    }
}

void ScrollView::Glide(float dt) {
    const Vector2 from = contentPosition();
    const Vector2 offset = OffsetOutsideLimits(from);
    // An elastic view let go outside its limits must still spring back at zero speed, so rest
    // needs both conditions.
    if (velocity.x == 0 && velocity.y == 0 &&
        (movementType != MovementType::Elastic || (offset.x == 0 && offset.y == 0))) {
        return;
    }
    Vector2 to = from;
    float* positions[2] = {&to.x, &to.y};
    float* speeds[2] = {&velocity.x, &velocity.y};
    const float overs[2] = {offset.x, offset.y};
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        float& position = *positions[axis];
        float& speed = *speeds[axis];
        if (!axes[axis]) {
            speed = 0;
        } else if (movementType == MovementType::Elastic && overs[axis] != 0) {
            // The target is the limit that was passed. The spring takes over the speed left by the
            // drag or glide, and works without inertia too.
            position = SmoothDamp(position, position - overs[axis], speed, elasticity, dt);
        } else if (inertia) {
            // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135,
            // one second keeps 13.5 % of the speed, in one step or in sixty.
            speed *= std::pow(decelerationRate, dt);
            if (std::abs(speed) < kRestingSpeed) {
                speed = 0;
            }
            position += speed * dt;
        } else {
            speed = 0;
        }
    }
    SetContentPosition(to);
    const Vector2 now = contentPosition();
    // Held at a limit, the glide ends there.
    if (now.x != to.x) {
        velocity.x = 0;
    }
    if (now.y != to.y) {
        velocity.y = 0;
    }
    if ((now.x != from.x || now.y != from.y) && onValueChanged) {
        onValueChanged();
    }
}

}  // namespace platform
