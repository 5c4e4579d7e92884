#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/WeekCalendar.h"
#include "online/WeeklyServerRecords.h"

// The rules of the weekly hub and its leaderboards, apart from their views.
namespace weekly_hub {

inline constexpr int kSunday = 0;
inline constexpr int kSaturday = 6;
// The rows a leaderboard shows at most; the player's own entry shows beside them wherever it
// stands.
inline constexpr std::size_t kShownRows = 100;

// What a weekday card lets the player do and shows. Day d is 1 (Monday) to 5 (Friday); today is
// the server date's day of the week with Sunday 0; failedDay is the day the player lost this
// week, -1 for none.
struct CardGate {
    bool canPlayThisTavern = true;
    bool showLeaderboardButton = false;
    bool showPlayersAndCompleted = true;
    // The lost day's look: the failed mark instead of the tavern icon, no bounty or difficulty.
    bool showFailedMark = false;
    bool showBountyAndDifficulty = true;
};
CardGate GateCard(int day, int today, bool completed, bool previousDayCompleted, int failedDay);

// The last of the player's completed rows that was lost gives the failed day; -1 when none.
int FailedDay(const WeeklyTavernWendlPlayerData& ownRows);

// "true" or "false" in any letter case; anything else reads false.
bool ReadsTrue(std::string_view text);

// The first three numbers of a date text ("2024-1-15", "2024-01-15 10:00:00", "2024/1/15"):
// year, month and day; nothing when it has fewer.
std::optional<CalendarTime> ReadDate(std::string_view text);

struct DayStats {
    int players = 0;
    int wins = 0;
};
// The completed rows of all players for the week of that Monday and that day.
DayStats CountDay(const WeeklyTavernWendlPlayerData& allRows, const CalendarTime& monday, int day);
// The share of wins in whole percent, cut toward zero; 0 without players.
int CompletionShare(const DayStats& stats);

// Seconds from the time of day to 23:59:59 of the same day; 0 once it is reached.
int SecondsToMidnight(const CalendarTime& now);
// "hh:mm:ss".
std::string CountdownText(int seconds);

// The date as the language writes it short (English "1/15/2024", German "15.01.2024", ...).
std::string ShortDateText(const CalendarTime& date, std::string_view language);
// The date with the month's name, as "MMMM dd, yyyy" reads in the language.
std::string LongDateText(const CalendarTime& date, std::string_view language);
// The English name of weekday 1 (Monday) to 5 (Friday), "Monday" for anything else.
std::string_view WeekdayName(int day);

// A leaderboard ranked: entries by their score read as an integer, highest first, equal
// scores in the server's order and sharing a rank (1, 1, 2).
struct RankedEntry {
    std::size_t index = 0;  // into the reply's list
    int rank = 0;
};
struct RankedBoard {
    // At most kShownRows.
    std::vector<RankedEntry> shown;
    // The player's own entry (the first with the player's id), wherever it stands.
    std::optional<RankedEntry> own;
};
RankedBoard Rank(const std::vector<WeeklyTavernWendlHighscoreData>& entries,
                 std::string_view userID);
// A score text as an integer; text that is no integer counts as 0, and out-of-range values are
// held at the ends of the 64-bit range.
std::int64_t ScoreValue(std::string_view text);

// A name from another player as it may be drawn: markup taken apart so that it shows as the
// typed characters, control characters dropped, at most maxCharacters characters.
std::string DisplayName(std::string_view name, std::size_t maxCharacters = 24);

}  // namespace weekly_hub
