#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

// A scroll view: a finger (the left mouse button) pressed on its area or on anything inside
// it, with nothing else drawn over it, drags its content along the view's axes; lifted, the
// content glides on with the last velocity and slows down (inertia). The mouse wheel over the
// view scrolls it too. The content's local position is the scroll position; the limits below
// bound it.
//
// With clipsChildren set, the content shows only inside the view's area (its hit box).
//
// The events reach the view through the virtual hooks (a press, the start and end of a drag,
// the wheel), which variants override to replace the view's own handling.
class ScrollView : public SceneObject {
public:
    // What happens at the limits: nothing holds the content (unrestricted), it can be pulled
    // past them and springs back when let go (elastic), or it stops there (clamped).
    enum class MovementType { Unrestricted, Elastic, Clamped };

    explicit ScrollView(std::string objectName = "ScrollView");

    // The object moved by the scroll.
    SceneObject* content = nullptr;
    // A disabled view neither drags, glides nor takes the wheel.
    bool enabled = true;
    // The axes the view scrolls along.
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Clamped;
    // Seconds an elastic view takes to spring back to its limits.
    float elasticity = 0.1f;
    // Whether the content glides on after a drag.
    bool inertia = true;
    // The content's local position stays within these (but for the stretch of an elastic
    // view). The content at maxX shows its left end, at minY its top.
    float minX = -100000;
    float maxX = 100000;
    float minY = -100000;
    float maxY = 100000;
    // The share of the velocity kept after one second of gliding.
    float decelerationRate = 0.135f;
    // Local units the content moves for one notch of the wheel.
    float scrollSensitivity = 60;
    // Local units per second.
    Vector2 velocity;

    // Called with true when a finger comes down on the view and with false when it lifts.
    std::function<void(bool)> onTouch;
    // Called after the drag, the glide or the wheel moved the content.
    std::function<void()> onValueChanged;

    // The scroll position between the limits: 0 at the left end (x) and at the bottom (y), 1
    // at the right end and at the top, as for the platform's scroll bars. Values outside 0..1
    // place the content beyond its limits. An axis the view does not scroll along, or whose
    // limits coincide, reads 0 and ignores what is set.
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    Vector2 normalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    void SetNormalizedPosition(Vector2 value);

    void StopMovement() { velocity = {}; }
    bool isDragging() const { return dragging; }

    void Update() override;

    // The wheel turned over the view by this many notches (y positive away from the player).
    // The view's own handling moves the content by the notches times the sensitivity; a view
    // along one axis takes the larger component for it.
    virtual void OnScroll(Vector2 wheelDelta);
    // A finger came down on the view: first OnPointerDown, then the press that may start a
    // drag (the view's own handling stops the glide), then the drag begins.
    virtual void OnPointerDown() {}
    virtual void OnInitializePotentialDrag() { StopMovement(); }
    virtual void OnBeginDrag();
    // The finger lifted after a drag.
    virtual void OnEndDrag();

protected:
    // Moves the content to a local position, held within the limits when clamped.
    void SetContentPosition(Vector2 position);
    Vector2 contentPosition() const;
    // How far the content stands outside its limits (zero within them).
    Vector2 OffsetOutsideLimits(Vector2 position) const;

private:
    // The nearest scroll view at or above the topmost object under the pointer.
    static ScrollView* ViewUnderPointer();
    void Drag(Vector2 pointer, bool lifting);
    void Glide(float dt);

    bool dragging = false;
    // Where the finger and the content stood when the drag began (world, local).
    Vector2 dragStartPointer;
    Vector2 dragStartContent;
    Vector2 lastPointer;
};

}  // namespace platform
