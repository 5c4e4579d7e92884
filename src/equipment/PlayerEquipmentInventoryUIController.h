#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/Equipment.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class PlayerEquipmentInventoryUIItemController;
class PlayerEquipmentUIMenuController;

// The in-run equipment panel: the worn items' pictures, each at the place its piece takes in
// the equipment grid. An item that acts shakes and sends a particle to what it acted on; items
// used up for the turn are faded; pressing a picture shows the item's tooltip.
class PlayerEquipmentInventoryUIController : public platform::SceneObject {
public:
    using EquipmentItem = Equipment::EquipmentItem;

    static constexpr int slotColumns = 7;
    static constexpr int slotRows = 3;
    // Slots are this far apart, in the panel's units.
    static constexpr float slotSpacing = 38;

    PlayerEquipmentInventoryUIController();

    // The 21 slots, column by column: slotTransforms[i * 3 + j] is column i, row j.
    std::vector<platform::SceneObject*> slotTransforms;
    // [i][j] along the equipment grid's x and y.
    std::array<std::array<platform::SceneObject*, slotRows>, slotColumns> slotGrid{};
    PlayerEquipmentUIMenuController* tooltipMenu = nullptr;
    // In the order of the worn equipment list.
    std::vector<PlayerEquipmentInventoryUIItemController*> displayedItems;
    // Every item whose interaction was shown, in order, and how often the panel was rebuilt and
    // refreshed (read by tests of the rules).
    std::vector<EquipmentItem> displayedInteractions;
    int updateItemsCount = 0;
    int updateActiveItemsCount = 0;

    void Start() override;
    // Rebuilds the panel from the items worn now; in the endless mode also the player's
    // maximum health when asked.
    void UpdateItems(bool canUpdatePlayerStats);
    // Fades the icons of items that have acted this turn, the others back to full opacity.
    void UpdateActiveItemsUI();
    // Shakes the item's icon and sends a particle from it to the position; never waited for.
    platform::Routine CoDisplayEquipmentInteraction(EquipmentItem equipmentItem,
                                                    platform::Vector3 targetPosition);

    // The items whose icons fade while they have an entry in the registry.
    static bool FadesAfterUse(EquipmentItem item);

private:
    void FillSlotGrid();
    platform::Routine CoShowWornItems();
};
