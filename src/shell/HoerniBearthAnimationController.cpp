#include "shell/HoerniBearthAnimationController.h"

#include "platform/CosmeticRandom.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

void HoerniBearthAnimationController::Awake() {
    breathAnimation = CreateChild<platform::SceneObject>("breathAnimation");
    breathSprite = breathAnimation->CreateChild<platform::Sprite>("breathSprite");
    breathSprite->size = {70, 46};
    breathSprite->SetColor({0.92f, 0.95f, 1.0f, 0});
    breathSprite->sortingOrder = 9;
}

void HoerniBearthAnimationController::Start() {
    localPosition = kStart;
    breathSprite->SetAlpha(0);
    if (!hoerniAnim) {
        return;
    }
    hoerniAnim->state().onEvent = [this](platform::TrackEntry&,
                                         const platform::AnimationEvent& event) {
        if (event.name == "breath") {
            StopRoutine("CoBreath");
            StartRoutine(CoBreath(), "CoBreath");
        }
    };
}

platform::Routine HoerniBearthAnimationController::CoBreath() {
    using platform::Tween;
    ++breathCount;
    Tween::Kill(this);
    Tween::Kill(breathSprite);
    Tween::Kill(breathAnimation);
    localPosition = kStart;
    breathSprite->SetAlpha(0);
    Tween::Fade(breathSprite, 1, 0.5f).SetEase("OutSine");
    // The puff swells from small, as the cloud's animation would.
    breathAnimation->localScale = {0.4f, 0.4f, 1};
    Tween::Scale(breathAnimation, platform::Vector3{1.3f, 1.3f, 1}, 1.5f).SetEase("OutSine");
    const float drift = static_cast<float>(platform::CosmeticRandom::Range(50, 201));
    const float depth = static_cast<float>(platform::CosmeticRandom::Range(-110, 110));
    Tween::LocalMove(this, {kStart.x - drift, kStart.y, depth},
                     platform::CosmeticRandom::Range(1.0f, 2.0f))
        .SetEase("OutSine");
    co_await platform::WaitForSeconds{0.5f};
    Tween::Fade(breathSprite, 0, 1).SetEase("OutSine");
}
