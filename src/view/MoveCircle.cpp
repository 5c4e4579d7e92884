#include "view/MoveCircle.h"

#include <algorithm>

#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace {

// The share of the way to the point that the follower makes up per second (of a frame).
constexpr float kFollowRate = 17;

}  // namespace

void MoveCircle::Start() {
    canRotate = true;
    if (!circleAnchor) {
        platform::Log::Warning("{}: a circling without an anchor stays still", name);
        return;
    }
    StartRoutine(CoRotate(), "CoRotate");
}

platform::Routine MoveCircle::CoRotate() {
    const auto seconds = static_cast<float>(time);
    while (canRotate && circleAnchor) {
        co_await platform::Tween::LocalRotate(circleAnchor, 180, seconds,
                                              platform::RotateMode::Exact)
            .SetEase(platform::Ease::Linear);
        co_await platform::Tween::LocalRotate(circleAnchor, 360, seconds,
                                              platform::RotateMode::Exact)
            .SetEase(platform::Ease::Linear);
        // A full turn is where it began: the next half turn starts from 0 again.
        circleAnchor->localRotation = 0;
    }
}

void MoveCircle::Update() {
    if (!card || !circleAnchorInner) {
        return;
    }
    const float share = std::clamp(platform::Time::deltaTime() * kFollowRate, 0.0f, 1.0f);
    const platform::Vector3 from = card->position();
    const platform::Vector3 to = circleAnchorInner->position();
    card->SetPosition(from + (to - from) * share);
}
