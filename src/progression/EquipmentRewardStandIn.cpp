/*
 * Holds a reward screen open until the player has taken an item or skipped. OpenWithOffers shows
 * the panel, a click on one of the two buttons starts CoLoot, and CoLoot awaits the loot menu and
 * then closes the screen. While isLooting is set, further clicks and Return are ignored, so the
 * screen can't finish under the open menu.
 */
#include "progression/EquipmentRewardStandIn.h"

#include "equipment/EquipmentMenuController.h"
#include "platform/Sprite.h"

void EquipmentRewardStandIn::OpenWithOffers() {
    if (!equipmentButton) {
        equipmentButton = AddButton("Equipment");
        charmButton = AddButton("Charm");
    }
    isLooting = false;
    Open();
}

std::string EquipmentRewardStandIn::ActionLine() const {
    return "Click Equipment or Charm to choose an item; Return skips the reward.";
}

void EquipmentRewardStandIn::OnClick(platform::Sprite* button) {
    if (isLooting || !button) {
        return;
    }
    if (button == equipmentButton || button == charmButton) {
        // Set before the routine starts, so that a second click can't open a second loot menu.
        isLooting = true;
        HidePanel();
        StartRoutine(CoLoot(button == charmButton), "CoLoot");
    }
}

void EquipmentRewardStandIn::OnReturn() {
    if (!isLooting) {
        Close();
    }
}

platform::Routine EquipmentRewardStandIn::CoLoot(bool isCharm) {
    co_await EquipmentMenuController::CoOpen(EquipmentMenuController::lootTemplate, parent(), true,
                                             isCharm, isTavernR);
    isLooting = false;
    Close();
}
