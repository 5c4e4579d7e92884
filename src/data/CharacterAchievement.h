#pragma once

#include <string>

#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

// clang-format off
#define TW_CHARACTER_ACHIEVEMENT_TYPE_LIST(X)       \
    X(WinAGame)                                     \
    X(WinAGameAndLootAllTreasures)                  \
    X(WinAGameAndFinishAllQuests)                   \
    X(WinAGameAndDefeatAllBosses)                   \
    X(WinAGameAndFinishAllQuestsAndDefeatAllBosses) \
    X(WinAGameAndEquip5Items)                       \
    X(WinAGameAndScore25Gold)                       \
    X(Win3Games)                                    \
    X(WinAWeeklyGame)
// clang-format on

// An achievement; completed ones are kept in the unlock record.
struct CharacterAchievement {
    TW_ENUM_DECLARE(CharacterAchievementType, TW_CHARACTER_ACHIEVEMENT_TYPE_LIST)

    bool isCompleted = false;
    CharacterAchievementType characterAchievementType = CharacterAchievementType::WinAGame;
    std::string achievementDescription;

    bool operator==(const CharacterAchievement&) const = default;
    TW_RECORD_JSON_DECLARE(CharacterAchievement, isCompleted, characterAchievementType,
                           achievementDescription)
};
