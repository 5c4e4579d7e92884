#include "view/BoltAnimationController.h"

#include "board/Card.h"
#include "platform/App.h"
#include "platform/Ease.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "view/BoardFeedback.h"
#include "view/CardUI.h"

namespace {

using platform::Color;
using platform::Sprite;
using platform::Vector2;
using platform::Vector3;

// The bolt's shadow on the card, and the bolt itself.
constexpr Color kBoltColor{0.16f, 0.10f, 0.07f, 0.55f};
constexpr Color kWoodColor{0.62f, 0.42f, 0.22f, 1.0f};
constexpr Color kSteelColor{0.78f, 0.80f, 0.84f, 1.0f};
constexpr Color kFeatherColor{0.80f, 0.18f, 0.12f, 1.0f};
// Where the shaft's centre comes to rest over the card, and how far above the top of the view
// the drop starts.
constexpr float kStrikeHeight = 70.0f;
constexpr float kDropStart = 250.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr Vector2 kShaftSize{9, 130};

// The top of what the camera shows, in world units; without an App, far above the board.
float TopOfView() {
    platform::App* app = platform::App::Instance();
    if (!app) {
        return 1500.0f;
    }
    const platform::Camera& camera = app->camera();
    return camera.position.y + camera.orthographicSize;
}

}  // namespace

Sprite* BoltAnimationController::AddPart(platform::SceneObject& parent, const char* partName,
                                         Vector2 size, Vector3 at, Color color, float degrees) {
    Sprite* part = parent.CreateChild<Sprite>(partName);
    part->size = size;
    part->localPosition = at;
    part->localRotation = degrees;
    part->SetColor(color);
    parts.emplace_back(part, color);
    return part;
}

BoltAnimationController::BoltAnimationController() : platform::SceneObject("BoltAnimation") {
    SetOnlyDraws();
    const float halfShaft = kShaftSize.y / 2;
    // A slanted streak on the card, as a bolt that comes down at a slight angle casts.
    boltShadow = AddPart(*this, "boltShadow", {12, 56}, {16, 6, 0}, kBoltColor, -35);
    bolt = AddPart(*this, "bolt", kShaftSize, {0, kStrikeHeight, 0}, kWoodColor);
    for (float side : {-1.0f, 1.0f}) {
        AddPart(*bolt, "fletching", {7, 30}, {side * 7, halfShaft - 14, 0}, kFeatherColor,
                side * 18);
    }
    boltTip0 = AddPart(*bolt, "boltTip0", {16, 16}, {0, -halfShaft, 0}, kSteelColor, 45);
    // Stuck in the card only the tip's socket shows, split into the card's face.
    boltTip1 = AddPart(*this, "boltTip1", {20, 8}, {0, kStrikeHeight - halfShaft, 0}, kSteelColor);
}

void BoltAnimationController::OnSpawned() {
    for (const auto& [part, color] : parts) {
        platform::Tween::Kill(part);
        part->SetColor(color);
    }
}

platform::Routine BoltAnimationController::CoDisplayBolt(Card* targetCard) {
    bolt->SetActive(false);
    boltTip0->SetActive(true);
    boltTip1->SetActive(false);
    boltShadow->SetAlpha(0);
    if (targetCard) {
        SetPosition(targetCard->position());
        const int base = targetCard->cardUI && targetCard->cardUI->cardBg
                             ? targetCard->cardUI->cardBg->sortingOrder
                             : targetCard->sortingOrder;
        for (const auto& [part, color] : parts) {
            part->sortingOrder = base + 12;
        }
        boltShadow->sortingOrder = base + 10;
        bolt->sortingOrder = base + 11;
    }
    // Straight above the card, out of sight over the top of the view.
    bolt->localPosition = {0, TopOfView() + kDropStart - position().y, 0};
    bolt->SetActive(true);
    platform::Tween::Fade(boltShadow, kBoltColor.a, kDropSeconds).SetEase(platform::Ease::InQuad);
    AudioManager::Play(AudioManager::SoundEvent::ArrowShoot);
    platform::Tween::LocalMove(bolt, {0, kStrikeHeight, 0}, kDropSeconds)
        .SetEase(platform::Ease::InQuad);
    co_await platform::WaitForSeconds{kDropSeconds};
    bolt->localPosition = {0, kStrikeHeight, 0};
    boltTip0->SetActive(false);
    boltTip1->SetActive(true);
    co_await platform::NextFrame{};
}

platform::Routine BoltAnimationController::CoRemove() {
    for (const auto& [part, color] : parts) {
        platform::Tween::Fade(part, 0, kFadeSeconds).SetEase(platform::Ease::OutSine);
    }
    co_await platform::WaitForSeconds{kFadeSeconds};
    BoardFeedback::ReturnToPool(this);
}
