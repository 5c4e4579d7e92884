#pragma once

#include <cstdint>

#include "data/StoredRecord.h"

// One entry of a card's log of energy changes this turn.
struct EnergyChangedThisTurn {
    EnergyChangedThisTurn() = default;
    EnergyChangedThisTurn(std::int32_t changeAmount, bool increased, std::int32_t causingCardID)
        : amount(changeAmount), wasIncreased(increased), cardID(causingCardID) {}

    std::int32_t amount = 0;
    // A gain when set, a loss when clear.
    bool wasIncreased = false;
    // The card that caused the change.
    std::int32_t cardID = 0;

    bool operator==(const EnergyChangedThisTurn&) const = default;
    TW_RECORD_JSON_DECLARE(EnergyChangedThisTurn, amount, wasIncreased, cardID)
};
