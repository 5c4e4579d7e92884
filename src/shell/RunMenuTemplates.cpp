/*
 * Gives the object pool a factory for each menu of a run, filed under the menu's own menuName.
 */
#include "shell/RunMenuTemplates.h"

#include <memory>

#include "platform/ObjectPool.h"
#include "shell/ExportSaveGameMenuController.h"
#include "shell/FamilyItemMenuController.h"
#include "shell/PauseMenuController.h"
#include "shell/PlayerDeckMenuController.h"

// Each factory captures nothing and makes a new menu per call, handing over ownership as a
// unique_ptr. Using the class's menuName constant keeps the name registered here equal to the one
// in its header.
void RegisterRunMenuTemplates(platform::ObjectPool& pool) {
    pool.RegisterTemplate(PauseMenuController::menuName,
                          [] { return std::make_unique<PauseMenuController>(); });
    pool.RegisterTemplate(PlayerDeckMenuController::menuName,
                          [] { return std::make_unique<PlayerDeckMenuController>(); });
    pool.RegisterTemplate(ExportSaveGameMenuController::menuName,
                          [] { return std::make_unique<ExportSaveGameMenuController>(); });
    pool.RegisterTemplate(FamilyItemMenuController::menuName,
                          [] { return std::make_unique<FamilyItemMenuController>(); });
}
