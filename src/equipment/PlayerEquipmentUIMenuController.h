#pragma once

#include "data/Equipment.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class RichText;
class Sprite;
}  // namespace platform

class InventoryGridController;

// The tooltip of a worn item: its name, description and shape.
class PlayerEquipmentUIMenuController : public platform::SceneObject {
public:
    PlayerEquipmentUIMenuController();

    platform::Sprite* panel = nullptr;
    platform::RichText* descText = nullptr;
    // A small grid that shows the item's shape.
    InventoryGridController* inventoryGridController = nullptr;
    Equipment equipmentToDisplay;

    platform::Routine CoDisplay(Equipment e);
    // Turns the buttons and taps back on and goes back to the pool.
    void Close();
    void MoveToLayer(int layer);

    // The tooltip's text for an item.
    static std::string TooltipText(const Equipment& e);
};
