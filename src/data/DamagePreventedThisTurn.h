#pragma once

#include <cstdint>

#include "data/DamageRecievedThisTurn.h"
#include "data/Equipment.h"
#include "data/StoredRecord.h"

// One entry of a card's log of damage prevented this turn.
struct DamagePreventedThisTurn {
    DamagePreventedThisTurn() = default;
    DamagePreventedThisTurn(std::int32_t preventedAmount, DamageRecievedThisTurn::DamageType type)
        : amount(preventedAmount), damageType(type) {}

    std::int32_t amount = 0;
    DamageRecievedThisTurn::DamageType damageType = DamageRecievedThisTurn::DamageType::physical;
    Equipment::EquipmentItem equipmentItem = Equipment::EquipmentItem::None;
    // The card whose effect prevents the damage, and its ability.
    std::int32_t cardID = 0;
    std::int32_t abilityIndex = 0;

    bool operator==(const DamagePreventedThisTurn&) const = default;
    TW_RECORD_JSON_DECLARE(DamagePreventedThisTurn, amount, damageType, equipmentItem, cardID,
                           abilityIndex)
};
