#include "progression/TavernQuestMenuController.h"

#include "run/GameController.h"

void TavernQuestMenuController::Setup(bool isSetup, bool iFG) {
    (void)iFG;
    if (isSetup) {
        Open();
    } else {
        isOpen = false;
        ++setupCount;
    }
}

void TavernQuestMenuController::Close() {
    StandInMenu::Close();
    if (GameController* game = GameController::Instance()) {
        game->canTap = true;
    }
}
