#pragma once

#include <cstdint>

#include "data/DamageRecievedThisTurn.h"

// How much damage of one kind a card took; a card ranks these to show its main kind of damage.
struct DamageTypeInfo {
    DamageTypeInfo() = default;
    DamageTypeInfo(DamageRecievedThisTurn::DamageType t, std::int32_t a) : type(t), amount(a) {}

    DamageRecievedThisTurn::DamageType type = DamageRecievedThisTurn::DamageType::physical;
    std::int32_t amount = 0;
};
