#include "view/SwingChain.h"

#include "platform/CosmeticRandom.h"
#include "platform/Ease.h"
#include "platform/Tween.h"

void SwingChain::Start() {
    StartRoutine(CoSwing(), "CoSwing");
}

platform::Routine SwingChain::CoSwing() {
    using platform::CosmeticRandom;
    // Seconds a swing takes (2 to 5) and how far it leans (3 to 7 degrees), to either side.
    const auto seconds = static_cast<float>(CosmeticRandom::Range(2, 6));
    auto angle = static_cast<float>(CosmeticRandom::Range(3, 8));
    if (CosmeticRandom::Range(1, 101) < 50) {
        angle = -angle;
    }
    localRotation = angle;
    while (true) {
        angle = -angle;
        co_await platform::Tween::LocalRotate(this, angle, seconds, platform::RotateMode::Exact)
            .SetEase(platform::Ease::InOutSine);
    }
}
