#pragma once

#include <memory>

#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/RunEnumerations.h"
#include "data/StoredRecord.h"
#include "data/TavernData.h"
#include "online/GameState.h"

// The stored normal or cursed run. Its run records are shared with the current run while that
// run is played, so they are held by shared pointer; none until a run is stored.
struct NormalGameData {
    RunEnumerations::GameMode gameMode = RunEnumerations::GameMode::tutorial;
    std::shared_ptr<PlayerDeck> playerDeck;
    std::shared_ptr<PlayerEquipment> playerEquipment;
    std::shared_ptr<TavernData> taverns;
    std::shared_ptr<GameState> gameState;

    TW_RECORD_JSON_DECLARE(NormalGameData, gameMode, playerDeck, playerEquipment, taverns,
                           gameState)
};
