#include "equipment/PlayerEquipmentInventoryUIController.h"

void PlayerEquipmentInventoryUIController::UpdateItems(bool canUpdatePlayerStats) {
    (void)canUpdatePlayerStats;
    ++updateItemsCount;
}

void PlayerEquipmentInventoryUIController::UpdateActiveItemsUI() {
    ++updateActiveItemsCount;
}

platform::Routine PlayerEquipmentInventoryUIController::CoDisplayEquipmentInteraction(
    EquipmentItem equipmentItem, platform::Vector3 targetPosition) {
    (void)targetPosition;
    displayedInteractions.push_back(equipmentItem);
    co_return;
}
