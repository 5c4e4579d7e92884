// When the week is generated: the server time first, then the version, then a new week only
// for a Monday other than the stored one; and the Monday reminder.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "online/WeekCalendar.h"
#include "online/WeeklyWendlManager.h"
#include "platform/ApplicationPause.h"
#include "platform/Routine.h"
#include "run/GameBoardState.h"
#include "support/Harness.h"

namespace {

using GameMode = GameBoardState::GameMode;

// Midnight unless a time is given; the seconds are always 0.
CalendarTime At(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour = 0,
                std::int32_t minute = 0) {
    return CalendarTime{year, month, day, hour, minute, 0};
}

// The server as the week check sees it; each answer takes a frame.
class FakeWeekSource : public WeeklyWeekSource {
public:
    // Left empty, it plays a server whose time could not be had.
    std::optional<CalendarTime> localDate;
    bool latest = true;
    // The questions in the order they were put. Each is noted before the wait, so a question
    // counts even if its answer is never used.
    std::vector<std::string> asked;

    platform::Routine CoRequestLocalDate(std::optional<CalendarTime>& date) override {
        asked.push_back("time");
        co_await platform::NextFrame{};
        // Read after the wait, so the answer is the value the test has set by that frame.
        date = localDate;
    }
    platform::Routine CoCheckCurrentVersion(bool& hasLatestVersion) override {
        asked.push_back("version");
        co_await platform::NextFrame{};
        hasLatestVersion = latest;
    }
};

// Runs the real game with only the server replaced. The fake is handed over after the start, so a
// test decides the date and version before it calls for a check.
class WeeklyWeekCheck : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        progress = PersistentDataManager::Instance();
        manager = WeeklyWendlManager::Instance();
        ASSERT_TRUE(progress && manager);
        ASSERT_TRUE(GameDataManager::Instance() && GameDataManager::Instance()->dataIsLoaded);
        // The manager gets a plain pointer to a member of this fixture, which has to be taken back
        // in TearDown.
        manager->weekSource = &source;
    }
    // The fake is declared after the harness and so is destroyed before it, while the game may
    // still be running. The manager is looked up again because a test may have killed and reopened
    // the game since SetUp.
    void TearDown() override {
        if (WeeklyWendlManager* weekly = WeeklyWendlManager::Instance()) {
            weekly->weekSource = nullptr;
        }
    }

    // Does not wait for the routine to report its end. The fake's two answers take a frame each,
    // and ten frames leave room for the rest of the check.
    void RunCheck(bool fromResume = false) {
        manager->StartRoutine(manager->CoCheckWeeklyWendlGeneration(fromResume));
        h.StepFrames(10);
    }

    testing_support::Harness h;
    FakeWeekSource source;
    PersistentDataManager* progress = nullptr;
    WeeklyWendlManager* manager = nullptr;
};

// One row of the table below: what the game has stored, what the server answers, and what must
// come of it. An empty storedMonday stands for a player without a week.
struct CheckCase {
    const char* name;
    const char* storedMonday;
    std::optional<CalendarTime> serverDate;
    bool latest;
    std::vector<std::string> asked;
    // Empty when the stored week must stay.
    const char* generatedMonday;
};

class WeeklyWeekCheckCases : public WeeklyWeekCheck,
                             public ::testing::WithParamInterface<CheckCase> {};

TEST_P(WeeklyWeekCheckCases, AsksTimeThenVersionAndGeneratesOnlyForANewMonday) {
    const CheckCase& c = GetParam();
    // Starts from an empty week, so wasGenerated can only become true through the check, and a
    // check that generates nothing must leave it false.
    progress->weeklyTavernWendlData = WeeklyTavernWendlData{};
    progress->weeklyTavernWendlData.currentMonday = c.storedMonday;
    source.localDate = c.serverDate;
    source.latest = c.latest;

    RunCheck();

    // Compares the whole list, so a question asked twice, or a version asked for without a server
    // time, fails as well.
    EXPECT_EQ(source.asked, c.asked);
    const WeeklyTavernWendlData& week = progress->weeklyTavernWendlData;
    if (std::string(c.generatedMonday).empty()) {
        EXPECT_FALSE(week.wasGenerated);
        // A week that stays keeps its text exactly, including the time of day and even an empty
        // string.
        EXPECT_EQ(week.currentMonday, c.storedMonday);
    } else {
        EXPECT_TRUE(week.wasGenerated);
        EXPECT_EQ(week.currentMonday, c.generatedMonday);
        // The pointers are asserted before the lines that look inside them, so a week without its
        // parts fails here and does not crash.
        ASSERT_NE(week.taverns, nullptr);
        EXPECT_FALSE(week.taverns->taverns.empty());
        ASSERT_NE(week.playerEquipment, nullptr);
        EXPECT_EQ(week.playerEquipment->equipment.size(), 2u);
    }
}

// A check without a server time ends there and never gets to the version.
const std::vector<std::string> kTimeOnly{"time"};
const std::vector<std::string> kTimeAndVersion{"time", "version"};

