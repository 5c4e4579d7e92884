#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "data/CardAbility.h"
#include "data/Equipment.h"
#include "data/StoredRecord.h"

// One registered item effect: the item acted on the card with this cardID in this turn, and
// what its undo needs. Saved with the run.
struct ActiveEquipmentEffect {
    ActiveEquipmentEffect() = default;
    // Registrations without a second card pass -1 as tCardID. The selection step being
    // previewed is noted.
    ActiveEquipmentEffect(std::int32_t cID, Equipment::EquipmentItem eI,
                          std::optional<std::vector<CardAbility>> aA, std::int32_t tCardID);

    std::int32_t cardID = 0;
    Equipment::EquipmentItem itemType = Equipment::EquipmentItem::None;
    std::optional<std::vector<CardAbility>> affectedAbilities;
    // The second card the effect worked on, -1 when there is none.
    std::int32_t targetCardID = -1;
    std::int32_t damageDealt = 0;
    std::int32_t extraPoison = 0;
    std::int32_t energyRestored = 0;
    // The card whose move set the effect off, for the diagnostic log. Saved as a member of the
    // record; the run snapshot's copies carry 0.
    std::int32_t cardIDOfCardThatTriggeredThisEffect = 0;
    // The selection step of the preview that registered it (0 outside a selection preview):
    // deselecting a card takes back the effects its own selection set off. Not saved.
    std::int32_t selectionStep = 0;
    // What a curse the entry stands for moved its target's energy by: a monster or obstacle
    // that cost less than 1 is set to -1, so lifting the curse by one does not give back a
    // cost below 0. Not saved; none for an entry that noted nothing.
    std::optional<std::int32_t> curseEnergyMove;

    bool operator==(const ActiveEquipmentEffect&) const = default;
    TW_RECORD_JSON_DECLARE(ActiveEquipmentEffect, cardID, itemType, affectedAbilities, targetCardID,
                           damageDealt, extraPoison, energyRestored,
                           cardIDOfCardThatTriggeredThisEffect)
};
