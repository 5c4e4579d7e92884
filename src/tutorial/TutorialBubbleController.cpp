/*
 * Builds and animates a speech bubble whose background and shadow take their size from the
 * laid-out text. CoDisplay resets what an earlier use left behind, CoUpdateText swaps the text of
 * an open bubble, and CoRemove fades the bubble and gives it back. SetText has to run before
 * FittedHeight, which reads the finished layout. Lengths are written in reference units and
 * converted through TutorialController::ReferenceUnit.
 */
#include "tutorial/TutorialBubbleController.h"

#include <utility>

#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "tutorial/TutorialController.h"

namespace {
using platform::Ease;
using platform::Tween;

constexpr float kReferenceWidth = 1250;
constexpr float kReferencePadding = 150;
constexpr float kReferenceFontSize = 56;
constexpr float kReferenceSwapLift = 10;
constexpr float kReferenceRise = 140;
constexpr int kBackgroundOrder = 300;

float Units(float reference) {
    return reference * TutorialController::ReferenceUnit();
}
}  // namespace

float TutorialBubbleController::Width() {
    return Units(kReferenceWidth);
}

float TutorialBubbleController::Padding() {
    return Units(kReferencePadding);
}

TutorialBubbleController::TutorialBubbleController() : platform::SceneObject("TutorialBubble") {
    shadow = CreateChild<platform::Sprite>("shadow");
    shadow->localPosition = {Units(12), -Units(16), 0};
    shadow->SetColor({0, 0, 0, 0.5f});
    bg = CreateChild<platform::Sprite>("bg");
    bg->SetColor({0.96f, 0.91f, 0.80f, 1});
    floaterText = CreateChild<platform::RichText>("floaterText");
    floaterText->fontSize = Units(kReferenceFontSize);
    // 1250 less 150 leaves lines of 1100 reference units, so 75 remain free on either side of a
    // centred text.
    floaterText->wrapWidth = Width() - Padding();
    floaterText->SetColor({0.22f, 0.14f, 0.09f, 1});
}

void TutorialBubbleController::SetText(const std::string& text) {
    floaterText->text = text;
    // Lays the text out now, so that size() measures the new text when FittedHeight is called
    // right after.
    floaterText->ForceLayout();
}

float TutorialBubbleController::FittedHeight() const {
    return floaterText->size().y + Padding();
}

platform::Routine TutorialBubbleController::CoDisplay(std::string text) {
    // A pooled bubble may still have tweens from its last use; left running, they would overwrite
    // the alphas, position and scale set below.
    Tween::Kill(this);
    Tween::Kill(bg);
    Tween::Kill(shadow);
    Tween::Kill(floaterText);
    bg->sortingOrder = kBackgroundOrder;
    shadow->sortingOrder = kBackgroundOrder - 1;
    floaterText->sortingOrder = kBackgroundOrder + 1;
    bg->SetAlpha(1);
    shadow->SetAlpha(0.5f);
    floaterText->SetAlpha(1);
    floaterText->localPosition = {};
    SetText(text);
    bg->size = {Width(), FittedHeight()};
    shadow->size = bg->size;
    localScale = {0, 0, 1};
    co_await Tween::Scale(this, 1, 0.3f).SetEase(Ease::OutBack);
}

platform::Routine TutorialBubbleController::CoUpdateText(std::string text) {
    Tween::Scale(this, 0.98f, 0.1f).SetEase(Ease::InSine);
    Tween::Fade(floaterText, 0, 0.2f).SetEase(Ease::InSine);
    Tween::LocalMoveY(floaterText, floaterText->localPosition.y + Units(kReferenceSwapLift), 0.2f)
        .SetEase(Ease::InSine);
    // Matches the 0.2 seconds of the fade-out, so the text is exchanged while it cannot be seen.
    co_await platform::WaitForSeconds{0.2f};
    SetText(text);
    const float height = FittedHeight();
    const platform::Vector3 fromSize{bg->size.x, bg->size.y, 0};
    // The callback holds an ObjectRef rather than the bare pointer and does nothing once the
    // bubble is gone.
    Tween::Value(
        fromSize, platform::Vector3{Width(), height, 0}, 0.2f,
        [ref = platform::ObjectRef<TutorialBubbleController>(this)](platform::Vector3 at) {
            if (TutorialBubbleController* bubble = ref.Get()) {
                bubble->bg->size = {at.x, at.y};
                bubble->shadow->size = bubble->bg->size;
            }
        },
        this)
        .SetEase(Ease::InOutSine);
    // From 20 below where the fade-out left it, up by 10 again.
    floaterText->localPosition.y = -Units(kReferenceSwapLift);
    Tween::Fade(floaterText, 1, 0.2f).SetEase(Ease::OutSine);
    // The text ends at -10 + 10 = 0 reference units, where CoDisplay first put it, so repeated
    // swaps do not make it drift.
    Tween::LocalMoveY(floaterText, floaterText->localPosition.y + Units(kReferenceSwapLift), 0.2f)
        .SetEase(Ease::OutSine);
    co_await Tween::Scale(this, 1, 0.25f).SetEase(Ease::OutBack);
    // The height the text ends with, whatever the tween's last frame gave.
    bg->size = {Width(), height};
    shadow->size = bg->size;
}

platform::Routine TutorialBubbleController::CoRemove() {
    Tween::LocalMoveY(this, localPosition.y + Units(kReferenceRise), 1.1f).SetEase(Ease::InOutSine);
    Tween::Fade(bg, 0, 0.8f);
    Tween::Fade(shadow, 0, 0.8f);
    Tween::Fade(floaterText, 0, 0.8f);
    co_await platform::WaitForSeconds{0.8f};
    // The rise lasts 1.1 seconds and is still running at 0.8. Stopping it keeps it from moving a
    // bubble the pool may hand out again.
    Tween::Kill(this);
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    if (pool.IsSpawned(this)) {
        pool.Despawn(this);
    } else {
        platform::Destroy(this);
    }
}
