#pragma once

#include <cstdint>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/CardData.h"
#include "data/StoredRecord.h"

// Spawn pool of a dungeon level. Nothing creates one, so a deck's pool list stays empty.
struct DungeonDeckSpawnPool {
    std::int32_t dungeonID = 0;
    std::int32_t dungeonLevel = 0;
    std::vector<CardEnumerations::CardName> cardNames;

    bool operator==(const DungeonDeckSpawnPool&) const = default;
    TW_RECORD_JSON_DECLARE(DungeonDeckSpawnPool, dungeonID, dungeonLevel, cardNames)
};

// The fixed cards of one tavern level, copied into the draw list when a tavern's deck is built.
struct DungeonDeck {
    std::int32_t dungeonDeckID = 0;
    std::vector<CardData> cards;
    std::vector<DungeonDeckSpawnPool> dungeonDeckSpawnPool;

    bool operator==(const DungeonDeck&) const = default;
    TW_RECORD_JSON_DECLARE(DungeonDeck, dungeonDeckID, cards, dungeonDeckSpawnPool)
};
