#pragma once

#include <string>

#include "data/StoredRecord.h"

// One weekly daily-board upload waiting to be sent. Every field holds the form value that is
// sent.
struct WeeklyDailyLeaderboardSynchData {
    std::string action;
    std::string username;
    std::string userid;
    std::string score;
    std::string weekdayIndex;
    std::string date;
    std::string highscoreData;

    bool operator==(const WeeklyDailyLeaderboardSynchData&) const = default;
    TW_RECORD_JSON_DECLARE(WeeklyDailyLeaderboardSynchData, action, username, userid, score,
                           weekdayIndex, date, highscoreData)
};
