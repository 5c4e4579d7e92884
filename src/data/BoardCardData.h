#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/CardData.h"
#include "data/DamagePreventedThisTurn.h"
#include "data/StoredRecord.h"
#include "data/TurnStartEffectData.h"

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
    // The other effects of turn-start abilities on this card in that turn, kept as given for
    // the same reason. None in a snapshot of older builds.
    std::vector<TurnStartEffectData> turnStartEffects;
    // Which of the card's abilities have acted, as the board was left. The auras given again on
    // resumption would mark a card whose aura had acted in an earlier turn (and had its mark
    // cleared since): the marks are kept as they stood. None in a snapshot of older builds.
    std::optional<std::vector<std::int32_t>> activatedAbilityIDs;

    bool operator==(const BoardCardData&) const = default;
    TW_RECORD_JSON_DECLARE(BoardCardData, cardID, originalCardData, currentCardData, hexCardData, x,
                           y, turnStartShields, turnStartEffects, activatedAbilityIDs)
};
