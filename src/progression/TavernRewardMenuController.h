#pragma once

#include "view/StandInMenu.h"

// The reward choice after a tavern (equipment, charm or card forge); isECR opens it as the endless
// chest.
class TavernRewardMenuController : public StandInMenu {
public:
    TavernRewardMenuController() : StandInMenu("TavernRewardMenu") {}

    void Setup(bool isECR);
};
