#pragma once

#include <cstdint>
#include <vector>

#include "data/Character.h"
#include "data/CharacterAchievement.h"
#include "data/CharacterUnlockData.h"
#include "data/StoredRecord.h"

// The unlock progress of the progress entry.
struct Unlocks {
    // Entry k belongs to character k of the game database.
    std::vector<CharacterUnlockData> characterUnlockData;
    // A run started with the talisman gets this + 1 as its talisman level.
    std::int32_t currentTalismanValue = 0;
    // The player has switched the talisman on in character selection.
    bool talismanIsActive = false;
    std::vector<CharacterAchievement> characterAchievements;
    // Characters with at least one won run, without repeats.
    std::vector<Character::CharacterName> listOfWinsWithCharacters;

    bool operator==(const Unlocks&) const = default;
    TW_RECORD_JSON_DECLARE(Unlocks, characterUnlockData, currentTalismanValue, talismanIsActive,
                           characterAchievements, listOfWinsWithCharacters)
};
