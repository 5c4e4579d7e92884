/*
 * Throws a coin up, lets it hop on an unseen floor until it rests, and later flies it along a
 * curve to a target. Display picks its look and starts CheckBounce, which sets launch, floor and
 * hop strength and then raises canCheck. From there Update runs Step in fixed time steps, until
 * Settle or the flight lowers the flag. The motion is computed here from velocity, gravity and
 * bounceHeight, so those have to be set before canCheck is.
 */
#include "shell/EndScreenCoinAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/CosmeticRandom.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "shell/EndScreenArt.h"

namespace {

using platform::CosmeticRandom;
using platform::Vector2;
using platform::Vector3;

constexpr Vector2 kCoinSize{58, 58};
constexpr float kShadowDrop = 2;
constexpr platform::Color kDust{0.85f, 0.75f, 0.55f, 0.9f};

}  // namespace

void EndScreenCoinAnimation::Awake() {
    shadowTransform = CreateChild<platform::SceneObject>("shadow");
    shadowTransform->localPosition = {0, -kShadowDrop, 0};
    shadow = shadowTransform->CreateChild<platform::Sprite>("shadowSprite");
    shadow->size = kCoinSize;
    shadow->SetColor({0, 0, 0, 0.3f});
    shadow->localScale = {1, 0.45f, 1};
    shadow->sortingOrder = 14;
    sprite = CreateChild<platform::Sprite>("sprite");
    sprite->size = kCoinSize;
    sprite->SetAlpha(1);
    sprite->localRotation = 1;
    sprite->sortingOrder = 16;
    isKinematic = false;
    canBounce = 0;
    bounce = 0;
    // Starts at no size, so the coin is unseen until CheckBounce grows it.
    localScale = {0, 0, 1};
    // Each coin draws its own pull, so coins thrown together do not move in step.
    gravity = CosmeticRandom::Range(-5500, -3500);
}

void EndScreenCoinAnimation::ShowFaces(std::string_view spriteFace, std::string_view shadowFace) {
    // Only the coin's own face is remembered, not the shadow's, and it is recorded even when
    // CoinFace returns no texture.
    faceName = std::string(spriteFace);
    sprite->texture = end_screen_art::CoinFace(spriteFace);
    shadow->texture = end_screen_art::CoinFace(shadowFace);
}

void EndScreenCoinAnimation::ShowFace(std::string_view face) {
    ShowFaces(face, face);
}

void EndScreenCoinAnimation::Display(bool canAdjustLayer, int index) {
    (void)canAdjustLayer;
    (void)index;
    coinType = CosmeticRandom::Range(1, 101) > 50 ? CoinType::back : CoinType::top;
    ShowFace("coin3_0");
    // One factor for both, so the shadow keeps fitting its coin.
    const float size = CosmeticRandom::Range(0.75f, 1.0f);
    sprite->size = kCoinSize * size;
    shadow->size = kCoinSize * size;
    StartRoutine(CheckBounce(), "CheckBounce");
}

platform::Routine EndScreenCoinAnimation::CheckBounce() {
    co_await platform::WaitForSeconds{0.05f};
    Vector2 launch;
    if (CosmeticRandom::Range(1, 101) < 50) {
        launch.x = static_cast<float>(CosmeticRandom::Range(-550, -50));
        xDir = "left";
    } else {
        launch.x = static_cast<float>(CosmeticRandom::Range(5, 550));
        xDir = "right";
    }
    launch.y = static_cast<float>(CosmeticRandom::Range(1300, 1550));
    // The floor lies 10 or more below the starting point, so the coin begins above it and the
    // first step does not count as a landing.
    bounceHeight = localPosition.y - static_cast<float>(CosmeticRandom::Range(10, 100));
    AddImpulse(launch);

    const float tilt = xDir == "right" ? static_cast<float>(CosmeticRandom::Range(0, -5))
                                       : static_cast<float>(CosmeticRandom::Range(0, 5));
    platform::Tween::LocalRotate(sprite, tilt, 0.5f).SetEase("OutSine");
    platform::Tween::LocalRotate(shadow, tilt, 0.5f).SetEase("OutSine");
    platform::Tween::Scale(this, Vector3{1, 1, 1}, CosmeticRandom::Range(0.5f, 2.0f))
        .SetEase("OutQuad");

    bounceImpulse.y = static_cast<float>(CosmeticRandom::Range(250, 1220));
    bounceImpulse.x = static_cast<float>(CosmeticRandom::Range(20, 150));
    // Hops continue in the direction of the launch.
    if (xDir == "left") {
        bounceImpulse.x = -bounceImpulse.x;
    }
    maxBounce = CosmeticRandom::Range(3, 6);
    stepTime = 0;
    // Raised last, because Update leaves the coin alone until everything above is in place.
    canCheck = true;
}

