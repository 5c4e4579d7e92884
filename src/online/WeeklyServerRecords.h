#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One entry of a weekly or daily leaderboard as the game server sends it. Every value is
// text; highscoreData is the JSON text of the entry's run summary.
struct WeeklyTavernWendlHighscoreData {
    std::string userid;
    std::string username;
    std::string score;
    std::string date;
    std::string highscoreData;
};

// A leaderboard reply.
struct WeeklyTavernWendlHighscore {
    std::vector<WeeklyTavernWendlHighscoreData> weeklyTavernWendlHighscoreData;
};

// One weekday row of one player: the week's date, the day 1 to 5, "started" or "completed",
// and whether the day was won ("true" or "false" in any letter case).
struct WeeklyTavernWendlWeekdayData {
    std::string date;
    std::string weekdayIndex;
    std::string matchStatus;
    std::string isWin;
};

// A weekday status reply: the rows of one player or of all players.
struct WeeklyTavernWendlPlayerData {
    std::vector<WeeklyTavernWendlWeekdayData> weeklyTavernWendlWeekdayData;
};

// Reading the server's replies. The server and the other players are outside the game: a
// reply that is not a JSON object holding the list fails as a whole (logged once, without its
// text); an entry of the list that is not an object is skipped; a value that is not text counts
// as empty text, except numbers and truth values, which count as their JSON text.
namespace weekly_server_records {

std::optional<WeeklyTavernWendlHighscore> ParseHighscore(std::string_view reply);
std::optional<WeeklyTavernWendlPlayerData> ParsePlayerData(std::string_view reply);

}  // namespace weekly_server_records
