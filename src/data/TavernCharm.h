#pragma once

#include <cstdint>
#include <string>

#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

// clang-format off
#define TW_TAVERN_CHARM_TYPE_LIST(X) \
    X(GainEnergy, 0)                 \
    X(GainHealth, 1)                 \
    X(GainHealthAndEnergy, 2)        \
    X(ReduceEnergyCostOfCard, 3)     \
    X(ConsumeStop, 4)                \
    X(DiscardStop, 5)                \
    X(DiscardIntoDrawpile, 6)        \
    X(ReplaceMonster, 7)             \
    X(DuplicateCard, 8)              \
    X(DiscardToDrawpile, 9)          \
    X(RandomAttack, 10)              \
    X(RandomUtitlity, 11)            \
    X(RandomAlly, 12)                \
    X(RemoveRandomMonster, 13)
// clang-format on

// A charm. Only the element type of PlayerDeck::tavernCharms, which stays empty.
struct TavernCharm {
    TW_ENUM_VALUED_DECLARE(TavernCharmType, TW_TAVERN_CHARM_TYPE_LIST)

    TavernCharmType tavernCharmType = TavernCharmType::GainEnergy;
    std::string description;
    std::int32_t tier = 0;

    bool operator==(const TavernCharm&) const = default;
    TW_RECORD_JSON_DECLARE(TavernCharm, tavernCharmType, description, tier)
};
