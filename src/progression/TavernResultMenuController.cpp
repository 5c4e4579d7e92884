#include "progression/TavernResultMenuController.h"

void TavernResultMenuController::Setup() {
    Open();
}
