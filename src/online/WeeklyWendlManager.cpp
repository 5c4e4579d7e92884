#include "online/WeeklyWendlManager.h"

#include "platform/SceneManager.h"

void WeeklyWendlManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

platform::Routine WeeklyWendlManager::CoCheckWeeklyWendlGeneration(bool) {
    ++weekChecks;
    co_return;
}

platform::Routine WeeklyWendlManager::CoUpdateWeeklyTavernWithIndex(std::int32_t weekdayIndex,
                                                                    bool isWin) {
    pendingTavernReports.push_back(TavernReport{weekdayIndex, isWin});
    co_return;
}

platform::Routine WeeklyWendlManager::CoUpdateWeeklyWendlDailyLeaderboard(
    std::int32_t totalScore, std::int32_t weekdayIndex) {
    pendingDailyScores.emplace_back(totalScore, weekdayIndex);
    co_return;
}
