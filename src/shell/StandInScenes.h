#pragma once

#include <string>
#include <utility>

#include "platform/Routine.h"
#include "view/StandInMenu.h"

// The screen of a scene that is not built yet ("WeeklyWendlScene"): it opens
// with the scene and a click goes on to the scene that the finished one would lead to.
class StandInSceneScreen : public StandInMenu {
public:
    StandInSceneScreen(std::string screenName, std::string nextSceneName,
                       std::string whatNext = "Click or press Return to continue.")
        : StandInMenu(std::move(screenName)),
          nextScene(std::move(nextSceneName)),
          actionLine(std::move(whatNext)) {}

    void Start() override;
    void Update() override;
    void Close() override;

    std::string nextScene;

protected:
    std::string ActionLine() const override { return actionLine; }
    // Runs once the screen is closed and no other load is under way; by default it loads
    // nextScene.
    virtual void Leave();

private:
    std::string actionLine;
    platform::Routine CoLeave();
    platform::Routine CoHideOverlay();
};

// Registers the stand-in scenes, and the world map that took the place of its stand-in, with
// the scene manager.
void RegisterStandInScenes();
