#include "board/BoardController.h"

#include "online/GameSaveManager.h"
#include "run/GameController.h"

platform::Routine BoardController::CoDeal(bool isFirstDeal) {
    ++dealCounter;
    ++dealPerCycleCounter;
    (void)isFirstDeal;
    if (GameController* game = GameController::Instance()) {
        game->canTap = true;
    }
    // Every finished deal is the turn's autosave: a run left from here resumes at this board.
    if (GameSaveManager* saves = GameSaveManager::Instance()) {
        saves->SaveGameWithActiveGame(true);
    }
    co_return;
}
