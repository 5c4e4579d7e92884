#pragma once

#include <memory>
#include <optional>
#include <string>

#include "online/WeeklyServerRecords.h"
#include "platform/Routine.h"

// What the weekly hub and its leaderboards ask of the game server. Each routine ends once its
// answer is in; an answer left empty means the request failed (offline, a transport error, a
// reply that cannot be read). The game server's client plugs in with Install; until one does,
// every question fails as when offline.
class WeeklyServerQueries {
public:
    virtual ~WeeklyServerQueries() = default;

    static WeeklyServerQueries& Get();
    static void Install(std::unique_ptr<WeeklyServerQueries> queries);

    // All players' weekday rows of the week of that date ("2024-1-15").
    virtual platform::Routine CoCheckWeeklyTavernData(
        std::string date, std::optional<WeeklyTavernWendlPlayerData>& rows) = 0;
    // This player's weekday rows of the week.
    virtual platform::Routine CoCheckWeeklyTavernPlayerData(
        std::string userid, std::string date, std::optional<WeeklyTavernWendlPlayerData>& rows) = 0;
    virtual platform::Routine CoGetWeeklyWendlLeaderboard(
        std::string date, std::optional<WeeklyTavernWendlHighscore>& board) = 0;
    virtual platform::Routine CoGetWeeklyWendlDailyLeaderboard(
        std::string date, int weekIndex, std::optional<WeeklyTavernWendlHighscore>& board) = 0;
    // Reports that the player starts that weekday's tavern; accepted is true once the server
    // took the report (only then may the run begin). A refusal has shown its message.
    virtual platform::Routine CoReportWeeklyTavernStart(int weekdayIndex, bool& accepted) = 0;
};

// Asks nothing; every answer is a failure.
class NoWeeklyServerQueries : public WeeklyServerQueries {
public:
    platform::Routine CoCheckWeeklyTavernData(
        std::string date, std::optional<WeeklyTavernWendlPlayerData>& rows) override;
    platform::Routine CoCheckWeeklyTavernPlayerData(
        std::string userid, std::string date,
        std::optional<WeeklyTavernWendlPlayerData>& rows) override;
    platform::Routine CoGetWeeklyWendlLeaderboard(
        std::string date, std::optional<WeeklyTavernWendlHighscore>& board) override;
    platform::Routine CoGetWeeklyWendlDailyLeaderboard(
        std::string date, int weekIndex, std::optional<WeeklyTavernWendlHighscore>& board) override;
    platform::Routine CoReportWeeklyTavernStart(int weekdayIndex, bool& accepted) override;
};
