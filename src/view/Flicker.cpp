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
    // Nothing else reads the light: a fast-forward frame need not end where it turns.
    SetOnlyDraws();
    StartRoutine(CoFlicker(), "CoFlicker");
}

platform::Routine Flicker::CoFlicker() {
    using platform::CosmeticRandom;
    // The fades are the flicker's own, and it waits as long as each runs rather than for its
    // end: a tween ends on the frame that a wait of its length begun with it comes to.
    const platform::ObjectRef<platform::Sprite> light(lightSprite);
    auto fade = [this, light](float alpha, float seconds) {
        if (const platform::Sprite* sprite = light.Get()) {
            platform::Tween::Value(
                sprite->alpha(), alpha, seconds,
                [light](float value) {
                    if (platform::Sprite* shown = light.Get()) {
                        shown->SetAlpha(value);
                    }
                },
                this);
        }
    };
    while (true) {
        const float seconds = CosmeticRandom::Range(0.45f, 0.8f);
        fade(CosmeticRandom::Range(minLow, minHigh), seconds);
        co_await platform::WaitForSeconds{seconds};
        co_await platform::WaitForSeconds{0.01f};
        fade(CosmeticRandom::Range(maxLow, maxHigh), seconds);
        co_await platform::WaitForSeconds{seconds};
    }
}
