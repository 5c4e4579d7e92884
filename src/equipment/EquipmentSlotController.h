#pragma once

#include "data/Equipment.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

class EquipmentMenuController;

// One loot slot of the loot menu: the picture of an offer's kind and its name; choosing it
// puts its offer into the loot grid.
class EquipmentSlotController : public platform::SceneObject {
public:
    static constexpr platform::Vector2 slotSize{150, 86};

    EquipmentSlotController();

    EquipmentMenuController* equipmentMenuController = nullptr;
    platform::Sprite* bg = nullptr;
    platform::Sprite* icon = nullptr;
    platform::Sprite* iconBg = nullptr;
    platform::Text* descText = nullptr;
    platform::Button* button = nullptr;
    // The offer, a row of the game database; none before Setup.
    Equipment* equipment = nullptr;
    bool isSelected = false;

    // Shows the offer and records it as discovered.
    void Setup(Equipment& e, int layer);
    // The slot's button.
    void Select();
    void ToggleSelection(bool isActive);
    // Background at the layer, icon background + 1, icon + 2.
    void MoveToLayer(int layer);
};
