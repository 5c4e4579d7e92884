#pragma once

#include <cstdint>
#include <optional>

#include "data/CardData.h"
#include "data/StoredRecord.h"

// One card in a deck, a pile or a pool. Its creator fills the current and original values; the
// hex values are there only while a hex has turned the card into a Frog (std::optional: none
// otherwise, written as null).
struct DeckData {
    std::int32_t cardID = 0;
    CardData currentCardData;
    CardData originalCardData;
    std::optional<CardData> hexCardData;

    bool operator==(const DeckData&) const = default;
    TW_RECORD_JSON_DECLARE(DeckData, cardID, currentCardData, originalCardData, hexCardData)
};
