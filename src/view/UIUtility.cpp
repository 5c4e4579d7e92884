/*
 * Turns the camera's pixel size into the ratio, reference height and extra height that layouts
 * use, and runs menu slides and the shake as routines that tween or set an object's local
 * position. The metrics and the device type have fallbacks for when no App exists. The extra
 * height must be measured by SetScreenOffset before GetScreenOffset returns anything but 0. That
 * offset and the shake lock are static, so all callers share them.
 */
#include "view/UIUtility.h"

#include <algorithm>
#include <cmath>

#include "platform/App.h"
#include "platform/Button.h"
#include "platform/CosmeticRandom.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "shell/CameraResizeController.h"

namespace {

constexpr float kOpenSeconds = 1.0f;
constexpr float kCloseSeconds = 0.8f;
// Longer than kCloseSeconds, so the closing slide has ended before CoToggleDisplay destroys the
// menu it moves.
constexpr float kButtonsBackSeconds = 0.85f;
// The dots per inch assumed where the platform tells none (desktop monitors).
constexpr float kDesktopDotsPerInch = 96;

// The world origin's height in the menu parent's space: an open menu's centre sits there.
float OriginHeightIn(const platform::SceneObject* menu) {
    // Tweens work in local space, so the world origin is converted into the parent's space;
    // without a parent, local and world space are the same and the height is 0.
    const platform::SceneObject* parent = menu->parent();
    return parent ? parent->InverseTransformPoint({0, 0, 0}).y : 0;
}

void PlayMenuSound(AudioManager::SoundEvent sound, bool canPlay) {
    if (canPlay) {
        AudioManager::Play(sound);
    }
}

}  // namespace

void UIUtility::FitCamera() {
    platform::App* app = platform::App::Instance();
    if (!app) {
        return;
    }
    // The whole height of the picture up to a height/width ratio of 1.9, the whole width on
    // taller screens; wider windows show more at the sides.
    CameraResizeController::FitMainCamera();
}

float UIUtility::GetScreenRatio() {
    platform::App* app = platform::App::Instance();
    if (!app) {
        // About 1.78: below the tall-screen limit of 1.9, and mapped to a height of 2272.
        return 1280.0f / 720.0f;
    }
    const platform::Camera& camera = app->camera();
    // The width is raised to at least 1, so a window of zero width causes no division by zero.
    return static_cast<float>(camera.pixelHeight()) /
           static_cast<float>(std::max(camera.pixelWidth(), 1));
}

std::int32_t UIUtility::ScreenHeightForRatio(float ratio) {
    // For example 1280/720 gives 2272, exactly 1.5 (960/640) gives 1920, and 1024/768 gives 2048.
    // The exact comparison works because 1.5 has an exact float value.
    if (ratio > 1.5f) {
        return 2272;
    }
    return ratio == 1.5f ? 1920 : 2048;
}

std::int32_t UIUtility::GetScreenHeight() {
    return ScreenHeightForRatio(GetScreenRatio());
}

float UIUtility::GetScreenOffset() {
    return offset;
}

float UIUtility::OffsetForVisibleHeight(float visibleHeight) {
    return std::max(0.0f, visibleHeight - referenceHeight);
}

void UIUtility::SetScreenOffset(const platform::SceneObject& anchor) {
    if (offsetIsSet) {
        return;
    }
    // Seen from an anchor at the top edge, the origin lies half the visible height below, hence
    // the doubling. A local y of -1250 means 2500 visible units and an offset of 2500 - 2272 =
    // 228.
    offset = OffsetForVisibleHeight(std::abs(2 * anchor.InverseTransformPoint({0, 0, 0}).y));
    platform::Log::Message("Offset: {}", offset);
    offsetIsSet = true;
}

float UIUtility::DeviceDiagonalSizeInInches(int width, int height, float dotsPerInch) {
    const float w = static_cast<float>(width) / dotsPerInch;
    const float h = static_cast<float>(height) / dotsPerInch;
    return std::sqrt(w * w + h * h);
}

UIUtility::DeviceType UIUtility::DeviceTypeFor(int width, int height, float dotsPerInch) {
    const int longSide = std::max(width, height);
    const int shortSide = std::max(1, std::min(width, height));
    // Integer division drops the fraction: 1280x720 gives 1 and can be a tablet, while 2160x1080
    // gives 2 and is a phone whatever its diagonal.
    const int sideRatio = longSide / shortSide;
    const float diagonal = DeviceDiagonalSizeInInches(width, height, dotsPerInch);
    const bool tablet = sideRatio < 2 && diagonal > 6.5f;
    platform::Log::Message("DEVICE TYPE: {} diagonal Size: {} -> isTablet: {}", sideRatio, diagonal,
                           tablet);
    return tablet ? DeviceType::Tablet : DeviceType::Phone;
}

