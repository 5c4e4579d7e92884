/*
 * Holds the one object that answers the weekly mode's server questions, and the fallback that
 * fails them. Get hands out the installed object, or the fallback while there is none, so callers
 * need no null check.
 */
#include "online/WeeklyServerQueries.h"

#include "platform/Log.h"

namespace {

// Being a function's static, the slot is built on first use, so Install works even during static
// initialisation.
std::unique_ptr<WeeklyServerQueries>& Installed() {
    static std::unique_ptr<WeeklyServerQueries> queries;
    return queries;
}

}  // namespace

WeeklyServerQueries& WeeklyServerQueries::Get() {
    static NoWeeklyServerQueries none;
    return Installed() ? *Installed() : none;
}

// The former object is destroyed here, so a reference to it from Get must not be kept. Installing
// null brings the fallback back.
void WeeklyServerQueries::Install(std::unique_ptr<WeeklyServerQueries> queries) {
    Installed() = std::move(queries);
}

platform::Routine NoWeeklyServerQueries::CoCheckWeeklyTavernData(
    std::string, std::optional<WeeklyTavernWendlPlayerData>& rows) {
    platform::Log::Error("no internet");
    rows.reset();
    // The co_return makes this body a coroutine; it ends without waiting for anything.
    co_return;
}

platform::Routine NoWeeklyServerQueries::CoCheckWeeklyTavernPlayerData(
    std::string, std::string, std::optional<WeeklyTavernWendlPlayerData>& rows) {
    platform::Log::Error("no internet");
    rows.reset();
    co_return;
}

platform::Routine NoWeeklyServerQueries::CoGetWeeklyWendlLeaderboard(
    std::string, std::optional<WeeklyTavernWendlHighscore>& board) {
    platform::Log::Error("no internet");
    board.reset();
    co_return;
}

platform::Routine NoWeeklyServerQueries::CoGetWeeklyWendlDailyLeaderboard(
    std::string, int, std::optional<WeeklyTavernWendlHighscore>& board) {
    platform::Log::Error("no internet");
    board.reset();
    co_return;
}

platform::Routine NoWeeklyServerQueries::CoReportWeeklyTavernStart(int, bool& accepted) {
    platform::Log::Error("no internet");
    accepted = false;
    co_return;
}
