/*
 * Keeps the stored week in step with the server's date. Start-up waits for the game database,
 * starts the queue replay, awaits the week check and then starts the Monday reminder; a return
 * from pause repeats the replay and the week check. Both the check and the reminder ask weekSource
 * for the date, which UseTransport builds over the current transport. The week itself lives in
 * PersistentDataManager, so the routines look that store up again after they have waited instead
 * of holding on to an old pointer.
 */
#include "online/WeeklyWendlManager.h"

#include <algorithm>
#include <memory>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/GridItemGenerator.h"
#include "online/HttpOnlineTransport.h"
#include "online/InternetUtility.h"
#include "online/ServerWeekSource.h"
#include "online/WeeklyGeneration.h"
#include "online/WeeklyWendlReminderMenu.h"
#include "platform/ApplicationPause.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "progression/TavernGenerator.h"
#include "run/GameBoardState.h"
#include "shell/LoadManager.h"

namespace {

// The week's taverns. The tavern set drawn for a player who has finished a first game is
// the one every weekly player gets: the week must not hang on anyone's own progress.
TavernData WeekTaverns(const GameDataManager& database, SubtractiveRandom& generator) {
    const TavernTables tables{database.treasureEventDatabase, database.tavernQuestDatabase,
                              database.tavernTraitDatabase};
    return TavernGenerator::GenerateTavern(generator, tables, true);
}

}  // namespace

WeeklyWendlManager::WeeklyWendlManager() : platform::SceneObject("WeeklyWendlManager") {}

WeeklyWendlManager::~WeeklyWendlManager() {
    // The subscribed callback captures this, so it has to go before the object does. Zero means
    // nothing was subscribed, as for a second instance that Awake turned away.
    if (pauseSubscription != 0) {
        platform::ApplicationPause::Unsubscribe(pauseSubscription);
    }
}

void WeeklyWendlManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
    // The subscription does not depend on the object's state in the scene, hence the test in the
    // callback: an inactive manager ignores pause and resume.
    pauseSubscription = platform::ApplicationPause::Subscribe([this](bool paused) {
        if (activeInHierarchy()) {
            OnApplicationPause(paused);
        }
    });
    internetUtility = CreateChild<InternetUtility>();
    firstCheckDone = false;
}

void WeeklyWendlManager::Start() {
    if (Instance() != this) {
        return;
    }
    if (!transport) {
        UseTransport(online_transport::Shared());
    }
    StartRoutine(CoStartUp(), "CoStartUp");
}

void WeeklyWendlManager::UseTransport(OnlineTransport* network) {
    transport = network;
    if (internetUtility) {
        internetUtility->transport = network;
        internetUtility->serverBaseUrl = online_settings::ServerBaseUrl();
        internetUtility->probeUrl = online_settings::ProbeUrl();
    }
    // Before the first call both pointers are null and so equal, and the server source is built;
    // later calls replace it in the same way. A source set from elsewhere differs from
    // serverWeekSource and is left alone. weekSource is cleared before the reset so that it never
    // points at a deleted object.
    if (weekSource == serverWeekSource.get()) {
        weekSource = nullptr;
        serverWeekSource.reset();
        if (network && internetUtility) {
            serverWeekSource = std::make_unique<ServerWeekSource>(*internetUtility, *network);
            weekSource = serverWeekSource.get();
        }
    }
}

platform::Routine WeeklyWendlManager::CoStartUp() {
    co_await platform::WaitUntil{[] {
        const GameDataManager* database = GameDataManager::Instance();
        return database && database->dataIsLoaded;
    }};
    if (!syncActive) {
        StartRoutine(CoSynchWeeklyData(), "CoSynchWeeklyData");
    }
    // Awaited, unlike the replay, because the reminder reads the stored week and must see the one
    // this check may have generated.
    co_await CoCheckWeeklyWendlGeneration(false);
    StartRoutine(CoCheckWeeklyReminder(), "CoCheckWeeklyReminder");
    firstCheckDone = true;
}

void WeeklyWendlManager::OnApplicationPause(bool paused) {
    // Until the start-up check is over a resume does nothing, which keeps two checks from
    // generating the same week side by side.
    if (paused || !firstCheckDone) {
        return;
    }
    if (!syncActive) {
        StartRoutine(CoSynchWeeklyData(), "CoSynchWeeklyData");
    }
    StartRoutine(CoCheckWeeklyWendlGeneration(true), "CoCheckWeeklyWendlGeneration");
}

