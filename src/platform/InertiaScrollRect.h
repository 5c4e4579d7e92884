#pragma once

#include <string>

#include "platform/ScrollView.h"

namespace platform {

// A scroll view whose wheel throws the content: a turn moves the scroll position at once and
// leaves it gliding on at the same speed, slowing down, until it would reach an end.
class InertiaScrollRect : public ScrollView {
public:
    explicit InertiaScrollRect(std::string objectName = "InertiaScrollRect");

    // How fast the wheel's glide slows down: the share of its speed lost per second. (The drag's
    // own glide keeps ScrollView::decelerationRate.)
    float decelerationRate = 2;
    // Normalized position per second.
    float scrollVelocity = 0;
    bool isInertiaActive = true;

    void StopInertia();
    void StartInertia(float speed);

    void Update() override;
    void OnScroll(Vector2 wheelDelta) override;
    // A press only stops the wheel's glide.
    void OnInitializePotentialDrag() override { StopInertia(); }

private:
    float axisPosition() const;
    void SetAxisPosition(float value);
};

}  // namespace platform
