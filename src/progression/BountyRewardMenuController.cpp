#include "progression/BountyRewardMenuController.h"

void BountyRewardMenuController::Setup() {
    OpenWithOffers();
}
