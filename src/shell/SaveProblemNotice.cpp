/*
 * Watches the preference store's count of failed saves and shows a panel when it changes. Awake
 * records the count as a starting point, Update compares it each frame, and Show builds the panel
 * on first use, places it and sets the time at which Update hides it again.
 */
#include "shell/SaveProblemNotice.h"

#include <algorithm>

#include "platform/App.h"
#include "platform/Localisation.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "shell/MenuWidgets.h"

namespace {
// Above every menu and the load cover.
constexpr int kOrder = 950;
constexpr platform::Vector2 kPanelSize{660, 110};
constexpr float kFontSize = 24;
// Between the panel and the top of the view.
constexpr float kTopMargin = 20;
}  // namespace

void SaveProblemNotice::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
    // Failures counted before this object woke are taken as seen and raise no notice.
    failuresSeen = platform::PreferenceStore::Get().failedSaves();
}

bool SaveProblemNotice::isShown() const {
    return panel && panel->activeSelf();
}

void SaveProblemNotice::Update() {
    auto& store = platform::PreferenceStore::Get();
    store.CheckWrites();
    // Several failures since the last frame give one notice, and a failure while the panel is up
    // starts its time afresh.
    if (store.failedSaves() != failuresSeen) {
        failuresSeen = store.failedSaves();
        Show();
    } else if (isShown() && platform::Time::Reached(hideAt)) {
        panel->SetActive(false);
    }
}

void SaveProblemNotice::Show() {
    if (!panel) {
        panel = menu_widgets::MakePanel(*this, "panel", {}, kPanelSize, kOrder);
        message = menu_widgets::MakeText(*panel, "message", {0, 0, 0}, kFontSize, kOrder + 1);
        message->wrapWidth = kPanelSize.x - 40;
        message->centreLines = true;
    }
    message->text = platform::Localisation::Get().Text("notice.saveFailed");
    // At the top of the view as it stands now.
    if (platform::App* app = platform::App::Instance()) {
        const platform::Camera& camera = app->camera();
        const float ppu = camera.PixelsPerUnit();
        // 720 by 1280 units stand in when the camera gives no usable scale, which also avoids a
        // division by zero.
        const float viewWidth = ppu > 0 ? camera.pixelWidth() / ppu : 720;
        const float halfHeight = ppu > 0 ? camera.pixelHeight() / ppu / 2 : 640;
        // A view narrower than the panel shrinks it.
        const float fit = std::clamp((viewWidth - 2 * kTopMargin) / kPanelSize.x, 0.05f, 1.0f);
        localScale = {fit, fit, 1};
        // With a half height of 640 and a fit of 1 the panel's centre lies 640 - (20 + 55) = 565
        // above the camera's.
        localPosition = {camera.position.x,
                         camera.position.y + halfHeight - (kTopMargin + kPanelSize.y / 2) * fit, 0};
    }
    panel->SetActive(true);
    hideAt = platform::Time::time() + shownSeconds;
}
