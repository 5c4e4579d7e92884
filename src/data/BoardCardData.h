#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/CardData.h"
#include "data/DamagePreventedThisTurn.h"
#include "data/StoredRecord.h"

// One board card in the run snapshot, with its grid cell. The hex values are none (null) unless
// the card is hexed, as in DeckData.
struct BoardCardData {
    std::int32_t cardID = 0;
    CardData originalCardData;
    CardData currentCardData;
    std::optional<CardData> hexCardData;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The shields that cards' turn-start abilities gave this card in the turn the board waits
    // in. They last for that turn only, and giving them again on resumption would find another
    // board (a boss and its guards that came after the turn start): they are kept as given.
    std::vector<DamagePreventedThisTurn> turnStartShields;

    bool operator==(const BoardCardData&) const = default;
    TW_RECORD_JSON_DECLARE(BoardCardData, cardID, originalCardData, currentCardData, hexCardData, x,
                           y, turnStartShields)
};
