#pragma once

#include "online/WeeklyServerQueries.h"

// The weekly hub's questions answered by the weekly manager's requests to the game server
// (over the transport the game installed). Without a running manager every answer fails as
// when offline.
class WeeklyManagerQueries : public WeeklyServerQueries {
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

    // Makes the hub ask the weekly manager, and its Play ask for a name with the username
    // popup when the player has none yet.
    static void Install();
};
