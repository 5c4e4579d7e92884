#pragma once

#include <vector>

#include "data/Equipment.h"
#include "data/StoredRecord.h"

// The items the player carries in a run. The player wears an item while at least one entry has
// it; that is tested afresh each time.
struct PlayerEquipment {
    std::vector<Equipment> equipment;

    bool operator==(const PlayerEquipment&) const = default;
    TW_RECORD_JSON_DECLARE(PlayerEquipment, equipment)
};