platform::Routine WeeklyWendlManager::CoCheckWeeklyWendlGeneration(bool isCheckingFromResume) {
    ++weekChecks;
    if (!weekSource) {
        co_return;
    }
    std::optional<CalendarTime> localDate;
    co_await weekSource->CoRequestLocalDate(localDate);
    if (!localDate) {
        co_await platform::NextFrame{};
        co_return;
    }
    bool latest = false;
    co_await weekSource->CoCheckCurrentVersion(latest);
    if (!latest) {
        co_await platform::NextFrame{};
        co_return;
    }
    const CalendarTime monday = week_calendar::WeeksMonday(*localDate);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    const std::optional<CalendarTime> stored =
        week_calendar::FromStoredText(progress->weeklyTavernWendlData.currentMonday);
    // Only the date counts, not the time of day. With a server date of Wednesday 17 January 2024
    // the Monday is the 15th, and a stored 15th ends the check here. Any other Monday, earlier or
    // later, or a stored text that gives no date, leads to a new week.
    if (stored && stored->SameDate(monday)) {
        co_await platform::NextFrame{};
        co_return;
    }
    co_await CoGenerateWeeklyWendl(monday);
    if (isCheckingFromResume) {
        if (LoadManager* load = LoadManager::Instance();
            load && load->GetCurrentScene() == "WeeklyWendlScene") {
            load->LoadScene("WeeklyWendlScene", 350);
        }
    }
    co_await platform::NextFrame{};
}

platform::Routine WeeklyWendlManager::CoGenerateWeeklyWendl(CalendarTime monday) {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    const GameDataManager* database = GameDataManager::Instance();
    if (!progress || !database) {
        platform::Log::Error("weekly week: no game database or progress store to generate into");
        co_return;
    }
    const weekly_generation::WeekInputs inputs{
        database->characterDatabase, database->playerDecks, database->equipmentDatabase,
        GridItemGenerator::itemShapes(),
        [database](SubtractiveRandom& generator) { return WeekTaverns(*database, generator); }};
    // Built into a local first; the saved runs and the stored week are touched only once
    // generation has succeeded.
    std::optional<WeeklyTavernWendlData> week = weekly_generation::GenerateWeek(monday, inputs);
    if (!week) {
        // The stored week stays: a broken database must not cost the player the week they have.
        co_await platform::NextFrame{};
        co_return;
    }
    std::erase_if(progress->generalSaveData.activeSaveGames, [](const ActiveSaveGame& entry) {
        return entry.activeSaveGameMode == GameBoardState::GameMode::weekly;
    });
    progress->weeklyTavernWendlData = std::move(*week);
    progress->Save(false, false);
    platform::Log::Message("weekly week of {} generated", week_calendar::WeekDateText(monday));
    co_await platform::NextFrame{};
}

namespace {

// The main screen is the scene, and no change of scene has been asked for (the cover may still
// be fading out after its own load).
bool MainScreenIsUp() {
    const LoadManager* load = LoadManager::Instance();
    return load && load->GetCurrentScene() == "MainScene" && load->canLoad &&
           !platform::SceneManager::Get().isLoading();
}

}  // namespace

platform::Routine WeeklyWendlManager::CoCheckWeeklyReminder() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (skipsReminder || !progress || !progress->generalSaveData.hasStartedFirstGame ||
        !weekSource) {
        co_return;
    }
    // The reminder belongs to the main screen: once the player has left it (for a run, the
    // character selection or the weekly hub) while the date was still being asked, it would
    // come up over a screen that does not expect it, so it stays shut.
    bool sawMainScreen = MainScreenIsUp();
    bool leftMainScreen = false;
    // The order of the two updates matters: leaving is judged against what earlier calls saw. Up,
    // up, down sets leftMainScreen on the third call; down, down, up only sets sawMainScreen,
    // since the screen has just arrived. Both flags stay set once they are true.
    const auto watchMainScreen = [&sawMainScreen, &leftMainScreen] {
        const bool up = MainScreenIsUp();
        leftMainScreen = leftMainScreen || (sawMainScreen && !up);
        sawMainScreen = sawMainScreen || up;
    };
    std::optional<CalendarTime> localDate;
    // Started as a routine of its own rather than awaited, so that the wait below can watch the
    // main screen while the answer is pending. Otherwise a player who left and came back in the
    // meantime would go unnoticed.
    const platform::RoutineHandle request =
        StartRoutine(weekSource->CoRequestLocalDate(localDate), "CoRequestLocalDate");
    co_await platform::WaitUntil{[&] {
        watchMainScreen();
        return !request.IsRunning();
    }};
    if (!localDate) {
        co_return;
    }
    progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    const WeeklyTavernWendlData& week = progress->weeklyTavernWendlData;
    const bool mondayToPlay = week_calendar::DayOfWeek(*localDate) == 1 && week.wasGenerated &&
                              week.taverns && !week.taverns->taverns.empty() &&
                              !week.taverns->taverns.front().tavernCompleted;
    if (!mondayToPlay) {
        co_return;
    }
    co_await platform::WaitUntil{[&] {
        watchMainScreen();
        return leftMainScreen || MainScreenIsUp();
    }};
    // skipsReminder is tested a second time because it may have been set during the waits above.
    if (leftMainScreen || skipsReminder) {
        co_return;
    }
    if (openWeeklyReminder) {
        openWeeklyReminder();
        co_return;
    }
    // An open reminder is not doubled; one already being destroyed does not count as open.
    for (const auto& child : children()) {
        if (child->name == WeeklyWendlReminderMenu::menuName && !child->isBeingDestroyed()) {
            co_return;
        }
    }
    CreateChild<WeeklyWendlReminderMenu>()->Setup();
}
