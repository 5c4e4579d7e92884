// The weekly mode against the local game server over the game's HTTP client: the week, a new
// player, a weekday started and completed, the uploads, and the queues while the server is
// down, across restarts and kills of the game.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "WeeklyServer.h"
#include "data/HighscoreData.h"
#include "data/PersistentDataManager.h"
#include "data/RecordJson.h"
#include "data/SplashController.h"
#include "online/HttpOnlineTransport.h"
#include "online/InternetUtility.h"
#include "online/WeeklyManagerQueries.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Json.h"
#include "run/GameBoardState.h"
#include "support/Harness.h"
#include "support/ServerSteps.h"

namespace {

using GameMode = GameBoardState::GameMode;
using weekly_server::WeeklyServer;

// Monday 2 March 2026, 10:00 UTC.
constexpr std::int64_t kMondayMorning = 1772445600;

// The order and any repeats are kept, so comparing the result with a literal list also checks the
// order in which the game wrote its form.
std::vector<std::string> Names(const weekly_server::ReceivedRequest& request) {
    std::vector<std::string> names;
    for (const auto& field : request.fields) {
        names.push_back(field.first);
    }
    return names;
}

// Each test gets its own database folder, server and running game. Steps that need the server go
// through Run or StepUntil, which keep the game's frames moving while the answers come in. A test
// that kills the game has to call Boot before it touches progress or manager again.
class WeeklyServerTest : public ::testing::Test {
protected:
    // The server is started before the game, and its address is known only after Start, so the
    // online settings are filled last. Boot does not repeat the transport setup.
    void SetUp() override {
        databasePath = folder.path() / "weekly.sqlite";
        StartServer(0);
        Boot();
        // Kept in the preferences: a restarted game finds the same server.
        online_settings::UseServer(server->base());
        online_transport::Install(&HttpOnlineTransport::Get());
        manager->UseTransport(&HttpOnlineTransport::Get());
    }
    void TearDown() override { online_transport::Install(nullptr); }

    // Called again with the port of an earlier server, this brings the server back at the address
    // the game has stored. A failed ASSERT leaves only this helper, not the test that called it.
    void StartServer(int port) {
        weekly_server::Options options;
        // The same file is used by each server of one test, so a server started later opens the
        // database the earlier one left behind.
        options.databasePath = databasePath.string();
        // The server names the running game's own version as current. The week check generates
        // nothing for a build it finds outdated, so another value here would leave the tests
        // without a week.
        options.version = std::string(SplashController::version);
        // The clock stands still at Monday 10:00 UTC, so the expected week and dates do not depend
        // on the day the tests run.
        options.utcNow = [] { return kMondayMorning; };
        // Assigning destroys a server that is still held before Start asks for the port.
        server = std::make_unique<WeeklyServer>(options);
        std::string problem;
        ASSERT_TRUE(server->Start(port, problem)) << problem;
    }

    // Used for the first start and after each Kill. The singletons belong to the running game, so
    // both pointers are fetched anew once the splash scene has had 1.2 seconds to bring them up.
    void Boot() {
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        progress = PersistentDataManager::Instance();
        manager = WeeklyWendlManager::Instance();
        ASSERT_TRUE(progress && manager);
        // A player who reaches the weekly taverns has played the tutorial: the game scene
        // deals the weekday's tavern, not the lesson.
        progress->generalSaveData.hasShownTutorialIntroduction = true;
        // An offset of 0 keeps local time equal to the server's UTC time. In another zone the
        // expected 2026-03-02T10:00:00 would shift with the machine.
        manager->internetUtility->zone = [](std::int64_t) { return 0; };
    }

    // Returns whether the condition came true, so callers wrap it in ASSERT_TRUE. The two waits
    // for a queue to drain pass 30 and 60 seconds in place of the default.
    bool StepUntil(const std::function<bool()>& condition, double realSeconds = 20) {
        return testing_support::StepUntilServed(h, condition, realSeconds);
    }

    // Plays a routine of the manager to its end, so that a test can read the results on the next
    // line. The wrapper sets the flag after the inner routine has finished, whether the request it
    // made succeeded or not.
    void Run(platform::Routine routine) {
        bool ended = false;
        // The routine and the flag are passed as parameters, not captured. A coroutine keeps its
        // parameters in its own frame, while captures live in the lambda object, which is gone at
        // the end of this statement although the routine runs on for many frames.
        manager->StartRoutine([](platform::Routine inner, bool& done) -> platform::Routine {
            co_await std::move(inner);
            done = true;
        }(std::move(routine), ended));
        ASSERT_TRUE(StepUntil([&] { return ended; }));
    }

