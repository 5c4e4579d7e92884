#include "progression/EndlessModeMenuController.h"

void EndlessModeMenuController::Setup() {
    Open();
}
