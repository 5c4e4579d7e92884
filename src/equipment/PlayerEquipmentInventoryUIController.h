#pragma once

#include <cstdint>
#include <vector>

#include "data/Equipment.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

// The in-run equipment panel. Until the panel is drawn it keeps what the game asked of it, so
// the board's flows can be followed in tests.
class PlayerEquipmentInventoryUIController : public platform::SceneObject {
public:
    using EquipmentItem = Equipment::EquipmentItem;

    PlayerEquipmentInventoryUIController()
        : platform::SceneObject("PlayerEquipmentInventoryUIController") {}

    // Rebuilds the panel from the items worn now.
    void UpdateItems(bool canUpdatePlayerStats);
    // Fades the icons of items that have acted this turn, the others back to full opacity.
    void UpdateActiveItemsUI();
    // Shakes the item's icon and sends a particle from it to the position; never waited for.
    platform::Routine CoDisplayEquipmentInteraction(EquipmentItem equipmentItem,
                                                    platform::Vector3 targetPosition);

    int updateItemsCount = 0;
    int updateActiveItemsCount = 0;
    std::vector<EquipmentItem> displayedInteractions;
};
