#include "shell/ShellScenes.h"

#include "online/WeeklyWendlManager.h"
#include "platform/SceneManager.h"
#include "run/DevRun.h"
#include "shell/CharacterSelectionController.h"
#include "shell/CharacterTestController.h"
#include "shell/DeveloperBuild.h"
#include "shell/EndScreenController.h"
#include "shell/MainController.h"
#include "view/UIUtility.h"

namespace {

// Opens the developer's end screen preview once the main screen stands.
class EndScreenPreviewStarter : public platform::SceneObject {
public:
    EndScreenPreviewStarter() : platform::SceneObject("EndScreenPreviewStarter") {}
    void Update() override {
        EndScreenController::OpenPreviewIfAsked();
        SetActive(false);
    }
};

}  // namespace

void RegisterShellScenes() {
    auto& scenes = platform::SceneManager::Get();
    // The main screen; a developer run asked for on the command line goes on from here instead.
    scenes.Register("MainScene", [](platform::SceneObject& root) {
        UIUtility::FitCamera();
        if (DevRun::requestedCharacter) {
            if (WeeklyWendlManager* weekly = WeeklyWendlManager::Instance()) {
                weekly->skipsReminder = true;
            }
            root.CreateChild<DevRun>(*DevRun::requestedCharacter);
            DevRun::requestedCharacter.reset();
            return;
        }
        root.CreateChild<MainController>();
        root.CreateChild<EndScreenPreviewStarter>();
    });
    scenes.Register("CharacterSelectionScene", [](platform::SceneObject& root) {
        UIUtility::FitCamera();
        root.CreateChild<CharacterSelectionController>();
    });
    RegisterEndScene();
    // The developer harness exists in developer builds only.
    if (IsDeveloperBuild()) {
        scenes.Register("CharacterTestScene", [](platform::SceneObject& root) {
            UIUtility::FitCamera();
            root.CreateChild<CharacterTestController>();
        });
    }
}
