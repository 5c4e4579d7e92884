#pragma once

#include "view/StandInMenu.h"

// The bounty shop after a tavern.
class BountyRewardMenuController : public StandInMenu {
public:
    BountyRewardMenuController() : StandInMenu("BountyRewardMenu") {}

    void Setup();
};
