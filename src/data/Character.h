#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/CardData.h"
#include "data/Equipment.h"
#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

// clang-format off
#define TW_CHARACTER_NAME_LIST(X) \
    X(Rogue, 0)                   \
    X(FlameMage, 1)               \
    X(FrostWarden, 2)             \
    X(Mechanica, 3)               \
    X(BloodCultist, 4)            \
    X(Necromancer, 5)
// clang-format on

// A playable character.
struct Character {
    TW_ENUM_VALUED_DECLARE(CharacterName, TW_CHARACTER_NAME_LIST)

    // The difficulty shown in character selection.
    std::int32_t characterDifficulty = 0;
    CharacterName characterName = CharacterName::Rogue;
    std::string characterDescription;
    // The class item: tier 1 of the character's item family.
    Equipment::EquipmentItem equipmentItem = Equipment::EquipmentItem::None;
    // The character's own starting cards.
    std::vector<CardData> cards;

    bool operator==(const Character&) const = default;
    TW_RECORD_JSON_DECLARE(Character, characterDifficulty, characterName, characterDescription,
                           equipmentItem, cards)
};
