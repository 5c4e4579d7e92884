/*
 * Answers the hub's questions by passing them to the running WeeklyWendlManager and copying what
 * it then holds into the caller's optional. The data requests empty that answer first, wait for
 * the manager's own routine and look the manager up again before reading its fields. Answers are
 * references used across the wait, so the caller must keep them alive until the routine ends.
 * Install puts an object of this class behind WeeklyServerQueries::Get and gives the menu cards
 * their username popup.
 */
#include "online/WeeklyManagerQueries.h"

#include <memory>
#include <utility>

#include "online/UsernameMenuController.h"
#include "online/WeeklyWendlManager.h"
#include "online/WeeklyWendlMenuItemController.h"
#include "platform/Log.h"

// The manager asks for the week it holds: the hub's date and id are that week's and this
// player's, so they are not passed on.
platform::Routine WeeklyManagerQueries::CoCheckWeeklyTavernData(
    std::string, std::optional<WeeklyTavernWendlPlayerData>& rows) {
    rows.reset();
    WeeklyWendlManager* manager = WeeklyWendlManager::Instance();
    if (!manager) {
        platform::Log::Error("no weekly manager");
        co_return;
    }
    co_await manager->CoCheckWeeklyTavernData();
    // The manager may be destroyed during the wait, so the old pointer is not used again. Without
    // the success flag the answer stays empty, which callers read as a failure.
    if ((manager = WeeklyWendlManager::Instance()) && manager->isSucceededRequestWeekly) {
        rows = manager->weeklyTavernWendlData;
    }
}

platform::Routine WeeklyManagerQueries::CoCheckWeeklyTavernPlayerData(
    std::string, std::string, std::optional<WeeklyTavernWendlPlayerData>& rows) {
    rows.reset();
    WeeklyWendlManager* manager = WeeklyWendlManager::Instance();
    if (!manager) {
        platform::Log::Error("no weekly manager");
        co_return;
    }
    co_await manager->CoCheckWeeklyTavernPlayerData();
    if ((manager = WeeklyWendlManager::Instance()) && manager->isSucceededRequestWeekDayData) {
        rows = manager->weeklyTavernWendlPlayerData;
    }
}

platform::Routine WeeklyManagerQueries::CoGetWeeklyWendlLeaderboard(
    std::string date, std::optional<WeeklyTavernWendlHighscore>& board) {
    board.reset();
    WeeklyWendlManager* manager = WeeklyWendlManager::Instance();
    if (!manager) {
        platform::Log::Error("no weekly manager");
        co_return;
    }
    co_await manager->CoGetWeeklyWendlLeaderboard(std::move(date));
    if ((manager = WeeklyWendlManager::Instance())) {
        // The weekly and the daily request both read this one field, so the copy is taken directly
        // after the wait.
        board = manager->weeklyTavernWendlHighscore;
    }
}

platform::Routine WeeklyManagerQueries::CoGetWeeklyWendlDailyLeaderboard(
    std::string date, int weekIndex, std::optional<WeeklyTavernWendlHighscore>& board) {
    board.reset();
    WeeklyWendlManager* manager = WeeklyWendlManager::Instance();
    if (!manager) {
        platform::Log::Error("no weekly manager");
        co_return;
    }
    co_await manager->CoGetWeeklyWendlDailyLeaderboard(std::move(date), weekIndex);
    if ((manager = WeeklyWendlManager::Instance())) {
        board = manager->weeklyTavernWendlHighscore;
    }
}

platform::Routine WeeklyManagerQueries::CoReportWeeklyTavernStart(int weekdayIndex,
                                                                  bool& accepted) {
    accepted = false;
    WeeklyWendlManager* manager = WeeklyWendlManager::Instance();
    if (!manager) {
        platform::Log::Error("no weekly manager");
        co_return;
    }
    // The manager writes accepted itself; the false set above is the answer when there is no
    // manager.
    co_await manager->CoReportWeeklyTavernStart(weekdayIndex, accepted);
}

void WeeklyManagerQueries::Install() {
    WeeklyServerQueries::Install(std::make_unique<WeeklyManagerQueries>());
    // The routine started here writes done after this call has returned, so the caller's flag must
    // live until the popup is over.
    WeeklyWendlMenuItemController::openUsernamePopup = [](platform::SceneObject& host, bool& done) {
        auto* popup = host.CreateChild<UsernameMenuController>();
        popup->isDone = false;
        popup->Display(UsernameMenuController::UserNameMenuType::setup);
        platform::ObjectRef<UsernameMenuController> watched(popup);
        // The lambda captures nothing on purpose: parameters are kept in the coroutine's frame,
        // while captures would die with the temporary lambda object.
        host.StartRoutine(
            [](platform::ObjectRef<UsernameMenuController> menu,
               bool& finished) -> platform::Routine {
                // A popup destroyed from elsewhere also ends the wait, so the caller still gets
                // its done.
                co_await platform::WaitUntil{[&] { return !menu || menu->isDone; }};
                finished = true;
                if (menu) {
                    platform::Destroy(menu.Get());
                }
            }(watched, done),
            "username popup");
    };
}