void EndScreenCoinAnimation::AddImpulse(Vector2 impulse) {
    if (!isKinematic) {
        // An impulse divided by mass is a change of speed, added to what the coin already has. A
        // kinematic coin ignores it.
        velocity = velocity + impulse * (1 / mass);
    }
}

void EndScreenCoinAnimation::Update() {
    if (!canCheck) {
        return;
    }
    stepTime += platform::Time::deltaTime();
    // Whole steps only, so the motion does not depend on the frame rate: a frame worth 2.5 steps
    // runs two and carries the half over. canCheck is tested again each time because Step may
    // settle the coin.
    while (canCheck && stepTime >= kStep) {
        stepTime -= kStep;
        Step();
    }
}

void EndScreenCoinAnimation::Step() {
    // The coin's own pull replaces the world's gravity.
    velocity.y += static_cast<float>(gravity) / mass * kStep;
    // Dividing, instead of subtracting a share, slows the coin without ever turning its direction
    // round, however large the drag.
    velocity = velocity * (1 / (1 + linearDrag * kStep));
    localPosition.x += velocity.x * kStep;
    localPosition.y += velocity.y * kStep;

    const float d = localPosition.y - bounceHeight;
    ScaleShadow(std::abs(d));
    if (d > 0) {
        // The shadow is a child of the coin, so it is pushed down by the coin's height to stay on
        // the floor: at 100 above, its local y is -102.
        shadowTransform->localPosition = {0, -kShadowDrop - d, shadowTransform->localPosition.z};
    }
    if (localPosition.y > bounceHeight) {
        return;
    }
    // The fall speed is dropped first, so the height of a hop depends on the impulse alone.
    velocity.y = 0;
    // The next floor is lower than this landing, so the coin comes down the screen as it hops.
    bounceHeight = localPosition.y - static_cast<float>(CosmeticRandom::Range(35, 65));
    AddImpulse(bounceImpulse);
    AudioManager::Play(AudioManager::SoundEvent::CoinBounce);
    ++bounce;
    if (ShowsRestingFaceAfter(bounce)) {
        ShowFace(RestingFace(coinType));
    } else {
        end_screen_art::PlayBurst(position(), 15, kDust, 10, 120);
        const std::string spriteFace = "coin3_" + std::to_string(CosmeticRandom::Range(0, 5));
        const std::string shadowFace = "coin3_" + std::to_string(CosmeticRandom::Range(0, 5));
        ShowFaces(spriteFace, shadowFace);
    }
    // Halved after use, so the first hop gets the full strength and later ones fade: 800, 400,
    // 200.
    bounceImpulse.y /= 2;
    if (bounceImpulse.x != 0) {
        bounceImpulse.x /= 2;
    }
    // Despite its name this counts landings; reaching maxBounce ends the hopping, and Settle
    // cancels the impulse just given.
    ++canBounce;
    if (canBounce >= maxBounce) {
        Settle();
    }
}

