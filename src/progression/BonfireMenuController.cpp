#include "progression/BonfireMenuController.h"

#include "board/BoardController.h"
#include "run/GameController.h"
#include "run/TavernQuestController.h"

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
    if (rewardType == BonfireRewardType::GainCard) {
        co_await CoAddNewCard();
    }
    Close();
}

platform::Routine BonfireMenuController::CoAddNewCard() {
    GameController* game = GameController::Instance();
    if (game && game->tavernQuestController) {
        game->tavernQuestController->OnBonfireCardSelected();
    }
    co_return;
}
