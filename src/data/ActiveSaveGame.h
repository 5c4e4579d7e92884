#pragma once

#include "data/RunEnumerations.h"
#include "data/StoredRecord.h"

// Whether a mode has a run in progress: with a snapshot inside a tavern (hasActiveGame) or
// waiting between taverns.
struct ActiveSaveGame {
    bool hasActiveGame = false;
    RunEnumerations::GameMode activeSaveGameMode = RunEnumerations::GameMode::tutorial;

    bool operator==(const ActiveSaveGame&) const = default;
    TW_RECORD_JSON_DECLARE(ActiveSaveGame, hasActiveGame, activeSaveGameMode)
};
