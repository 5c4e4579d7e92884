#include "view/GameOverOverlayController.h"

#include "platform/Ease.h"
#include "platform/Tween.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "view/UIUtility.h"

namespace {
constexpr float kFadeSeconds = 0.3f;
constexpr float kOverlayAlpha = 0.6f;
}  // namespace

GameOverOverlayController::GameOverOverlayController() : platform::SceneObject("GameOverOverlay") {
    sortingOrder = 250;
    // The darkening over the board and a red rim at its top and bottom.
    const platform::Vector2 sizes[] = {{4000, 4000}, {4000, 160}, {4000, 160}};
    const float heights[] = {0, 900, -900};
    for (int n = 0; n < 3; ++n) {
        auto* sprite = CreateChild<platform::Sprite>("OverlaySprite");
        sprite->size = sizes[n];
        sprite->localPosition = {0, heights[n], 0};
        sprite->sortingOrder = 250;
        sprite->SetColor(n == 0 ? platform::Color{0, 0, 0, 0} : platform::Color{0.6f, 0, 0, 0});
        overlaySprites.push_back(sprite);
    }
}

platform::Routine GameOverOverlayController::CoToggleOverlay(bool isActive) {
    overlayIsActive = isActive;
    if (isActive) {
        AudioManager::Play(AudioManager::SoundEvent::GameoverWarning);
        GameController* game = GameController::Instance();
        if (game && game->GameAnchor) {
            // An 8-unit shake of the display's reference size, for 0.8 s.
            constexpr float kShake = 8 * UIUtility::viewHeight / UIUtility::referenceHeight;
            game->GameAnchor->StartRoutine(UIUtility::CoShake(kShake, 0.8f, game->GameAnchor));
        }
    }
    for (platform::Sprite* sprite : overlaySprites) {
        platform::Tween::Fade(sprite, isActive ? kOverlayAlpha : 0.0f, kFadeSeconds)
            .SetEase(platform::Ease::OutSine);
    }
    co_await platform::WaitForSeconds{kFadeSeconds};
}
