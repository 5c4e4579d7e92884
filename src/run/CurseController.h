#pragma once

#include "data/Equipment.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

// The board effects of the cursed items. Draws from the engine's global generator, which the
// game neither seeds nor saves. Keeps no state.
class CurseController : public platform::SceneObject {
public:
    CurseController() : platform::SceneObject("CurseController") {}

    // Whether the player's items hold the item.
    static bool PlayerHasItem(Equipment::EquipmentItem item);

    // Curses up to three uncursed player-side cards on the board, one draw each.
    platform::Routine CoCurse3PlayerCards();
    // Monsters without any immunity gain a random immunity: n rounds of two draws each.
    platform::Routine CoRandomMonsterImmunity();
};
