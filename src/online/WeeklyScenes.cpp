/*
 * Connects the weekly hub to the shell: the scene manager learns how to build the hub's scene, and
 * the back button learns, by menu name, how to close each weekly popup. The close operations get a
 * plain SceneObject, so each one casts to the type it expects and falls back to CloseOther.
 */
#include "online/WeeklyScenes.h"

#include "online/WeeklyVersionMenuController.h"
#include "online/WeeklyWendlController.h"
#include "online/WeeklyWendlResultMenu.h"
#include "platform/SceneManager.h"
#include "shell/BackButtonController.h"
#include "view/StandInMenu.h"

namespace {

// A stand-in menu under one of these names still closes as the stand-ins do.
void CloseOther(platform::SceneObject& menu) {
    if (auto* standIn = dynamic_cast<StandInMenu*>(&menu)) {
        standIn->Close();
    }
}

}  // namespace

void RegisterWeeklyScenes() {
    platform::SceneManager::Get().Register(
        WeeklyWendlController::sceneName,
        [](platform::SceneObject& root) { root.CreateChild<WeeklyWendlController>(); });
    // One operation serves the weekly and the daily board, since both are closed through
    // WeeklyBoardMenu.
    auto closeBoard = [](platform::SceneObject& menu) {
        if (auto* board = dynamic_cast<WeeklyBoardMenu*>(&menu)) {
            board->Close();
        } else {
            CloseOther(menu);
        }
    };
    BackButtonController::SetCloseOperation(WeeklyWendlResultMenuController::menuName, closeBoard);
    BackButtonController::SetCloseOperation(WeeklyWendlDailyResultMenu::menuName, closeBoard);
    BackButtonController::SetCloseOperation(
        WeeklyVersionMenuController::menuName, [](platform::SceneObject& menu) {
            if (auto* popup = dynamic_cast<WeeklyVersionMenuController*>(&menu)) {
                popup->Close();
            } else {
                CloseOther(menu);
            }
        });
}
