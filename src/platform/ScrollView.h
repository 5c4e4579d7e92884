#pragma once

#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

// A horizontal scroll view: a finger (the left mouse button) pressed on its area or on
// anything inside it, with nothing else drawn over it, drags its content along x; lifted, the
// content glides on with the last velocity and slows down (inertia) within the content's limits.
class ScrollView : public SceneObject {
public:
    explicit ScrollView(std::string objectName = "ScrollView");

    // The object moved by the scroll; its local x is the scroll position.
    SceneObject* content = nullptr;
    // A disabled view neither drags nor glides.
    bool enabled = true;
    // The content's local x stays within these.
    float minX = -100000;
    float maxX = 100000;
    // The share of the velocity kept after one second of gliding.
    float decelerationRate = 0.135f;
    // Local units per second along x.
    Vector2 velocity;

    // Called with true when a finger comes down on the view and with false when it lifts.
    std::function<void(bool)> onTouch;
    // Called after the drag or the glide moved the content.
    std::function<void()> onValueChanged;

    void StopMovement() { velocity = {}; }
    bool isDragging() const { return dragging; }

    void Update() override;

private:
    bool dragging = false;
    float lastPointerX = 0;
};

}  // namespace platform