    // Asks for the instance each time instead of using progress. Match results, daily scores and
    // weekly scores wait in separate queues, and one entry left in one of them is enough for
    // false.
    bool QueuesEmpty() const {
        const GeneralSaveData& data = PersistentDataManager::Instance()->generalSaveData;
        return data.weeklyMatchSynchData.empty() && data.weeklyDailyLeaderboardSynchData.empty() &&
               data.weeklyLeaderboardSynchData.empty();
    }

    // Leaves the player with an id from the server and a name, which the uploads send as userid
    // and username. It needs a server that answers, so the tests call it before they stop the
    // server or make it refuse.
    void Register() {
        manager->internetUtility->RequestUserID();
        // The first flag tells that the request is over, the second how it ended, so both are
        // checked.
        ASSERT_TRUE(StepUntil([&] { return !manager->internetUtility->requestingUserID; }));
        ASSERT_TRUE(manager->internetUtility->requestingUserIDhasSucceeded);
        // The name is written straight into the save data; only the id comes from the server.
        progress->generalSaveData.userName = "RedFox";
    }

    // The requests stay in the order of arrival. GET requests such as the version question are
    // left out, so they do not shift the positions a test compares.
    std::vector<weekly_server::ReceivedRequest> Posts() const {
        std::vector<weekly_server::ReceivedRequest> posts;
        for (auto& request : server->received()) {
            if (request.method == "POST") {
                posts.push_back(request);
            }
        }
        return posts;
    }

