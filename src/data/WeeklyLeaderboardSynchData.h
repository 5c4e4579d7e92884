#pragma once

#include <string>

#include "data/StoredRecord.h"

// One weekly-board upload waiting to be sent. Every field holds the form value that is sent.
struct WeeklyLeaderboardSynchData {
    std::string action;
    std::string username;
    std::string userid;
    std::string score;
    std::string date;
    std::string highscoreData;

    bool operator==(const WeeklyLeaderboardSynchData&) const = default;
    TW_RECORD_JSON_DECLARE(WeeklyLeaderboardSynchData, action, username, userid, score, date,
                           highscoreData)
};
