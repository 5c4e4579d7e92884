#include "shell/GameResultMenuController.h"

#include "data/PersistentDataManager.h"
#include "online/RunEndServices.h"
#include "shell/LoadManager.h"

void GameResultMenuController::Setup(bool isWin) {
    wasWin = isWin;
    Open();
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    if (progress->generalSaveData.hasCompletedFirstGame) {
        const GameController::GameMode mode = progress->currentGameMode;
        progress->AddScore(
            mode, isWin,
            HighscoreData::RunScore(mode, isWin, *progress->currentPlayerDeck,
                                    *progress->currentPlayerEquipment, *progress->currentTaverns));
    }
    // Before the talisman's count changes: a run played with it scores nowhere.
    RunEndServices::ReportFinishedRun(isWin);
    if (progress->CheckIfTalismanIsActive()) {
        std::int32_t& talisman = progress->unlocks.currentTalismanValue;
        talisman = isWin ? 0 : talisman + 1;
        progress->Save(false, false);
    }
}

void GameResultMenuController::Close() {
    StandInMenu::Close();
    if (LoadManager* loader = LoadManager::Instance()) {
        // The end screen is not built yet: a won run also goes back to the main screen.
        loader->LoadScene("MainScene", 350);
    }
}