    // Members are destroyed in reverse order: the game goes first, then the server, and the folder
    // with the database last, when nothing uses the file any more.
    testing_support::TemporaryFolder folder;
    std::filesystem::path databasePath;
    std::unique_ptr<WeeklyServer> server;
    testing_support::Harness h;
    // Both pointers are set by Boot and are stale between a Kill and the next Boot.
    PersistentDataManager* progress = nullptr;
    WeeklyWendlManager* manager = nullptr;
};

TEST_F(WeeklyServerTest, AWeekIsGeneratedAPlayerRegisteredAndADayPlayedAndUploaded) {
    Run(manager->CoCheckWeeklyWendlGeneration(false));
    ASSERT_TRUE(progress->weeklyTavernWendlData.wasGenerated);
    // The server's day is itself a Monday, so the date stays and the time of day is kept with it.
    EXPECT_EQ(progress->weeklyTavernWendlData.currentMonday, "2026-03-02T10:00:00");
    Register();
    const std::string id = progress->generalSaveData.userID;
    EXPECT_EQ(id.size(), 16u);

    Run(manager->CoStartWeeklyTavernWithIndex(1));
    EXPECT_EQ(progress->currentGameMode, GameMode::weekly);
    // The score is an argument of the uploads below, while the gold is part of the run's summary
    // that travels with it. Both are 50 here and are checked separately after reading back.
    progress->currentPlayerDeck->gold = 50;
    Run(manager->CoUpdateWeeklyTavernWithIndex(1, true));
    Run(manager->CoUpdateWeeklyWendlDailyLeaderboard(50, 1));
    Run(manager->CoUpdateWeeklyWendlLeaderboard(50));
    // An upload that did not get through would still be waiting here, as the test with the stopped
    // server shows.
    EXPECT_TRUE(QueuesEmpty());

    // What the server took reads back through the lists and the status queries.
    Run(manager->CoGetWeeklyWendlDailyLeaderboard("2026-3-2", 1));
    ASSERT_TRUE(manager->weeklyTavernWendlHighscore);
    // This refers into the manager's last result. The weekly board is read into the same member
    // further down, so the daily rows have to be checked before that query.
    const auto& daily = manager->weeklyTavernWendlHighscore->weeklyTavernWendlHighscoreData;
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0].userid, id);
    EXPECT_EQ(daily[0].username, "RedFox");
    EXPECT_EQ(daily[0].score, "50");
    // The summary is stored as text inside the row, so it is parsed on its own before its fields
    // can be compared.
    const auto summary = platform::ParseJson(daily[0].highscoreData, "summary");
    ASSERT_TRUE(summary);
    const HighscoreData read = summary->get<HighscoreData>();
    EXPECT_EQ(read.gameMode, GameMode::weekly);
    EXPECT_EQ(read.gold, 50);
    // Boards are asked for by a date without leading zeros, 2026-3-2, although the stored Monday
    // is written 2026-03-02T10:00:00.
    Run(manager->CoGetWeeklyWendlLeaderboard("2026-3-2"));
    ASSERT_TRUE(manager->weeklyTavernWendlHighscore);
    EXPECT_EQ(manager->weeklyTavernWendlHighscore->weeklyTavernWendlHighscoreData.size(), 1u);
    Run(manager->CoCheckWeeklyTavernPlayerData());
    ASSERT_TRUE(manager->isSucceededRequestWeekDayData);
    const auto& rows = manager->weeklyTavernWendlPlayerData.weeklyTavernWendlWeekdayData;
    // The start and the completion of day 1 share one row: the second upload changed the status to
    // completed and added nothing.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].matchStatus, "completed");
    EXPECT_TRUE(rows[0].IsWin());
    Run(manager->CoCheckWeeklyTavernData());
    EXPECT_TRUE(manager->isSucceededRequestWeekly);
    // This question covers the whole week and not one player; a single row is right because only
    // one player has played.
    EXPECT_EQ(manager->weeklyTavernWendlData.weeklyTavernWendlWeekdayData.size(), 1u);

    // A completed day cannot be started again.
    Run(manager->CoStartWeeklyTavernWithIndex(1));

    // Every form arrived with its fields in order, as a form, with the game's header.
    const std::string w = WeeklyWendlManager::weeklyFolder;
    struct Expected {
        std::string path;
        std::vector<std::string> names;
    };
    // The start, the completion and the refused second start send the same form, so the three
    // share this list.
    const std::vector<std::string> match{"action",      "username", "userid",      "isWin",
                                         "matchStatus", "date",     "weekdayIndex"};
    // The entries follow the Run calls above: start, completion, daily score, weekly score, four
    // questions and the second start. That last one is listed because the game does send it, and
    // it is the server that turns it down. A new request in the test needs its entry at the same
    // place.
    const std::vector<Expected> expected{
        {w + "UpdateWeeklyTavernWendlWithCallback.php", match},
        {w + "UpdateWeeklyTavernWendlWithCallback.php", match},
        {w + "UpdateWeeklyTavernWendlDailyLeaderboardWithCallback.php",
         {"action", "username", "userid", "score", "weekdayIndex", "date", "highscoreData"}},
        {w + "UpdateWeeklyTavernWendlLeaderboardWithCallback.php",
         {"action", "username", "userid", "score", "date", "highscoreData"}},
        {w + "GetWeeklyTavernWendlDailyLeaderboard.php", {"action", "date", "weekdayIndex"}},
        {w + "GetWeeklyTavernWendlLeaderboard.php", {"action", "date"}},
        {w + "CheckWeeklyTavernWendlPlayerData.php", {"action", "userid", "date"}},
        {w + "/CheckWeeklyTavernWendl.php", {"action", "date"}},
        {w + "UpdateWeeklyTavernWendlWithCallback.php", match},
    };
    const auto posts = Posts();
    // Stops the test on a missing or extra request, and keeps expected[i] in range in the loop.
    ASSERT_EQ(posts.size(), expected.size());
    for (std::size_t i = 0; i < posts.size(); ++i) {
        EXPECT_EQ(posts[i].path, expected[i].path) << i;
        EXPECT_EQ(Names(posts[i]), expected[i].names) << posts[i].path;
        EXPECT_EQ(posts[i].userAgent, HttpOnlineTransport::userAgent) << posts[i].path;
        EXPECT_EQ(posts[i].contentType, "application/x-www-form-urlencoded") << posts[i].path;
    }
    // Positions follow the match list: field 6 is weekdayIndex, here day 1 of the start, and field
    // 3 is isWin, sent by the completion as the word True with a capital.
    EXPECT_EQ(posts[0].fields[6].second, "1");
    EXPECT_EQ(posts[1].fields[3].second, "True");
    // The version question is a plain GET, never probed.
    bool askedVersion = false;
    // Goes through all requests and not Posts, which drops each GET.
    for (const auto& request : server->received()) {
        if (request.path == "/Tarnwick/WeeklyTavernWendl/GetGameVersion.php") {
            askedVersion = true;
            EXPECT_EQ(request.method, "GET");
        }
    }
    EXPECT_TRUE(askedVersion);
}

