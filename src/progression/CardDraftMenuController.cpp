#include "progression/CardDraftMenuController.h"

void CardDraftMenuController::Setup(bool bountyReward, bool exchangeClassCard) {
    isBountyReward = bountyReward;
    isExchangeClassCard = exchangeClassCard;
    Open();
}
