/*
 * Registers the world map and library scenes directly and leaves the weekly ones to their own
 * function; each callback creates the scene's controller under the root it is given.
 */
#include "shell/StandInScenes.h"

#include "online/WeeklyScenes.h"
#include "platform/SceneManager.h"
#include "progression/WorldMapController.h"
#include "shell/LibraryController.h"

void RegisterStandInScenes() {
    auto& scenes = platform::SceneManager::Get();
    scenes.Register(WorldMapController::sceneName,
                    [](platform::SceneObject& root) { root.CreateChild<WorldMapController>(); });
    RegisterWeeklyScenes();
    scenes.Register("LibraryScene",
                    [](platform::SceneObject& root) { root.CreateChild<LibraryController>(); });
}
