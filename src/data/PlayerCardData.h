#pragma once

#include <cstdint>

#include "data/StoredRecord.h"

// The player card's values in a run snapshot.
struct PlayerCardData {
    std::int32_t currentPlayerHealth = 0;
    std::int32_t currentPlayerEnergy = 0;

    bool operator==(const PlayerCardData&) const = default;
    TW_RECORD_JSON_DECLARE(PlayerCardData, currentPlayerHealth, currentPlayerEnergy)
};
