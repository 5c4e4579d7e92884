#pragma once

#include <string>

#include "platform/ScrollView.h"

namespace platform {

// A scroll view whose wheel glides: each turn of the wheel tweens the scroll position to where
// the view's own handling would put it at once. A press takes the content as it stands.
class SmoothScrollRect : public ScrollView {
public:
    explicit SmoothScrollRect(std::string objectName = "SmoothScrollRect");

    bool SmoothScrolling = true;
    // Seconds a turn of the wheel takes to arrive.
    float SmoothScrollTime = 0.865f;

    void OnScroll(Vector2 wheelDelta) override;
    void OnPointerDown() override;
    void OnEndDrag() override;
};

}  // namespace platform
