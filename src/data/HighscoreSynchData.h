#pragma once

#include <string>

#include "data/StoredRecord.h"

// One leaderboard score waiting for upload. Every field holds the text that is sent.
struct HighscoreSynchData {
    // The name of the board.
    std::string leaderBoardType;
    // The score in decimal.
    std::string score;
    // The run summary as JSON text.
    std::string highscoreData;

    bool operator==(const HighscoreSynchData&) const = default;
    TW_RECORD_JSON_DECLARE(HighscoreSynchData, leaderBoardType, score, highscoreData)
};
