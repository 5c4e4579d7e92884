#include "view/UIUtility.h"

#include <algorithm>

#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"

namespace {

constexpr float kOpenSeconds = 1.0f;
constexpr float kCloseSeconds = 0.8f;
constexpr float kButtonsBackSeconds = 0.85f;

}  // namespace

void UIUtility::FitCamera() {
    platform::App* app = platform::App::Instance();
    if (!app) {
        return;
    }
    platform::Camera& camera = app->camera();
    const float aspect = static_cast<float>(camera.pixelWidth()) /
                         static_cast<float>(std::max(camera.pixelHeight(), 1));
    camera.orthographicSize = std::max(viewSize.y / 2, viewSize.x / 2 / std::max(aspect, 0.01f));
}

float UIUtility::GetScreenRatio() {
    platform::App* app = platform::App::Instance();
    if (!app) {
        return 1280.0f / 720.0f;
    }
    const platform::Camera& camera = app->camera();
    return static_cast<float>(camera.pixelHeight()) /
           static_cast<float>(std::max(camera.pixelWidth(), 1));
}

int UIUtility::GetScreenHeight() {
    const float ratio = GetScreenRatio();
    if (ratio < 1.5f) {
        return 2048;
    }
    if (ratio == 1.5f) {
        return 1920;
    }
    return 2272;
}

void UIUtility::ToggleButtons(bool active, std::string_view tag) {
    for (platform::Button* button : platform::Button::FindWithTag(tag)) {
        button->interactable = active;
    }
}

platform::Routine UIUtility::CoToggleDisplay(platform::SceneObject* menu, bool isActive,
                                             bool enableButtons, bool canPlayMenuSound) {
    if (!menu) {
        co_return;
    }
    platform::ObjectRef<platform::SceneObject> ref(menu);
    if (isActive) {
        ToggleButtons(false, "button");
        platform::Tween::LocalMove(menu, platform::Vector3{0, 0, 0}, kOpenSeconds)
            .SetEase(platform::Ease::InOutSine);
        if (canPlayMenuSound) {
            AudioManager::Play(AudioManager::SoundEvent::MenuOpen);
        }
        co_return;
    }
    if (canPlayMenuSound) {
        AudioManager::Play(AudioManager::SoundEvent::MenuClose);
    }
    platform::Tween::Kill(menu);
    platform::Tween::LocalMove(menu, platform::Vector3{0, hiddenMenuHeight, 0}, kCloseSeconds)
        .SetEase(platform::Ease::InBack);
    co_await platform::WaitForSeconds{kButtonsBackSeconds};
    if (enableButtons) {
        ToggleButtons(true, "button");
    }
    if (ref) {
        platform::Destroy(ref.Get());
    }
}