TEST_F(WeeklyServerTest, WithTheServerDownUploadsWaitAcrossRestartsAndGoOutWhenItReturns) {
    Run(manager->CoCheckWeeklyWendlGeneration(false));
    Register();
    // Read before the server goes away. The game has this address in its preferences, so a server
    // on another port would not be found after the restart.
    const int port = server->port();
    server.reset();

    // With nobody listening the three routines still come to an end, and each leaves its entry in
    // a queue of its own.
    Run(manager->CoUpdateWeeklyTavernWithIndex(2, true));
    Run(manager->CoUpdateWeeklyWendlDailyLeaderboard(31, 2));
    Run(manager->CoUpdateWeeklyWendlLeaderboard(31));
    EXPECT_EQ(progress->generalSaveData.weeklyMatchSynchData.size(), 1u);
    EXPECT_EQ(progress->generalSaveData.weeklyDailyLeaderboardSynchData.size(), 1u);
    EXPECT_EQ(progress->generalSaveData.weeklyLeaderboardSynchData.size(), 1u);

    // A restart with the server still away keeps every entry.
    h.Kill();
    Boot();
    // Game time passes with the server still gone. An entry dropped after a failed attempt would
    // be missing in the checks that follow.
    h.Advance(25.0);
    EXPECT_FALSE(QueuesEmpty());
    EXPECT_EQ(progress->generalSaveData.weeklyLeaderboardSynchData.size(), 1u);

    StartServer(port);
    // Nothing in the test asks for the uploads: the restarted game has to notice the returned
    // server and send its queues by itself.
    ASSERT_TRUE(StepUntil([&] { return QueuesEmpty(); }, 30));
    Run(manager->CoGetWeeklyWendlLeaderboard("2026-3-2"));
    ASSERT_TRUE(manager->weeklyTavernWendlHighscore);
    ASSERT_EQ(manager->weeklyTavernWendlHighscore->weeklyTavernWendlHighscoreData.size(), 1u);
    EXPECT_EQ(manager->weeklyTavernWendlHighscore->weeklyTavernWendlHighscoreData[0].score, "31");
    // Cleared by hand so that the player's rows are asked for as if for the first time.
    manager->hasRequestedWeekDayData = false;
    Run(manager->CoCheckWeeklyTavernPlayerData());
    // No start was reported for day 2, so the queued completion alone was enough to create the
    // row.
    ASSERT_EQ(manager->weeklyTavernWendlPlayerData.weeklyTavernWendlWeekdayData.size(), 1u);
}

TEST_F(WeeklyServerTest, KillsAtAnyMomentOfTheReplayLoseAndRepeatNoQueueEntry) {
    Run(manager->CoCheckWeeklyWendlGeneration(false));
    Register();
    // The server keeps running but turns requests down, so the entries pile up without a change of
    // port or a restart of the server.
    server->SetRefusing(true);
    // Each day gets values of its own: day 3 is a loss with 30, day 4 a win with 40. A lost or
    // swapped entry can then be told apart at the end.
    for (std::int32_t day = 1; day <= 5; ++day) {
        Run(manager->CoUpdateWeeklyTavernWithIndex(day, day % 2 == 0));
        Run(manager->CoUpdateWeeklyWendlDailyLeaderboard(10 * day, day));
    }
    // Copies, because the queues shrink while they are replayed and the save data is loaded anew
    // after each kill.
    const std::vector<WeeklyMatchSynchData> matches =
        progress->generalSaveData.weeklyMatchSynchData;
    const std::vector<WeeklyDailyLeaderboardSynchData> uploads =
        progress->generalSaveData.weeklyDailyLeaderboardSynchData;
    ASSERT_EQ(matches.size(), 5u);
    ASSERT_EQ(uploads.size(), 5u);
    server->SetRefusing(false);

    // Whatever is stored after a kill is the tail of what was queued, in order.
    auto isTail = [](const auto& stored, const auto& all) {
        // The size is compared first, since the subtraction would otherwise step before the start
        // of the list. With five queued and two stored, the stored ones must be days 4 and 5; an
        // empty queue passes too.
        return stored.size() <= all.size() &&
               std::equal(stored.begin(), stored.end(), all.end() - stored.size());
    };
    // A fixed seed gives the same kill moments on each run, so a failure can be repeated.
    std::mt19937 random(52);
    // Ends early once everything has gone out, as further kills would then test nothing.
    for (int kill = 0; kill < 6 && !QueuesEmpty(); ++kill) {
        // Zero is a possible draw and means a kill straight after the boot.
        h.StepFrames(std::uniform_int_distribution<int>(0, 700)(random));
        h.Kill();
        Boot();
        // Boot has just refreshed progress, so this compares what was read back from storage, not
        // what the killed game had in memory.
        EXPECT_TRUE(isTail(progress->generalSaveData.weeklyMatchSynchData, matches)) << kill;
        EXPECT_TRUE(isTail(progress->generalSaveData.weeklyDailyLeaderboardSynchData, uploads))
            << kill;
    }
    // Whatever the kills left over must go out without further help.
    ASSERT_TRUE(StepUntil([&] { return QueuesEmpty(); }, 60));
    Run(manager->CoCheckWeeklyTavernPlayerData());
    ASSERT_TRUE(manager->isSucceededRequestWeekDayData);
    const auto& rows = manager->weeklyTavernWendlPlayerData.weeklyTavernWendlWeekdayData;
    // Five rows for five days: a lost entry would leave fewer, and a repeated one stored as a new
    // row would give more.
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The rows come sorted by day, with the index as text. Row 1 is day 2, which was won.
        EXPECT_EQ(rows[i].weekdayIndex, std::to_string(i + 1));
        EXPECT_EQ(rows[i].IsWin(), (i + 1) % 2 == 0);
    }
    for (std::int32_t day = 1; day <= 5; ++day) {
        Run(manager->CoGetWeeklyWendlDailyLeaderboard("2026-3-2", day));
        ASSERT_TRUE(manager->weeklyTavernWendlHighscore);
        ASSERT_EQ(manager->weeklyTavernWendlHighscore->weeklyTavernWendlHighscoreData.size(), 1u);
        EXPECT_EQ(manager->weeklyTavernWendlHighscore->weeklyTavernWendlHighscoreData[0].score,
                  std::to_string(10 * day));
    }
}

