#pragma once

#include "progression/EquipmentRewardStandIn.h"

// The reward choice after a tavern (equipment, charm or card forge); isECR opens it as the endless
// chest.
class TavernRewardMenuController : public EquipmentRewardStandIn {
public:
    TavernRewardMenuController() : EquipmentRewardStandIn("TavernRewardMenu", true) {}

    void Setup(bool isECR);
};
