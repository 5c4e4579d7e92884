#pragma once

#include "data/StoredRecord.h"
#include "data/StoredText.h"

// The envelope of the progress entry: every field is the JSON text of another record, or none
// (null) when that record has not been written. A text that is none or empty leaves the fresh
// record in place when the entry is read.
struct PersistentData {
    // The current game mode as a JSON string: its name within quotation marks.
    StoredText currentGameModeData;
    StoredText currentPlayerDeckData;
    StoredText currentPlayerEquipmentData;
    StoredText currentTavernsDataData;
    StoredText currentGameStateData;
    StoredText highscoresData;
    StoredText unlocksData;
    StoredText generalSaveDataData;
    StoredText weeklyWendlDataData;
    StoredText normalGameDataData;
    StoredText endlessGameDataData;
    // The normal record as it stood at the first save of the current tavern.
    StoredText currentFirstGameStateData;

    bool operator==(const PersistentData&) const = default;
    TW_RECORD_JSON_DECLARE(PersistentData, currentGameModeData, currentPlayerDeckData,
                           currentPlayerEquipmentData, currentTavernsDataData, currentGameStateData,
                           highscoresData, unlocksData, generalSaveDataData, weeklyWendlDataData,
                           normalGameDataData, endlessGameDataData, currentFirstGameStateData)
};