UIUtility::DeviceType UIUtility::GetDeviceType() {
    platform::App* app = platform::App::Instance();
    if (!app) {
        return DeviceType::Phone;
    }
    const platform::Camera& camera = app->camera();
    // With the density fixed at 96, the 6.5 inch limit amounts to a diagonal of 624 pixels.
    return DeviceTypeFor(camera.pixelWidth(), camera.pixelHeight(), kDesktopDotsPerInch);
}

void UIUtility::ToggleButtons(bool active, std::string_view tag) {
    // No count of open menus is kept: the latest call decides for every button found.
    for (platform::Button* button : platform::Button::FindWithTag(tag)) {
        button->interactable = active;
    }
}

platform::Routine UIUtility::CoToggleDisplay(platform::SceneObject* menu, bool isActive,
                                             bool enableButtons, bool canPlayMenuSound) {
    if (!menu) {
        co_return;
    }
    // The close waits across frames, during which the menu may be destroyed elsewhere; the raw
    // pointer must not be used after that wait.
    const platform::ObjectRef<platform::SceneObject> ref(menu);
    if (isActive) {
        ToggleButtons(false, "button");
        platform::Tween::LocalMove(menu, platform::Vector3{0, OriginHeightIn(menu), 0},
                                   kOpenSeconds)
            .SetEase(platform::Ease::InOutSine);
        PlayMenuSound(AudioManager::SoundEvent::MenuOpen, canPlayMenuSound);
        // The routine ends after one frame while the slide goes on, so awaiting an opening does
        // not mean the menu has arrived.
        co_await platform::NextFrame{};
        co_return;
    }
    PlayMenuSound(AudioManager::SoundEvent::MenuClose, canPlayMenuSound);
    platform::Tween::LocalMove(menu, platform::Vector3{0, hiddenMenuHeight, 0}, kCloseSeconds)
        .SetEase(platform::Ease::InBack);
    co_await platform::WaitForSeconds{kButtonsBackSeconds};
    if (enableButtons) {
        ToggleButtons(true, "button");
    }
    if (platform::SceneObject* still = ref.Get()) {
        platform::Destroy(still);
    }
    co_await platform::NextFrame{};
}

platform::Routine UIUtility::CoToggleHideDisplay(platform::SceneObject* menu, bool isActive,
                                                 bool /*enableButtons*/) {
    if (!menu) {
        co_return;
    }
    if (isActive) {
        AudioManager::Play(AudioManager::SoundEvent::MenuOpen);
        // Unlike CoToggleDisplay, this opens at z -1; closing brings z back to 0.
        platform::Tween::LocalMove(menu, platform::Vector3{0, OriginHeightIn(menu), -1},
                                   kOpenSeconds)
            .SetEase(platform::Ease::InOutSine);
    } else {
        AudioManager::Play(AudioManager::SoundEvent::MenuClose);
        platform::Tween::LocalMove(menu, platform::Vector3{0, hiddenMenuHeight, 0}, kCloseSeconds)
            .SetEase(platform::Ease::InBack);
    }
    co_await platform::NextFrame{};
}

platform::Routine UIUtility::CoShake(float magnitude, float duration,
                                     platform::SceneObject* anker) {
    if (!canShake || !anker) {
        co_return;
    }
    // No suspension lies between the check and this line, so two shakes cannot both get through.
    canShake = false;
    // A shake whose object goes away mid-way (its routine is dropped with it) must not block
    // every later shake of the game.
    struct ShakeGuard {
        ~ShakeGuard() { canShake = true; }
    } guard;
    const platform::ObjectRef<platform::SceneObject> ref(anker);
    const platform::Vector3 start = anker->localPosition;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += platform::Time::deltaTime();
        // Stays 1 until three quarters of the duration, then falls to 0. With a duration of 2,
        // elapsed 1.75 gives 0.875 * 4 - 3 = 0.5 and half strength. A duration of 0 skips the
        // loop, so nothing is divided by it.
        const float damper = 1 - std::clamp(elapsed / duration * 4 - 3, 0.0f, 1.0f);
        const float u1 = platform::CosmeticRandom::Value();
        const float u2 = platform::CosmeticRandom::Value();
        platform::SceneObject* target = ref.Get();
        if (!target) {
            break;
        }
        // Each offset is taken from the start and not from the last position, so the object cannot
        // drift. A draw of 0.75 at magnitude 10 and full strength moves it by 5.
        target->localPosition = {start.x + (2 * u1 - 1) * magnitude * damper,
                                 start.y + (2 * u2 - 1) * magnitude * damper, start.z};
        co_await platform::NextFrame{};
    }
    if (platform::SceneObject* target = ref.Get()) {
        target->localPosition = start;
    }
}

void UIUtility::ResetForTests() {
    offset = 0;
    offsetIsSet = false;
    canShake = true;
}
