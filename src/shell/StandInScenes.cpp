#include "shell/StandInScenes.h"

#include "platform/SceneManager.h"
#include "progression/WorldMapController.h"
#include "shell/LibraryController.h"
#include "shell/LoadManager.h"
#include "view/UIController.h"

void StandInSceneScreen::Start() {
    UIController::FitCamera();
    Open();
    // The weekly hub takes the load overlay away itself once it is set up.
    LoadManager* loader = LoadManager::Instance();
    if (loader && LoadManager::HidesOverlayItself(loader->GetCurrentScene())) {
        StartRoutine(CoHideOverlay(), "CoHideOverlay");
    }
}

platform::Routine StandInSceneScreen::CoHideOverlay() {
    if (LoadManager* loader = LoadManager::Instance()) {
        co_await loader->CoDisplayLoadOverlayWithoutLoadFromActiveOverlay(350);
    }
    co_await platform::WaitForSeconds{1.0f};
    if (LoadManager* loader = LoadManager::Instance()) {
        co_await loader->CoHideLoadOverlay(350, true);
    }
}

void StandInSceneScreen::Update() {
    // The view follows the window's shape.
    UIController::FitCamera();
    StandInMenu::Update();
}

void StandInSceneScreen::Close() {
    StandInMenu::Close();
    StartRoutine(CoLeave(), "CoLeave");
}

void StandInSceneScreen::Leave() {
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene(nextScene, 350);
    }
}

platform::Routine StandInSceneScreen::CoLeave() {
    // The loader ignores a load asked for while it still fades this scene in.
    co_await platform::WaitUntil{[] {
        const LoadManager* loader = LoadManager::Instance();
        return !loader || !loader->isLoading();
    }};
    Leave();
}

void RegisterStandInScenes() {
    auto& scenes = platform::SceneManager::Get();
    scenes.Register(WorldMapController::sceneName,
                    [](platform::SceneObject& root) { root.CreateChild<WorldMapController>(); });
    scenes.Register("WeeklyWendlScene", [](platform::SceneObject& root) {
        root.CreateChild<StandInSceneScreen>("WeeklyHub", "MainScene",
                                             "Click or press Return to go to the main screen.");
    });
    scenes.Register("LibraryScene",
                    [](platform::SceneObject& root) { root.CreateChild<LibraryController>(); });
}
