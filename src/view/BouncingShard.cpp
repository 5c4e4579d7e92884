#include "view/BouncingShard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/CosmeticRandom.h"
#include "platform/Ease.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "platform/Tween.h"

namespace {
// Steps the bounce loop looks ahead for the shard's line: ten seconds at 60 frames a second.
constexpr int kLookAheadSteps = 600;
constexpr float kGrowSeconds = 0.2f;
}  // namespace

BouncingShard::BouncingShard(std::string objectName, float mass, float linearDamping)
    : platform::SceneObject(std::move(objectName)), body(*this, mass) {
    body.SetLinearDamping(linearDamping);
}

int BouncingShard::RandomWhole(int low, int high) {
    return platform::CosmeticRandom::Range(low, high + 1);
}

void BouncingShard::ScaleShadow(float distanceFromGround) {
    if (!shadowTransform) {
        return;
    }
    const float d = std::clamp(distanceFromGround, 0.0001f, maxShadowHeight);
    const float scale = maxShadowSize * (maxShadowHeight - d) / maxShadowHeight;
    shadowTransform->localScale = {scale, scale, 1};
}

void BouncingShard::ResetForThrow() {
    if (sprite) {
        platform::Tween::Kill(sprite);
        sprite->SetAlpha(1);
        sprite->localRotation = 1;
    }
    if (shadow) {
        platform::Tween::Kill(shadow);
        shadow->SetAlpha(0);
        shadow->localRotation = 1;
    }
    platform::Tween::Kill(this);
    canBounce = 0;
    canCheck = false;
    StopFalling();
    body.SetKinematic(false);
    body.SetVelocity({0, 0});
    body.SetAngularVelocity(0);
    localScale = {0, 0, 1};
}

void BouncingShard::FollowWithShadow() {
    const float h = localPosition.y - bounceHeight;
    ScaleShadow(std::fabs(h));
    if (h > 0 && shadow) {
        shadow->SetColor({0, 0, 0, 0.5f});
        shadow->localPosition = {0, -2 - h, shadow->localPosition.z};
    }
}

void BouncingShard::StopFalling() {
    body.SetConstantForce({0, 0});
    body.SetAfterStep({});
}

platform::Routine BouncingShard::CoThrowAndBounce(Throw how) {
    co_await platform::WaitForSeconds{0.05f};
    bounceHeight = localPosition.y - how.firstLineDrop;
    body.AddImpulse({how.xImpulse, how.yImpulse});
    if (debrisType != DebrisType::player) {
        const int z = xDir == "right" ? RandomWhole(-49, 0) : RandomWhole(0, 49);
        for (platform::Sprite* part : {sprite, shadow}) {
            if (part) {
                platform::Tween::LocalRotate(part, static_cast<float>(z), how.turnSeconds)
                    .SetEase(platform::Ease::OutSine);
            }
        }
    }
    platform::Tween::Scale(this, platform::Vector3{1, 1, 1}, kGrowSeconds)
        .SetEase(platform::Ease::OutSine);
    int by = how.bounceY;
    int bx = how.bounceX;
    const int maxBounces = RandomWhole(3, 5);
    canCheck = true;
    // The world pulls the shard down and the shadow follows it on every step; the loop wakes
    // only on the step the shard reaches its line, so a shard in flight costs fast-forward no
    // frames.
    body.SetConstantForce({0, static_cast<float>(gravity)});
    body.SetAfterStep([this] { FollowWithShadow(); });
    FollowWithShadow();
    while (canCheck) {
        const float step = 1.0f / static_cast<float>(platform::Time::targetFrameRate());
        const int steps = body.StepsUntilBelow(bounceHeight, step, kLookAheadSteps);
        const int wait = steps < 1 ? (steps == 0 ? 1 : kLookAheadSteps) : steps;
        co_await platform::WaitForSeconds{static_cast<float>(wait) * step};
        // Frames of another length than the fixed step (a window's real-time loop) may bring
        // the shard there a little earlier or later than foreseen: it bounces on the first
        // frame that finds it on or below its line.
        if (localPosition.y > bounceHeight) {
            continue;
        }
        body.SetVelocity({body.velocity().x, 0});
        bounceHeight = localPosition.y - static_cast<float>(RandomWhole(15, 54));
        body.AddImpulse({static_cast<float>(bx), static_cast<float>(by)});
        by /= 2;
        bx /= 2;
        ++canBounce;
        OnBounce();
        if (canBounce < maxBounces) {
            FollowWithShadow();
        } else {
            StopFalling();
            if (shadow) {
                shadow->localPosition = {0, how.settledShadowY, shadow->localPosition.z};
            }
            body.SetKinematic(true);
            body.SetVelocity({0, 0});
            body.SetAngularVelocity(0);
            canCheck = false;
            OnSettled();
            co_await platform::NextFrame{};
        }
    }
}
