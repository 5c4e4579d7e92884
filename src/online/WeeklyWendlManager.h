#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "online/WeekCalendar.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

// What the week check asks of the game server: the time, in the device's local time zone, and
// whether this build is the current one. Each routine ends when its answer is in.
class WeeklyWeekSource {
public:
    virtual ~WeeklyWeekSource() = default;
    // Nothing when the time could not be had.
    virtual platform::Routine CoRequestLocalDate(std::optional<CalendarTime>& localDate) = 0;
    // False also when the question failed.
    virtual platform::Routine CoCheckCurrentVersion(bool& hasLatestVersion) = 0;
};

// The weekly mode's manager: it keeps the week every player shares and generates it afresh
// once the server's date lies in a new week. Without a week source (no game server) the check
// ends at once, as it does when the server cannot be reached, and the stored week stays.
class WeeklyWendlManager : public platform::SceneObject,
                           public platform::SingleInstance<WeeklyWendlManager> {
public:
    WeeklyWendlManager() : platform::SceneObject("WeeklyWendlManager") {}
    void Awake() override;

    // Not owned; set by whoever holds the connection to the game server.
    WeeklyWeekSource* weekSource = nullptr;
    // Opens the Monday reminder on the main screen.
    std::function<void()> openWeeklyReminder;

    // How many week checks have run (for start-up order checks).
    int weekChecks = 0;

    // Asks the server time, then the version, and generates the week when the time's Monday
    // is not the stored one. From a resume, an open weekly hub is reloaded on a new week.
    platform::Routine CoCheckWeeklyWendlGeneration(bool isCheckingFromResume);
    // Generates and stores the week of that Monday; a weekly run in progress is dropped.
    platform::Routine CoGenerateWeeklyWendl(CalendarTime monday);
    // On a Monday whose tavern is still to be played, opens the reminder once the main screen
    // shows (only for a player who has started a first game).
    platform::Routine CoCheckWeeklyReminder();

    // Reports the weekly tavern of that day as completed. There is no game server yet: the
    // report is kept, as a report queued while offline would be.
    platform::Routine CoUpdateWeeklyTavernWithIndex(std::int32_t weekdayIndex, bool isWin);
    // Uploads the day's score to the daily leaderboard; kept like the report above.
    platform::Routine CoUpdateWeeklyWendlDailyLeaderboard(std::int32_t totalScore,
                                                          std::int32_t weekdayIndex);

    struct TavernReport {
        std::int32_t weekdayIndex = 0;
        bool isWin = false;
    };
    std::vector<TavernReport> pendingTavernReports;
    // (score, weekday) pairs.
    std::vector<std::pair<std::int32_t, std::int32_t>> pendingDailyScores;
};
