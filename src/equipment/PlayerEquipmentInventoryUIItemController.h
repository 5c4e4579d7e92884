#pragma once

#include "data/Equipment.h"
#include "platform/SceneObject.h"

namespace platform {
class Collider;
class Sprite;
}  // namespace platform

class PlayerEquipmentInventoryUIController;

// One worn item's picture on the in-run panel; pressing it shows the item's tooltip until the
// press ends.
class PlayerEquipmentInventoryUIItemController : public platform::SceneObject {
public:
    PlayerEquipmentInventoryUIItemController();

    platform::Sprite* icon = nullptr;
    // The item shown (a copy of the worn record).
    Equipment equipment;
    // The tap area, sized to the item's shape.
    platform::Collider* button = nullptr;
    PlayerEquipmentInventoryUIController* playerEquipmentInventoryUIController = nullptr;

    // Sizes the picture and its tap area to the item's shape around the template centre.
    void Setup(PlayerEquipmentInventoryUIController* controller);
    void DisplayEquipmentTooltip();
    void RemoveEquipmentTooltip();

    void Update() override;
    void OnDespawned() override;

private:
    bool pressed = false;
};
