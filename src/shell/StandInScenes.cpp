#include "shell/StandInScenes.h"

#include "platform/SceneManager.h"
#include "progression/WorldMapStandIn.h"
#include "shell/LoadManager.h"

void StandInSceneScreen::Start() {
    Open();
}

void StandInSceneScreen::Close() {
    StandInMenu::Close();
    StartRoutine(CoLeave(), "CoLeave");
}

platform::Routine StandInSceneScreen::CoLeave() {
    // The loader ignores a load asked for while it still fades this scene in.
    co_await platform::WaitUntil{[] {
        const LoadManager* loader = LoadManager::Instance();
        return !loader || !loader->isLoading();
    }};
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene(nextScene, 350);
    }
}

void RegisterStandInScenes() {
    auto& scenes = platform::SceneManager::Get();
    scenes.Register("WorldMapScene",
                    [](platform::SceneObject& root) { root.CreateChild<WorldMapStandIn>(); });
    scenes.Register("WeeklyWendlScene", [](platform::SceneObject& root) {
        root.CreateChild<StandInSceneScreen>("WeeklyHub", "MainScene");
    });
    scenes.Register("LibraryScene", [](platform::SceneObject& root) {
        root.CreateChild<StandInSceneScreen>("Library", "CharacterSelectionScene");
    });
}
