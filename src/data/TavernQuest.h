#pragma once

#include <cstdint>
#include <string>

#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

// The text shown for a quest is the localisation entry of the value's name followed by ".desc".
// clang-format off
#define TW_TAVERN_QUEST_TYPE_LIST(X)        \
    X(None, 0)                              \
    X(Kill7MonstersInOneTavern, 1)          \
    X(Kill10MonstersInOneTavern, 2)         \
    X(Deal5DamageInOneTurn, 3)              \
    X(Deal7DamageInOneTurn, 4)              \
    X(Kill3MonsternsInOneTurn, 5)           \
    X(Kill5MonsternsInOneTurn, 6)           \
    X(StayAbove1HealthInOneTavern, 7)       \
    X(StayAbove3HealthInOneTavern, 8)       \
    X(SpawnBossBeforeDepth3, 9)             \
    X(SpawnBossBeforeDepth2, 10)            \
    X(SelectAllCardsInOneTurn, 11)          \
    X(Select5Cards3Times, 12)               \
    X(Lose3HealthFromEnergyInOneTurn, 13)   \
    X(Lose7HealthFromEnergyInOneTavern, 14) \
    X(Heal10HealthInOneTavern, 15)          \
    X(Select1BonfireCardInOneTavern, 16)    \
    X(Select2BonfireCardInOneTavern, 17)    \
    X(StartDepth3WithLessThan5Energy, 18)   \
    X(StartDepth3WithLessThan5Health, 19)   \
    X(CompleteATavernInLessThan20Turns, 20) \
    X(CompleteATavernInLessThan15Turns, 21)
// clang-format on

// A tavern's side goal; each tavern of a run carries a copy of one database quest.
struct TavernQuest {
    TW_ENUM_VALUED_DECLARE(TavernQuestType, TW_TAVERN_QUEST_TYPE_LIST)

    TavernQuestType tavernQuestType = TavernQuestType::None;
    std::string description;
    std::int32_t tier = 0;
    // Gold paid by the tavern result screen when the quest is completed.
    std::int32_t reward = 0;
    bool questCompleted = false;

    bool operator==(const TavernQuest&) const = default;
    TW_RECORD_JSON_DECLARE(TavernQuest, tavernQuestType, description, tier, reward, questCompleted)
};
