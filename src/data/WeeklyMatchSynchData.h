#pragma once

#include <string>

#include "data/StoredRecord.h"

// One weekly match report waiting for upload. Every field holds the form value that is sent.
struct WeeklyMatchSynchData {
    std::string action;
    std::string username;
    std::string userid;
    std::string isWin;
    std::string matchStatus;
    std::string date;
    std::string weekdayIndex;

    bool operator==(const WeeklyMatchSynchData&) const = default;
    TW_RECORD_JSON_DECLARE(WeeklyMatchSynchData, action, username, userid, isWin, matchStatus, date,
                           weekdayIndex)
};
