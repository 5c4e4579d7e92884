#pragma once

#include <cstdint>
#include <vector>

#include "data/StoredRecord.h"
#include "data/Tavern.h"
#include "data/TavernMapData.h"

// The tavern set of one run with its world-map links and the seeds of the six random streams.
// The seeds are drawn by the tavern set generator and each raised by 1 when a tavern ends.
struct TavernData {
    // In world-map node order.
    std::vector<Tavern> taverns;
    // Raised by one when a tavern ends.
    std::int32_t currentTavernLevel = 0;
    Tavern::TavernName currentTavernName = Tavern::TavernName::TheDrinkingOx;
    std::vector<Tavern::TavernName> tavernCompletionOrder;
    std::int32_t tavernBonfireRewardSeed = 0;
    std::int32_t tavernMerchantSeed = 0;
    std::int32_t tavernTavernRewardSeed = 0;
    std::int32_t tavernBountyRewardSeed = 0;
    std::int32_t tavernTreasureSeed = 0;
    std::int32_t monsterGenerationSeed = 0;
    bool tavernRewardCompleted = false;
    bool tavernBountyRewardCompleted = false;
    // One entry per tavern that has links.
    std::vector<TavernMapData> tavernMapData;
    std::int32_t lastPlayedTavernMapIndex = 0;
    bool canDiscoverNewTavern = false;
    // Taverns discovered since the last tavern ended.
    std::int32_t tavernDiscoverCounter = 0;
    // The run was restarted from the start of a tavern.
    bool adventureWasRestarted = false;

    bool operator==(const TavernData&) const = default;
    TW_RECORD_JSON_DECLARE(TavernData, taverns, currentTavernLevel, currentTavernName,
                           tavernCompletionOrder, tavernBonfireRewardSeed, tavernMerchantSeed,
                           tavernTavernRewardSeed, tavernBountyRewardSeed, tavernTreasureSeed,
                           monsterGenerationSeed, tavernRewardCompleted,
                           tavernBountyRewardCompleted, tavernMapData, lastPlayedTavernMapIndex,
                           canDiscoverNewTavern, tavernDiscoverCounter, adventureWasRestarted)
};
