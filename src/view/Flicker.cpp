#include "view/Flicker.h"

#include "platform/CosmeticRandom.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

void Flicker::Start() {
    if (!hasMinMax) {
        minLow = 0.45f;
        minHigh = 0.8f;
        maxLow = 0.5f;
        maxHigh = 0.7f;
    }
    if (!lightSprite) {
        platform::Log::Warning("{}: a flicker without a light stays still", name);
        return;
    }
    StartRoutine(CoFlicker(), "CoFlicker");
}

platform::Routine Flicker::CoFlicker() {
    using platform::CosmeticRandom;
    while (true) {
        const float seconds = CosmeticRandom::Range(0.45f, 0.8f);
        co_await platform::Tween::Fade(lightSprite, CosmeticRandom::Range(minLow, minHigh),
                                       seconds);
        co_await platform::WaitForSeconds{0.01f};
        co_await platform::Tween::Fade(lightSprite, CosmeticRandom::Range(maxLow, maxHigh),
                                       seconds);
    }
}
