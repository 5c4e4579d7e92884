#pragma once

#include "view/StandInMenu.h"

// The tavern's result screen: the tavern's score, boss and quest.
class TavernResultMenuController : public StandInMenu {
public:
    TavernResultMenuController() : StandInMenu("TavernResultMenu") {}

    void Setup();
};
