#pragma once

#include <memory>
#include <string>

#include "data/Character.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/StoredRecord.h"
#include "data/TavernData.h"
#include "online/GameState.h"

// The week record of the weekly mode. Its run records are shared with the current run while a
// weekly run is played.
struct WeeklyTavernWendlData {
    bool wasGenerated = false;
    // The Monday of the stored week, ISO 8601; empty before the first week.
    std::string currentMonday;
    Character character;
    std::shared_ptr<TavernData> taverns;
    std::shared_ptr<PlayerDeck> playerDeck;
    std::shared_ptr<PlayerEquipment> playerEquipment;
    std::shared_ptr<GameState> gameState;

    TW_RECORD_JSON_DECLARE(WeeklyTavernWendlData, wasGenerated, currentMonday, character, taverns,
                           playerDeck, playerEquipment, gameState)
};
