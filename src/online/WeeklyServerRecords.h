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

// Reading the server's replies. The server and the other players are outside the game: a
// reply that is not a JSON object holding the list fails as a whole (logged once, without its
// text); an entry of the list that is not an object is skipped; a value that is not text counts
// as empty text, except numbers and truth values, which count as their JSON text.
namespace weekly_server_records {

std::optional<WeeklyTavernWendlHighscore> ParseHighscore(std::string_view reply);
std::optional<WeeklyTavernWendlPlayerData> ParsePlayerData(std::string_view reply);

}  // namespace weekly_server_records

// The name the online managers read the replies by.
namespace weekly_replies = weekly_server_records;
