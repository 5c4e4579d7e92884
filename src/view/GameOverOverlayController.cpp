#include "view/GameOverOverlayController.h"

#include <algorithm>

#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/Ease.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "view/AtlasManager.h"
#include "view/UIUtility.h"

namespace {

constexpr float kFadeSeconds = 0.3f;
constexpr int kOverlayOrder = 250;
constexpr float kRimHeight = 110;
// Beyond the view's edges, so that the shake shows no gap.
constexpr float kShakeMargin = 40;
// Without its pictures only a thin red rim shows: a plain rectangle at full alpha over the
// whole view would hide the board.
constexpr float kBareRimHeight = 24;
constexpr platform::Color kBareRimColor{0.6f, 0.04f, 0.03f, 0};

// The world size the camera shows; the least view when there is no window.
platform::Vector2 VisibleSize() {
    platform::App* app = platform::App::Instance();
    if (!app) {
        return UIUtility::viewSize;
    }
    const platform::Camera& camera = app->camera();
    const float ppu = camera.PixelsPerUnit();
    if (ppu <= 0) {
        return UIUtility::viewSize;
    }
    return {std::max(UIUtility::viewSize.x, camera.pixelWidth() / ppu),
            std::max(UIUtility::viewSize.y, camera.pixelHeight() / ppu)};
}

}  // namespace

GameOverOverlayController::GameOverOverlayController() : platform::SceneObject("GameOverOverlay") {
    sortingOrder = kOverlayOrder;
    const auto make = [this](const char* objectName) {
        auto* sprite = CreateChild<platform::Sprite>(objectName);
        sprite->sortingOrder = kOverlayOrder;
        sprite->SetColor({1, 1, 1, 0});
        return sprite;
    };
    overlay = make("overlay");
    overlayTop = make("overlayTop");
    overlayBottom = make("overlayBottom");
    LoadPictures();
    FitToView();
}

void GameOverOverlayController::LoadPictures() {
    const std::pair<platform::Sprite*, const char*> pictures[] = {
        {overlay, "gameOverOverlay"},
        {overlayTop, "gameOverOverlayTop"},
        {overlayBottom, "gameOverOverlayBottom"}};
    for (const auto& [sprite, pictureName] : pictures) {
        if (sprite->texture) {
            continue;
        }
        sprite->texture = AtlasManager::Sprite(pictureName, "GameUIAtlas");
        if (!sprite->texture) {
            // Keeps the fade's alpha; only the colour of the bare rim is set.
            sprite->SetColor({kBareRimColor.r, kBareRimColor.g, kBareRimColor.b, sprite->alpha()});
        } else {
            sprite->SetColor({1, 1, 1, sprite->alpha()});
        }
    }
}

void GameOverOverlayController::FitToView() {
    const platform::Vector2 view = VisibleSize();
    const float width = view.x + 2 * kShakeMargin;
    const float top = view.y / 2 + kShakeMargin;
    overlay->size = overlay->texture ? platform::Vector2{width, view.y + 2 * kShakeMargin}
                                     : platform::Vector2{0, 0};
    for (platform::Sprite* rim : {overlayTop, overlayBottom}) {
        const float height = (rim->texture ? kRimHeight : kBareRimHeight) + kShakeMargin;
        rim->size = {width, height};
        const float y = top - height / 2;
        rim->localPosition = {0, rim == overlayTop ? y : -y, 0};
    }
}

void GameOverOverlayController::Update() {
    if (overlay->alpha() > 0 || overlayIsActive) {
        FitToView();
    }
}

platform::Routine GameOverOverlayController::CoToggleOverlay(bool isActive) {
    overlayIsActive = isActive;
    LoadPictures();
    FitToView();
    if (isActive) {
        AudioManager::Play(AudioManager::SoundEvent::GameoverWarning);
        GameBoardState* game = GameBoardState::Instance();
        if (game && game->GameAnchor) {
            // An 8-unit shake of the display's reference size, for 0.8 s.
            constexpr float kShake = 8 * UIUtility::viewHeight / UIUtility::referenceHeight;
            game->GameAnchor->StartRoutine(UIUtility::CoShake(kShake, 0.8f, game->GameAnchor));
        }
    }
    for (platform::Sprite* sprite : {overlayTop, overlay, overlayBottom}) {
        platform::Tween::Fade(sprite, isActive ? 1.0f : 0.0f, kFadeSeconds)
            .SetEase(platform::Ease::OutSine);
    }
    co_await platform::NextFrame{};
}
