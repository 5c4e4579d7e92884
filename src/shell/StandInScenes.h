#pragma once

#include <string>
#include <utility>

#include "platform/Routine.h"
#include "view/StandInMenu.h"

// The screen of a scene that is not built yet ("WorldMapScene", "WeeklyWendlScene"): it opens
// with the scene and a click goes on to the scene that the finished one would lead to.
class StandInSceneScreen : public StandInMenu {
public:
    StandInSceneScreen(std::string screenName, std::string nextSceneName)
        : StandInMenu(std::move(screenName)), nextScene(std::move(nextSceneName)) {}

    void Start() override;
    void Close() override;

    std::string nextScene;

private:
    platform::Routine CoLeave();
};

// Registers the stand-in scenes with the scene manager.
void RegisterStandInScenes();
