#include "progression/BonfireMenuController.h"

#include "board/BoardController.h"
#include "run/GameController.h"

platform::Routine BonfireMenuController::CoSetup() {
    isDone = false;
    selectedReward = BonfireRewardType::GainCard;
    Open();
    co_return;
}

platform::Routine BonfireMenuController::CoSelectReward(BonfireRewardType rewardType) {
    selectedReward = rewardType;
    GameController* game = GameController::Instance();
    if (game && game->boardController) {
        game->boardController->hasNotSelectedBonfireCard =
            rewardType != BonfireRewardType::GainCard;
    }
    Close();
    co_return;
}
