#pragma once

#include <optional>
#include <string>

#include "data/Character.h"
#include "data/Equipment.h"
#include "data/StoredRecord.h"

// The character shown in the character-selection menu. The starting item is none until the
// player chooses one (std::optional, null in JSON).
struct CharacterData {
    Character::CharacterName characterName = Character::CharacterName::Rogue;
    std::string characterDesc;
    std::optional<Equipment> characterEquipment;

    bool operator==(const CharacterData&) const = default;
    TW_RECORD_JSON_DECLARE(CharacterData, characterName, characterDesc, characterEquipment)
};
