#include "shell/WindowResizeManager.h"

#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Renderer.h"
#include "run/GameBoardState.h"
#include "shell/CameraResizeController.h"
#include "shell/LoadManager.h"
#include "view/UIController.h"

namespace {

constexpr float kFullScreenSettleSeconds = 0.5f;
constexpr float kResizeCheckSeconds = 1.0f;
constexpr const char* kWindowedModeKey = "isWindowedMode";

// Runs the look at the window's size: a look that finds nothing changed changes nothing, so a
// fast-forward frame need not end for it. What a change sets off runs on the manager.
class ResizeWatch : public platform::SceneObject {
public:
    ResizeWatch() : platform::SceneObject("ResizeWatch") { SetOnlyDraws(); }
};

}  // namespace

void WindowResizeManager::Start() {
    UpdateCurrentScreenResolution();
    platform::App* app = platform::App::Instance();
    platform::Renderer* renderer = app ? app->GetRenderer() : nullptr;
    // A player who left the game in full screen gets it back in full screen.
    if (renderer && !app->options().headless &&
        !platform::PreferenceStore::Get().GetBool(kWindowedModeKey, true)) {
        ToggleFullScreen(true);
    }
    CreateChild<ResizeWatch>()->StartRoutine(CoCheckForResize(), "CoCheckForResize");
}

void WindowResizeManager::Update() {
    if (platform::Input::Get().GetKeyDown(platform::Input::Key::F11)) {
        ToggleFullScreen(!fullscreenIsActive);
    }
}

void WindowResizeManager::ToggleFullScreen(bool active) {
    platform::App* app = platform::App::Instance();
    if (platform::Renderer* renderer = app ? app->GetRenderer() : nullptr) {
        renderer->SetFullscreen(active);
    }
    fullscreenIsActive = active;
    StartRoutine(active ? CoFullScreen() : CoResize());
    platform::PreferenceStore& preferences = platform::PreferenceStore::Get();
    preferences.SetBool(kWindowedModeKey, !active);
    preferences.Save();
}

platform::Routine WindowResizeManager::CoFullScreen() {
    co_await platform::WaitForSeconds{kFullScreenSettleSeconds};
    // The renderer has taken the main display's own resolution; give the window time to get
    // there before the picture is fitted.
    co_await platform::WaitForSeconds{kFullScreenSettleSeconds};
    StartRoutine(CoResize());
}

platform::Routine WindowResizeManager::CoResize() {
    co_await platform::WaitForEndOfFrame{};
    CameraResizeController::FitMainCamera();
    UpdateCurrentScreenResolution();
    const LoadManager* loader = LoadManager::Instance();
    GameBoardState* game = GameBoardState::Instance();
    if (loader && loader->GetCurrentScene() == "GameScene" && game && game->uiController) {
        // The board is on the table already: the layout is fitted again without the opening.
        game->uiController->StartRoutine(game->uiController->CoUpdateLayout(false));
    }
}

void WindowResizeManager::UpdateCurrentScreenResolution() {
    if (platform::App* app = platform::App::Instance()) {
        platform::Renderer* renderer = app->GetRenderer();
        widthInit = static_cast<float>(renderer ? renderer->width() : app->camera().pixelWidth());
        heightInit =
            static_cast<float>(renderer ? renderer->height() : app->camera().pixelHeight());
    }
}

platform::Routine WindowResizeManager::CoCheckForResize() {
    while (true) {
        co_await platform::WaitForSeconds{kResizeCheckSeconds};
        platform::App* app = platform::App::Instance();
        platform::Renderer* renderer = app ? app->GetRenderer() : nullptr;
        if (!renderer || fullscreenIsActive || renderer->width() <= 0 || renderer->height() <= 0) {
            continue;
        }
        if (static_cast<float>(renderer->width()) != widthInit ||
            static_cast<float>(renderer->height()) != heightInit) {
            platform::Log::Message("window resized to {}x{}", renderer->width(),
                                   renderer->height());
            StartRoutine(CoResize());
        }
    }
}
