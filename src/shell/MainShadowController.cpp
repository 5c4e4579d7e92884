/*
 * Sends a shadow from startPosition to endPosition over and over, with a random pause before each
 * pass. Start runs the routine, which ends at once if no shadow is set.
 */
#include "shell/MainShadowController.h"

#include "platform/CosmeticRandom.h"
#include "platform/Tween.h"

namespace {
constexpr float kGlideSeconds = 5;
}  // namespace

void MainShadowController::Start() {
    StartRoutine(CoPass(), "CoPass");
}

platform::Routine MainShadowController::CoPass() {
    if (!shadow) {
        co_return;
    }
    shadow->localPosition = startPosition;
    co_await platform::WaitForSeconds{platform::CosmeticRandom::Range(5.0f, 10.0f)};
    while (true) {
        platform::Tween::LocalMove(shadow, endPosition, kGlideSeconds)
            .SetEase(platform::Ease::InOutSine);
        // The tween runs on its own; waiting exactly its length keeps the jump back from cutting
        // the glide short.
        co_await platform::WaitForSeconds{kGlideSeconds};
        shadow->localPosition = startPosition;
        // From 20 to 29 whole seconds.
        co_await platform::WaitForSeconds{
            static_cast<float>(platform::CosmeticRandom::Range(20, 30))};
    }
}
