#include "online/WeeklyScenes.h"

#include "online/WeeklyVersionMenuController.h"
#include "online/WeeklyWendlController.h"
#include "online/WeeklyWendlResultMenu.h"
#include "platform/SceneManager.h"
#include "shell/BackButtonController.h"

void RegisterWeeklyScenes() {
    platform::SceneManager::Get().Register(
        WeeklyWendlController::sceneName,
        [](platform::SceneObject& root) { root.CreateChild<WeeklyWendlController>(); });
    auto closeBoard = [](platform::SceneObject& menu) {
        if (auto* board = dynamic_cast<WeeklyBoardMenu*>(&menu)) {
            board->Close();
        }
    };
    BackButtonController::SetCloseOperation(WeeklyWendlResultMenuController::menuName, closeBoard);
    BackButtonController::SetCloseOperation(WeeklyWendlDailyResultMenu::menuName, closeBoard);
    BackButtonController::SetCloseOperation(
        WeeklyVersionMenuController::menuName, [](platform::SceneObject& menu) {
            if (auto* popup = dynamic_cast<WeeklyVersionMenuController*>(&menu)) {
                popup->Close();
            }
        });
}
