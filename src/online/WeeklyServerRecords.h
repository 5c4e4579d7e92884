#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/RecordJson.h"

// The weekly game server's replies. Every value is text, as the server sends it.

// One leaderboard entry; highscoreData is the JSON text of the entry's run summary.
struct WeeklyTavernWendlHighscoreData {
    std::string userid;
    std::string username;
    std::string score;
    std::string date;
    std::string highscoreData;

    bool operator==(const WeeklyTavernWendlHighscoreData&) const = default;
    TW_RECORD_JSON(WeeklyTavernWendlHighscoreData, userid, username, score, date, highscoreData)
};

// A weekly or a daily leaderboard.
struct WeeklyTavernWendlHighscore {
    std::vector<WeeklyTavernWendlHighscoreData> weeklyTavernWendlHighscoreData;

    bool operator==(const WeeklyTavernWendlHighscore&) const = default;
    TW_RECORD_JSON(WeeklyTavernWendlHighscore, weeklyTavernWendlHighscoreData)
};

// One weekday row of one player: "started" or "completed", and whether it was won.
struct WeeklyTavernWendlWeekdayData {
    std::string date;
    std::string weekdayIndex;
    std::string matchStatus;
    std::string isWin;

    // The truth value's text in any letter case.
    bool IsWin() const;

    bool operator==(const WeeklyTavernWendlWeekdayData&) const = default;
    TW_RECORD_JSON(WeeklyTavernWendlWeekdayData, date, weekdayIndex, matchStatus, isWin)
};

// Weekday rows: one player's, or every player's of the week.
struct WeeklyTavernWendlPlayerData {
    std::vector<WeeklyTavernWendlWeekdayData> weeklyTavernWendlWeekdayData;

    bool operator==(const WeeklyTavernWendlPlayerData&) const = default;
    TW_RECORD_JSON(WeeklyTavernWendlPlayerData, weeklyTavernWendlWeekdayData)
};

namespace weekly_replies {

// The reply read as its record; nothing (logged, without the reply itself) when it is not one.
std::optional<WeeklyTavernWendlHighscore> ParseHighscore(std::string_view body);
std::optional<WeeklyTavernWendlPlayerData> ParsePlayerData(std::string_view body);

}  // namespace weekly_replies
