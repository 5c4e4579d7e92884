#pragma once

#include "progression/EquipmentRewardStandIn.h"

// The bounty shop after a tavern.
class BountyRewardMenuController : public EquipmentRewardStandIn {
public:
    BountyRewardMenuController() : EquipmentRewardStandIn("BountyRewardMenu", false) {}

    void Setup();
};
