#pragma once

#include <string>

#include "platform/Routine.h"
#include "view/StandInMenu.h"

namespace platform {
class Sprite;
}

// A reward screen whose own layout is not built yet but whose equipment and charm offers are:
// its panel's "Equipment" and "Charm" buttons open the loot menu, which the screen waits for
// before it finishes. A click beside the buttons does nothing; Return skips the reward.
class EquipmentRewardStandIn : public StandInMenu {
public:
    explicit EquipmentRewardStandIn(std::string menuName, bool isTavernReward)
        : StandInMenu(std::move(menuName)), isTavernR(isTavernReward) {}

    // The loot menu is showing.
    bool isLooting = false;

protected:
    // Adds the two buttons (once) and opens the screen.
    void OpenWithOffers();
    std::string ActionLine() const override;
    void OnClick(platform::Sprite* button) override;
    void OnReturn() override;

private:
    platform::Routine CoLoot(bool isCharm);

    const bool isTavernR;
    platform::Sprite* equipmentButton = nullptr;
    platform::Sprite* charmButton = nullptr;
};