// Sunday 21 January 2024 at 23:30 still belongs to Monday the 15th, so a week stored on that
// Monday at 08:00 stays: only the date counts. Forty minutes later it is Monday the 22nd and a new
// week is due. A generated Monday takes the server's time of day, as in 2024-01-15T23:30:00. In
// the outdated cases a week would be due as well, so the version alone holds it back. A stored
// text that is no date counts as a different Monday.
INSTANTIATE_TEST_SUITE_P(
    Checks, WeeklyWeekCheckCases,
    ::testing::Values(
        CheckCase{"NoServerTime", "2024-01-08T10:00:00", std::nullopt, true, kTimeOnly, ""},
        CheckCase{"OutdatedBuild", "2024-01-08T10:00:00", At(2024, 1, 17, 12), false,
                  kTimeAndVersion, ""},
        CheckCase{"OutdatedBuildWithoutAStoredWeek", "", At(2024, 1, 17, 12), false,
                  kTimeAndVersion, ""},
        CheckCase{"SameMondayAtAnotherTime", "2024-01-15T08:00:00", At(2024, 1, 21, 23, 30), true,
                  kTimeAndVersion, ""},
        CheckCase{"NewWeekJustAfterMidnight", "2024-01-15T08:00:00", At(2024, 1, 22, 0, 10), true,
                  kTimeAndVersion, "2024-01-22T00:10:00"},
        CheckCase{"FirstWeekEver", "", At(2024, 1, 21, 23, 30), true, kTimeAndVersion,
                  "2024-01-15T23:30:00"},
        CheckCase{"UnreadableStoredMonday", "last week", At(2026, 3, 4, 9), true, kTimeAndVersion,
                  "2026-03-02T09:00:00"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WeeklyWeekCheck, ANewWeekDropsTheWeeklyRunInProgressAndIsStored) {
    // One save of each mode, to show that the new week removes the weekly one and leaves the
    // normal run alone.
    progress->generalSaveData.activeSaveGames = {ActiveSaveGame{true, GameMode::normal},
                                                 ActiveSaveGame{true, GameMode::weekly}};
    progress->weeklyTavernWendlData.gameState = std::make_shared<GameState>();
    // A Wednesday at the end of the year; its Monday is the 29th.
    source.localDate = At(2025, 12, 31, 18);

    RunCheck();

    ASSERT_EQ(progress->generalSaveData.activeSaveGames.size(), 1u);
    EXPECT_EQ(progress->generalSaveData.activeSaveGames.front().activeSaveGameMode,
              GameMode::normal);
    EXPECT_EQ(progress->weeklyTavernWendlData.gameState, nullptr);
    // Copied before the kill, to be compared with what the reopened game reads from storage.
    const WeeklyTavernWendlData generated = progress->weeklyTavernWendlData;
    EXPECT_EQ(generated.currentMonday, "2025-12-29T18:00:00");

    // Killed right after: the week was written when it was made.
    h.Kill();
    h.LoadScene("SplashScene");
    h.Advance(1.2);
    PersistentDataManager* reopened = PersistentDataManager::Instance();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->weeklyTavernWendlData.currentMonday, generated.currentMonday);
    EXPECT_EQ(reopened->weeklyTavernWendlData.character, generated.character);
    ASSERT_NE(reopened->weeklyTavernWendlData.taverns, nullptr);
    // Compares the contents, since the reopened game has built objects of its own.
    EXPECT_EQ(*reopened->weeklyTavernWendlData.taverns, *generated.taverns);
}

// Two checks in the same week, on Wednesday the 17th and Friday the 19th, before and after the
// first completed game. currentMonday is left out of the comparison because it carries the time of
// day, 12:00 in one and 07:00 in the other.
TEST_F(WeeklyWeekCheck, EveryPlayerGetsTheSameWeekWhateverTheirProgress) {
    source.localDate = At(2024, 1, 17, 12);
    progress->generalSaveData.hasCompletedFirstGame = false;
    RunCheck();
    const WeeklyTavernWendlData newcomer = progress->weeklyTavernWendlData;

    // Without this reset the second check would find the same Monday stored and keep the first
    // week, and the comparison would prove nothing.
    progress->weeklyTavernWendlData = WeeklyTavernWendlData{};
    progress->generalSaveData.hasCompletedFirstGame = true;
    source.localDate = At(2024, 1, 19, 7);
    RunCheck();
    const WeeklyTavernWendlData& veteran = progress->weeklyTavernWendlData;

    EXPECT_EQ(veteran.character, newcomer.character);
    ASSERT_TRUE(veteran.taverns && newcomer.taverns);
    EXPECT_EQ(*veteran.taverns, *newcomer.taverns);
    ASSERT_TRUE(veteran.playerDeck && newcomer.playerDeck);
    EXPECT_EQ(*veteran.playerDeck, *newcomer.playerDeck);
    ASSERT_TRUE(veteran.playerEquipment && newcomer.playerEquipment);
    EXPECT_EQ(*veteran.playerEquipment, *newcomer.playerEquipment);
}

// The state around one reminder check; opens tells whether the reminder must appear.
struct ReminderCase {
    const char* name;
    bool hasStartedFirstGame;
    std::optional<CalendarTime> serverDate;
    bool wasGenerated;
    bool mondayCompleted;
    bool opens;
};

class WeeklyReminderCases : public WeeklyWeekCheck,
                            public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(WeeklyReminderCases, OpensOnlyOnAMondayStillToBePlayed) {
    const ReminderCase& c = GetParam();
    // A real week is generated first on a Monday, so that there are taverns to mark. The case's
    // own values then overwrite the flags and the server date before the reminder is asked for.
    source.localDate = At(2024, 1, 15, 9);
    RunCheck();
    ASSERT_TRUE(progress->weeklyTavernWendlData.wasGenerated);
    progress->weeklyTavernWendlData.wasGenerated = c.wasGenerated;
    // The first tavern of the week is Monday's.
    progress->weeklyTavernWendlData.taverns->taverns.front().tavernCompleted = c.mondayCompleted;
    progress->generalSaveData.hasStartedFirstGame = c.hasStartedFirstGame;
    source.localDate = c.serverDate;
    // A counter and not a flag, so a reminder opened twice fails too.
    int opened = 0;
    manager->openWeeklyReminder = [&opened] { ++opened; };

    manager->StartRoutine(manager->CoCheckWeeklyReminder());
    h.StepFrames(5);

    EXPECT_EQ(opened, c.opens ? 1 : 0);
}

// The first case meets each condition, and every other case changes one value of it, so a failure
// points at the condition that is no longer respected.
INSTANTIATE_TEST_SUITE_P(
    Reminders, WeeklyReminderCases,
    ::testing::Values(ReminderCase{"MondayToPlay", true, At(2024, 1, 15, 20), true, false, true},
                      ReminderCase{"BeforeTheFirstGame", false, At(2024, 1, 15, 20), true, false,
                                   false},
                      ReminderCase{"Tuesday", true, At(2024, 1, 16, 8), true, false, false},
                      ReminderCase{"NoServerTime", true, std::nullopt, true, false, false},
                      ReminderCase{"NoWeekYet", true, At(2024, 1, 15, 20), false, false, false},
                      ReminderCase{"MondayPlayed", true, At(2024, 1, 15, 20), true, true, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WeeklyWeekCheck, TheReminderWaitsForTheMainScreen) {
    source.localDate = At(2024, 1, 15, 9);
    RunCheck();
    progress->generalSaveData.hasStartedFirstGame = true;
    int opened = 0;
    manager->openWeeklyReminder = [&opened] { ++opened; };
    // A scene without the main screen, with all other conditions for the reminder met.
    h.LoadScene(testing_support::kEmptyScene);

    manager->StartRoutine(manager->CoCheckWeeklyReminder());
    h.StepFrames(30);
    // Thirty frames are far more than the five the cases above allow, so the reminder is held back
    // and not just slow.
    EXPECT_EQ(opened, 0);

    h.LoadScene("MainScene");
    h.StepFrames(2);
    // The routine started before the change of scene is still waiting and opens the reminder once,
    // without being started again.
    EXPECT_EQ(opened, 1);
}

TEST_F(WeeklyWeekCheck, TheWeekIsCheckedAgainWhenTheMinimisedGameComesBack) {
    // The game makes a check of its own after the start. It has to be over before the count is
    // taken, or it could be mistaken for the one on the return. The limit of 600 frames keeps a
    // check that never ends from hanging the test.
    for (int frame = 0; frame < 600 && !manager->firstCheckDone; ++frame) {
        h.StepFrames(1);
    }
    ASSERT_TRUE(manager->firstCheckDone);
    // Set after the first check, which had no server time and so could not make a week. The week
    // found at the end must come from the return.
    source.localDate = At(2024, 1, 15, 9);
    const int before = manager->weekChecks;

    platform::ApplicationPause::Inject(true);
    h.StepFrames(3);
    EXPECT_EQ(manager->weekChecks, before) << "going to the background checks nothing";
    // A second minimise report changes nothing; the return checks once.
    platform::ApplicationPause::Inject(true);
    platform::ApplicationPause::Inject(false);
    platform::ApplicationPause::Inject(false);
    h.StepFrames(10);
    // Two reports of each kind arrive, but only the change from paused to running counts, so the
    // counter goes up by one.
    EXPECT_EQ(manager->weekChecks, before + 1);
    EXPECT_TRUE(progress->weeklyTavernWendlData.wasGenerated) << "the week came on the return";
    // The first ten characters are the date; the time of day is left out.
    EXPECT_EQ(progress->weeklyTavernWendlData.currentMonday.substr(0, 10), "2024-01-15")
        << progress->weeklyTavernWendlData.currentMonday;
}

}  // namespace
