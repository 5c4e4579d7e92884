#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

class EquipmentMenuController;
class InventoryGridController;

// Fills an equipment menu's equipment grid with the items carried, at their saved places.
class EquipmentUIController : public platform::SceneObject {
public:
    EquipmentUIController() : platform::SceneObject("EquipmentUI") {}

    EquipmentMenuController* equipmentMenuController = nullptr;
    InventoryGridController* equipmentInventory = nullptr;

    // The layer is not used: the grid already stands at its layer.
    platform::Routine CoSetup(int layer);
    // Sets the local z (the roll animation lays the grid over and under its parts).
    void ToogleZLayer(int layer) { localPosition.z = static_cast<float>(layer); }
};
