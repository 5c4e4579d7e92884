#pragma once

#include <cstdint>

#include "data/Equipment.h"
#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

// physical to ice share their numbers with Card::ImmunityType. A received entry of kind all counts
// for nothing in the damage sums; a prevention entry of kind all counts against every kind.
// clang-format off
#define TW_DAMAGE_TYPE_LIST(X) \
    X(physical, 0)             \
    X(fire, 1)                 \
    X(lightning, 2)            \
    X(ice, 3)                  \
    X(all, 4)                  \
    X(energyDrain, 5)
// clang-format on

// One entry of a card's log of damage received this turn; the card's values during a turn are
// its committed ones minus these entries.
struct DamageRecievedThisTurn {
    TW_ENUM_VALUED_DECLARE(DamageType, TW_DAMAGE_TYPE_LIST)

    DamageRecievedThisTurn() = default;
    DamageRecievedThisTurn(std::int32_t damageAmount, DamageType type)
        : amount(damageAmount), damageType(type) {}

    std::int32_t amount = 0;
    DamageType damageType = DamageType::physical;
    // The item the damage came from.
    Equipment::EquipmentItem equipmentItem = Equipment::EquipmentItem::None;
    // The card that dealt it, and the dealing ability.
    std::int32_t cardID = 0;
    std::int32_t abilityIndex = 0;
    // Set by the ability engine for a strike attack, which the damage sums can leave out.
    bool wasStrikeAttack = false;
    // The selection step of the preview that logged the hit of an attack (0 outside one), so
    // that its deselection takes back that selection's hits alone. Not saved: a resumed run
    // has no selection notes.
    std::int32_t selectionStep = 0;

    bool operator==(const DamageRecievedThisTurn&) const = default;
    TW_RECORD_JSON_DECLARE(DamageRecievedThisTurn, amount, damageType, equipmentItem, cardID,
                           abilityIndex, wasStrikeAttack)
};
