#pragma once

#include <vector>

#include "data/EquipmentUnlockData.h"
#include "data/StoredRecord.h"

// The unlock record of one character: the unlock state of its class item family.
struct CharacterUnlockData {
    // Set once the record has been filled for its character.
    bool isSetup = false;
    std::vector<EquipmentUnlockData> equipmentUnlockData;

    bool operator==(const CharacterUnlockData&) const = default;
    TW_RECORD_JSON_DECLARE(CharacterUnlockData, isSetup, equipmentUnlockData)
};
