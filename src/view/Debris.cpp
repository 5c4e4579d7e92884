#include "view/Debris.h"

#include "platform/CosmeticRandom.h"
#include "platform/Ease.h"
#include "platform/Gradient.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

namespace {
constexpr platform::Vector2 kShardSize{40, 40};
constexpr float kFadeSeconds = 1.0f;
}  // namespace

Debris::Debris() : BouncingShard("Debris", 1, 0.8f) {
    shadow = CreateChild<platform::Sprite>("shadow");
    shadow->size = kShardSize;
    sprite = CreateChild<platform::Sprite>("sprite");
    sprite->size = kShardSize;
    shadowTransform = shadow;
    colorStart = {0.80f, 0.62f, 0.38f, 1};
    colorEnd = {0.45f, 0.33f, 0.22f, 1};
}

void Debris::OnSpawned() {
    ResetForThrow();
}

void Debris::Display(bool /*canAdjustLayer*/, int /*index*/) {
    if (debrisType == DebrisType::normal) {
        const float f = platform::CosmeticRandom::Range(0.15f, 0.5f);
        sprite->size = kShardSize * f;
        shadow->size = kShardSize * f;
        sprite->SetColor(
            platform::LerpColor(colorStart, colorEnd, platform::CosmeticRandom::Range(0.0f, 1.0f)));
    }
    StartRoutine(CheckBounce());
}

platform::Routine Debris::CheckBounce() {
    Throw how;
    if (RandomWhole(1, 100) >= 50) {
        xDir = "right";
        how.xImpulse = static_cast<float>(RandomWhole(55, 349));
    } else {
        xDir = "left";
        how.xImpulse = static_cast<float>(RandomWhole(-349, 55));
    }
    how.yImpulse = static_cast<float>(RandomWhole(300, 1549));
    if (debrisType == DebrisType::enemy) {
        how.yImpulse *= 2;
    }
    how.firstLineDrop = static_cast<float>(RandomWhole(-10, 9));
    how.turnSeconds = 0.5f;
    how.bounceY = RandomWhole(150, 1219);
    how.bounceX = RandomWhole(10, 59) * (xDir == "left" ? -1 : 1);
    how.settledShadowY = -2;
    co_await CoThrowAndBounce(how);
}

void Debris::OnSettled() {
    StartRoutine(CoRemove());
}

platform::Routine Debris::CoRemove() {
    co_await platform::WaitForSeconds{platform::CosmeticRandom::Range(0.5f, 2.0f)};
    for (platform::Sprite* part : {sprite, shadow}) {
        platform::Tween::Fade(part, 0, kFadeSeconds).SetEase(platform::Ease::OutSine);
    }
    co_await platform::WaitForSeconds{kFadeSeconds};
    platform::Destroy(this);
}
