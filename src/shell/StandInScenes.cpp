#include "shell/StandInScenes.h"

#include "platform/SceneManager.h"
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
    // The world map would let the player pick the next tavern; for now the run goes on at the
    // same tavern record, which the end of the last tavern has moved to the next level.
    scenes.Register("WorldMapScene", [](platform::SceneObject& root) {
        root.CreateChild<StandInSceneScreen>("WorldMap", "GameScene");
    });
    scenes.Register("WeeklyWendlScene", [](platform::SceneObject& root) {
        root.CreateChild<StandInSceneScreen>("WeeklyHub", "MainScene");
    });
}
