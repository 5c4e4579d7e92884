#pragma once

#include <optional>
#include <string>

#include "data/StoredRecord.h"

// The envelope of the progress entry: every field is the JSON text of another record, or none
// (null) when that record has not been written. A text that is none or empty leaves the fresh
// record in place when the entry is read.
struct PersistentData {
    // The current game mode as a JSON string: its name within quotation marks.
    std::optional<std::string> currentGameModeData;
    std::optional<std::string> currentPlayerDeckData;
    std::optional<std::string> currentPlayerEquipmentData;
    std::optional<std::string> currentTavernsDataData;
    std::optional<std::string> currentGameStateData;
    std::optional<std::string> highscoresData;
    std::optional<std::string> unlocksData;
    std::optional<std::string> generalSaveDataData;
    std::optional<std::string> weeklyWendlDataData;
    std::optional<std::string> normalGameDataData;
    std::optional<std::string> endlessGameDataData;
    // The normal record as it stood at the first save of the current tavern.
    std::optional<std::string> currentFirstGameStateData;

    bool operator==(const PersistentData&) const = default;
    TW_RECORD_JSON_DECLARE(PersistentData, currentGameModeData, currentPlayerDeckData,
                           currentPlayerEquipmentData, currentTavernsDataData, currentGameStateData,
                           highscoresData, unlocksData, generalSaveDataData, weeklyWendlDataData,
                           normalGameDataData, endlessGameDataData, currentFirstGameStateData)
};