// The sample has b before a to show that nothing is sorted, writes a space both as %20 and as a
// plus sign, and keeps d as a field with an empty value.
TEST(WeeklyServerForm, FieldsAreReadInOrderAndDecoded) {
    const auto fields = WeeklyServer::ParseForm("b=1&a=x%20y&c=%22q%22&d=&e=a+b");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"b", "1"}, {"a", "x y"}, {"c", "\"q\""}, {"d", ""}, {"e", "a b"}};
    EXPECT_EQ(fields, expected);
    // Day, month, year and time without separators: 02 03 2026 10 00 00.
    EXPECT_EQ(WeeklyServer::TimeText(kMondayMorning), "02032026100000");
}

// The weekly hub asks its questions through the manager: what one player uploaded reads back
// on the boards and the status rows, and a start the server refuses is not accepted.
TEST_F(WeeklyServerTest, TheHubsQuestionsReadWhatTheServerHolds) {
    Run(manager->CoCheckWeeklyWendlGeneration(false));
    Register();
    // Unlike the manager's own routines, these hand each answer to a variable of the caller, so
    // several answers can be held side by side.
    WeeklyManagerQueries queries;
    bool accepted = false;
    Run(queries.CoReportWeeklyTavernStart(1, accepted));
    EXPECT_TRUE(accepted);
    Run(manager->CoUpdateWeeklyTavernWithIndex(1, true));
    Run(manager->CoUpdateWeeklyWendlDailyLeaderboard(42, 1));
    Run(manager->CoUpdateWeeklyWendlLeaderboard(42));

    std::optional<WeeklyTavernWendlHighscore> daily;
    Run(queries.CoGetWeeklyWendlDailyLeaderboard("2026-3-2", 1, daily));
    ASSERT_TRUE(daily);
    ASSERT_EQ(daily->weeklyTavernWendlHighscoreData.size(), 1u);
    EXPECT_EQ(daily->weeklyTavernWendlHighscoreData[0].score, "42");
    std::optional<WeeklyTavernWendlHighscore> weekly;
    Run(queries.CoGetWeeklyWendlLeaderboard("2026-3-2", weekly));
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->weeklyTavernWendlHighscoreData.size(), 1u);
    std::optional<WeeklyTavernWendlPlayerData> mine;
    // The player is named here by id, while the question for everyone below passes only the date.
    Run(queries.CoCheckWeeklyTavernPlayerData(progress->generalSaveData.userID, "2026-3-2", mine));
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->weeklyTavernWendlWeekdayData.size(), 1u);
    EXPECT_EQ(mine->weeklyTavernWendlWeekdayData[0].matchStatus, "completed");
    std::optional<WeeklyTavernWendlPlayerData> everyone;
    Run(queries.CoCheckWeeklyTavernData("2026-3-2", everyone));
    ASSERT_TRUE(everyone);
    EXPECT_EQ(everyone->weeklyTavernWendlWeekdayData.size(), 1u);

    // The completed day is refused a second start.
    Run(queries.CoReportWeeklyTavernStart(1, accepted));
    // The variable still held true from the first start, so false can only come from the refusal.
    EXPECT_FALSE(accepted);

    // With the server gone every question fails as offline.
    server.reset();
    Run(queries.CoGetWeeklyWendlLeaderboard("2026-3-2", weekly));
    // The variable held a board from the earlier question, so a failed one has to empty it and not
    // leave the old answer standing.
    EXPECT_FALSE(weekly);
}

}  // namespace
