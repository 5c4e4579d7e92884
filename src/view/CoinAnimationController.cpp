/*
 * Plays a coin toss over the board: a coin with a shadow and a spark trail shoots up from below
 * the screen, grows, then drops back to where it started. The constructor builds the three parts
 * once, and each CoDisplay run picks a new column, height and rise time, so one object can be
 * shown repeatedly. CoDisplay finishes by handing the object back to the pool, so a caller must
 * not rely on it after that.
 */
#include "view/CoinAnimationController.h"

#include "platform/App.h"
#include "platform/CosmeticRandom.h"
#include "platform/Ease.h"
#include "platform/ParticleEmitter.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "view/AtlasManager.h"
#include "view/BoardFeedback.h"

namespace {

using platform::Vector3;

// Above the board and its effects, below the floaters.
constexpr int kCoinOrder = 345;
constexpr float kFallSeconds = 0.8f;
// Below the bottom of the screen, where a coin starts and ends.
constexpr float kBelowScreen = 300;

// The top middle of what the camera shows, and its height, in world units.
void ViewTop(Vector3& top, float& height) {
    // Used when there is no App: a view centred on the origin, reaching 1136 up and down.
    top = {0, 1136, 0};
    height = 2272;
    if (platform::App* app = platform::App::Instance()) {
        const platform::Camera& camera = app->camera();
        top = {camera.position.x, camera.position.y + camera.orthographicSize, 0};
        height = 2 * camera.orthographicSize;
    }
}

}  // namespace

CoinAnimationController::CoinAnimationController() : platform::SceneObject("CoinAnimation") {
    SetOnlyDraws();
    shadowAnim = CreateChild<platform::Sprite>("shadowAnim");
    shadowAnim->size = {64, 64};
    shadowAnim->SetColor({0, 0, 0, 0.35f});
    shadowAnim->sortingOrder = kCoinOrder - 1;
    coinAnim = CreateChild<platform::Sprite>("coinAnim");
    coinAnim->size = {64, 64};
    coinAnim->sortingOrder = kCoinOrder;
    part = CreateChild<platform::ParticleEmitter>("part");
    part->rate = 40;
    part->lifetime = 0.5f;
    part->speed = 50;
    part->spread = 360;
    part->size = 14;
    part->startColor = {1.0f, 0.88f, 0.40f, 0.9f};
    part->sortingOrder = kCoinOrder;
}

platform::Routine CoinAnimationController::CoDisplay() {
    ++displayCount;
    if (AtlasManager* atlases = AtlasManager::Instance()) {
        const platform::Texture* coin = atlases->GetSpriteByNameFromAtlas("coin", "GameUIAtlas");
        coinAnim->texture = coin;
        shadowAnim->texture = coin;
        part->texture = atlases->GetSpriteByNameFromAtlas("particleSpark", "GameUIAtlas");
    }
    Vector3 top;
    float viewHeight = 0;
    ViewTop(top, viewHeight);
    jumpX = static_cast<float>(platform::CosmeticRandom::Range(-500, 500));
    // Measured down from the top edge. With the fallback view, 1136 - (2272 + 300) = -1436, which
    // is 300 under the bottom edge at -1136.
    const float y0 = -(viewHeight + kBelowScreen);
    SetPosition(top + Vector3{jumpX, y0, 0});
    // The tweens work in local space, so the start is read back after the world position is set;
    // the fall returns to this same point.
    const Vector3 ground = localPosition;
    localScale = {1, 1, 1};
    shadowAnim->localPosition = {0, 0, 0};
    jumpHeight = static_cast<float>(platform::CosmeticRandom::Range(700, 1600));
    riseSeconds = platform::CosmeticRandom::Range(1.0f, 1.4f);

    platform::Tween::LocalMove(this, ground + Vector3{0, jumpHeight, 0}, riseSeconds)
        .SetEase(platform::Ease::OutExpo);
    platform::Tween::Scale(this, 2.0f, riseSeconds).SetEase(platform::Ease::OutExpo);
    // The shadow is a child of the coin, so the doubled scale also doubles this offset, to (60,
    // -110) at the peak.
    platform::Tween::LocalMove(shadowAnim, {30, -55, 0}, riseSeconds)
        .SetEase(platform::Ease::OutExpo);
    part->Play();
    AudioManager::Play(AudioManager::SoundEvent::CoinJump);
    co_await platform::WaitForSeconds{riseSeconds};

    platform::Tween::LocalMove(this, ground, kFallSeconds).SetEase(platform::Ease::InExpo);
    platform::Tween::Scale(this, 1.0f, kFallSeconds).SetEase(platform::Ease::InExpo);
    platform::Tween::LocalMove(shadowAnim, {0, 0, 0}, kFallSeconds).SetEase(platform::Ease::InExpo);
    // Started without waiting, so the sound comes halfway through the 0.8 s fall while this
    // routine keeps its own timing.
    StartRoutine(CoPlayCoinFall(0.4f));
    co_await platform::WaitForSeconds{kFallSeconds};
    part->Stop();
    // Sparks live 0.5 s, so the last ones die out before the object is pooled.
    co_await platform::WaitForSeconds{2.0f};
    BoardFeedback::ReturnToPool(this);
}

platform::Routine CoinAnimationController::CoPlayCoinFall(float delay) {
    co_await platform::WaitForSeconds{delay};
    AudioManager::Play(AudioManager::SoundEvent::CoinFall);
}
