#pragma once

#include "data/Equipment.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
}  // namespace platform

class CursedModeMenuController;

// One entry of the cursed mode menu's list: the item's picture on a tile that is tinted while
// the item is the one offered. Pressing it offers the item in the menu's slot.
class CursedMenuSelectionItemController : public platform::SceneObject {
public:
    static constexpr platform::Vector2 size{330, 170};

    CursedMenuSelectionItemController();

    platform::Button* button = nullptr;
    platform::Sprite* bg = nullptr;
    platform::Sprite* icon = nullptr;
    platform::Color active{0.70f, 0.36f, 0.12f, 1};
    platform::Color inactive{0.24f, 0.15f, 0.10f, 1};
    int cursedItemIndex = 0;
    CursedModeMenuController* cursedModeMenuController = nullptr;
    bool isActive = false;

    // Keeps the index; an item the player has never seen is noted as discovered (and saved).
    void Setup(const Equipment& equipment, int index);
    void ToggleSelection(bool isActive);
    void Select();
};
