#pragma once

#include <cstdint>

#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

// clang-format off
#define TW_TREASURE_EVENT_TYPE_LIST(X) \
    X(KeyFragments, 0)                 \
    X(MapFragments, 1)                 \
    X(TreasureImp, 2)                  \
    X(HiddenSymbolChest, 3)            \
    X(MechnicalLockChest, 4)           \
    X(NumberLockChest, 5)              \
    X(SoulChest, 6)                    \
    X(SacrificeChest, 7)
// clang-format on

// A tavern's treasure event, as the game database gives it.
struct TreasureEvent {
    TW_ENUM_VALUED_DECLARE(TreasureEventType, TW_TREASURE_EVENT_TYPE_LIST)

    TreasureEventType treasureEventType = TreasureEventType::KeyFragments;
    std::int32_t tier = 0;

    bool operator==(const TreasureEvent&) const = default;
    TW_RECORD_JSON_DECLARE(TreasureEvent, treasureEventType, tier)
};
