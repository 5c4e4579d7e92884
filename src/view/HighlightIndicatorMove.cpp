#include "view/HighlightIndicatorMove.h"

#include "platform/Ease.h"
#include "platform/Tween.h"

namespace {

constexpr float kRise = 20;
constexpr float kSeconds = 0.5f;

}  // namespace

// The first show is the object's start; every later one is an enable.
void HighlightIndicatorMove::Start() {
    OnEnable();
}

void HighlightIndicatorMove::OnEnable() {
    if (!moving.IsRunning()) {
        moving = StartRoutine(CoMove(), "CoMove");
    }
}

platform::Routine HighlightIndicatorMove::CoMove() {
    while (true) {
        co_await platform::Tween::LocalMoveY(this, localPosition.y + kRise, kSeconds)
            .SetEase(platform::Ease::InOutSine);
        co_await platform::Tween::LocalMoveY(this, localPosition.y - kRise, kSeconds)
            .SetEase(platform::Ease::InOutSine);
    }
}