// Stops the coin where it landed. Clearing canCheck ends the steps, and the kinematic flag makes
// later impulses do nothing.
void EndScreenCoinAnimation::Settle() {
    shadowTransform->localPosition = {0, -kShadowDrop, shadowTransform->localPosition.z};
    ScaleShadow(0);
    isKinematic = true;
    velocity = {};
    canCheck = false;
    ShowFace(RestingFace(coinType));
}

float EndScreenCoinAnimation::ShadowScale(float distanceFromGround, float maxHeight,
                                          float maxSize) {
    // The scale shrinks evenly with height: for a maxHeight of 200 and a maxSize of 1, a distance
    // of 50 gives 0.75, and 200 or more gives 0. maxHeight must be above 0.0001 for the clamp's
    // bounds to be in order.
    const float distance = std::clamp(distanceFromGround, 0.0001f, maxHeight);
    return maxSize * (maxHeight - distance) / maxHeight;
}

void EndScreenCoinAnimation::ScaleShadow(float distanceFromGround) {
    const float scale = ShadowScale(distanceFromGround, maxShadowHeight, maxShadowSize);
    shadowTransform->localScale = {scale, scale, scale};
}

float EndScreenCoinAnimation::angle360(Vector3 from, Vector3 to, Vector3 right) {
    (void)right;
    constexpr float kDegrees = 57.29578f;
    float angle = std::atan2(to.y - from.y, to.x - from.x) * kDegrees;
    // atan2 gives -180 to 180, and this moves the lower half up: a flight down and to the left at
    // -135 becomes 225.
    if (angle < 0) {
        angle += 360;
    }
    return angle;
}

bool EndScreenCoinAnimation::IsMostlyHorizontal(float angle) {
    // Within 45 degrees of right or left: 30 and 200 count as horizontal, 90 does not.
    return angle <= 45 || angle >= 315 || (angle >= 135 && angle <= 225);
}

platform::Routine EndScreenCoinAnimation::CoMovePathBetweenPositons(Vector3 endPosition) {
    const Vector3 start = position();
    if (start == endPosition) {
        co_return;
    }
    // A coin picked up while it still hops stops hopping: the flight alone moves it now.
    canCheck = false;
    isKinematic = true;
    velocity = {};
    const float angle = angle360(start, endPosition, Vector3{1, 0, 0});
    platform::Log::Message("coin flight angle: {}", angle);
    const bool horizontal = IsMostlyHorizontal(angle);
    // Shifts a point across the main direction of travel, up or down for a mostly horizontal
    // flight and sideways otherwise, so the curve bends without running backwards.
    auto moved = [horizontal](Vector3 point, int by) {
        if (horizontal) {
            point.y += static_cast<float>(by);
        } else {
            point.x += static_cast<float>(by);
        }
        return point;
    };
    const Vector3 middle = moved((start + endPosition) * 0.5f, CosmeticRandom::Range(-60, 60));
    Vector3 firstQuarter = (start + middle) * 0.5f;
    Vector3 thirdQuarter = (middle + endPosition) * 0.5f;
    // The two quarter points are pushed to opposite sides, which makes an S. From x 0 to 400 on a
    // level line with the middle unmoved, they sit at 100 and 300, one for example 100 above and
    // the other 100 below; the draw decides which side comes first.
    if (CosmeticRandom::Range(0, 101) < 50) {
        firstQuarter = moved(firstQuarter, CosmeticRandom::Range(50, 200));
        thirdQuarter = moved(thirdQuarter, CosmeticRandom::Range(-200, -50));
    } else {
        firstQuarter = moved(firstQuarter, CosmeticRandom::Range(-200, -50));
        thirdQuarter = moved(thirdQuarter, CosmeticRandom::Range(50, 200));
    }
    const float duration = CosmeticRandom::Range(0.35f, 0.8f);
    platform::Tween::Path(this, {firstQuarter, middle, thirdQuarter, endPosition}, duration)
        .SetEase("InOutSine");
    // Waits exactly as long as the path takes, so the coin vanishes on arrival.
    co_await platform::WaitForSeconds{duration};
    platform::Destroy(this);
}
