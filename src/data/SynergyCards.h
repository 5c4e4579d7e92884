#pragma once

#include <vector>

#include "board/CardEnumerations.h"
#include "data/StoredRecord.h"

// The cards that go well with one card, read by the card draft.
struct SynergyCards {
    CardEnumerations::CardName cardName = CardEnumerations::CardName::Player;
    std::vector<CardEnumerations::CardName> synergyCards;

    bool operator==(const SynergyCards&) const = default;
    TW_RECORD_JSON_DECLARE(SynergyCards, cardName, synergyCards)
};
