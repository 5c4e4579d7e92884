#include "shell/GameResultMenuController.h"

#include "data/PersistentDataManager.h"
#include "shell/EndScreenController.h"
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
    if (progress->CheckIfTalismanIsActive()) {
        std::int32_t& talisman = progress->unlocks.currentTalismanValue;
        talisman = isWin ? 0 : talisman + 1;
        progress->Save(false, false);
    }
}

void GameResultMenuController::Close() {
    StandInMenu::Close();
    // A won run is celebrated on the end screen, which leads on to the main screen.
    if (wasWin) {
        EndScreenController::Open();
    } else if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("MainScene", 350);
    }
}
