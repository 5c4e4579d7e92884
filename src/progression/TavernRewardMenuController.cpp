#include "progression/TavernRewardMenuController.h"

void TavernRewardMenuController::Setup(bool isECR) {
    (void)isECR;
    OpenWithOffers();
}
