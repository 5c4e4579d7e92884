#pragma once

#include "view/StandInMenu.h"

// The interlude between two endless taverns.
class EndlessModeMenuController : public StandInMenu {
public:
    EndlessModeMenuController() : StandInMenu("EndlessModeMenu") {}

    void Setup();
};
