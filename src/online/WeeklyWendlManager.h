#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

// The weekly mode's manager. Until the weekly mode is built, its week check asks no server
// and ends at once, as it does when the server cannot be reached.
class WeeklyWendlManager : public platform::SceneObject,
                           public platform::SingleInstance<WeeklyWendlManager> {
public:
    WeeklyWendlManager() : platform::SceneObject("WeeklyWendlManager") {}
    void Awake() override;

    // How many week checks have run (for start-up order checks).
    int weekChecks = 0;

    platform::Routine CoCheckWeeklyWendlGeneration(bool isCheckingFromResume);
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
