// The weekly mode's reports, uploads, lists and status queries, and the three queues that keep
// what could not be sent, against a scripted network on the virtual clock.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/HighscoreData.h"
#include "data/PersistentDataManager.h"
#include "online/HttpOnlineTransport.h"
#include "online/InternetUtility.h"
#include "online/WeekCalendar.h"
#include "online/WeeklyWendlManager.h"
#include "platform/ApplicationPause.h"
#include "platform/Localisation.h"
#include "platform/NativeAlert.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "run/GameBoardState.h"
#include "support/Harness.h"
#include "support/ScriptedNetwork.h"

namespace {

using GameMode = GameBoardState::GameMode;
using testing_support::ScriptedNetwork;

// ScriptedNetwork keys its replies by full address, so server and path are joined here once and
// serve both to script an answer and to check where a post went.
const std::string kServer = online_settings::defaultServerAddress;
const std::string kProbe = InternetUtility::defaultProbeAddress;
const std::string kMatch = kServer + WeeklyWendlManager::matchPath;
const std::string kDaily = kServer + WeeklyWendlManager::dailyUploadPath;
const std::string kWeekly = kServer + WeeklyWendlManager::weeklyUploadPath;

// Boots the game far enough to have its manager, then swaps the manager's transport for the
// scripted network. A test chooses replies with network.Answer, drives a routine with Run or lets
// time pass with h.Advance, and then reads network.posts, the queues in progress and the collected
// dialogs. No reply is scripted at the start, so a test is offline until it calls Online.
class WeeklyRequests : public ::testing::Test {
protected:
    void SetUp() override {
        Boot();
        // Native alerts are recorded as "title|message|first button label" instead of being shown;
        // an alert without buttons ends in a bare "|".
        platform::NativeAlert::SetPresenter([this](const std::string& title,
                                                   const std::string& message,
                                                   std::vector<platform::AlertButton> buttons) {
            dialogs.push_back(title + "|" + message + "|" +
                              (buttons.empty() ? "" : buttons.front().label));
        });
    }
    // The presenter captures this fixture, so it has to be removed before the fixture is
    // destroyed, or a later alert would write into a dead object.
    void TearDown() override { platform::NativeAlert::SetPresenter({}); }

    // The two singletons are read after the splash scene has run for 1.2 s, and the transport can
    // be replaced only once the manager exists. The player's name, id and Monday are fixed because
    // they come back in the expected forms: the Monday 2026-03-02T00:00:00 is sent as "2026-3-2",
    // without leading zeros.
    void Boot() {
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        progress = PersistentDataManager::Instance();
        manager = WeeklyWendlManager::Instance();
        ASSERT_TRUE(progress && manager);
        manager->UseTransport(&network);
        progress->generalSaveData.userName = "RedFox";
        progress->generalSaveData.userID = "id42";
        progress->weeklyTavernWendlData.currentMonday = "2026-03-02T00:00:00";
    }

    // Being online means nothing more than that the probe address gets an answer. The game's own
    // addresses need replies of their own, so a test can be online and still have a request fail.
    void Online() { network.Answer(kProbe, "page"); }
    void Offline() { network.replies.erase(kProbe); }

    // Runs one of the manager's routines to its end (or for at most the frames given).
    void Run(platform::Routine routine, int frames = 30) {
        bool ended = false;
        // The wrapper sets the flag once the inner routine has finished. It takes the routine and
        // the flag as parameters and captures nothing: a coroutine keeps its parameters in its
        // frame, while captures would live in the temporary lambda, which is gone after this
        // statement.
        manager->StartRoutine([](platform::Routine inner, bool& done) -> platform::Routine {
            co_await std::move(inner);
            done = true;
        }(std::move(routine), ended));
        // Stops at the frame in which the routine ends, so little virtual time passes between two
        // calls. A routine that waits longer than the frame limit fails the assertion below.
        for (int frame = 0; frame < frames && !ended; ++frame) {
            h.StepFrames(1);
        }
        ASSERT_TRUE(ended);
    }

    // Lists the posts in the order they were sent. The probe is not among them; it shows up in
    // network.requested.
    std::vector<std::string> PostedUrls() const {
        std::vector<std::string> urls;
        for (const auto& post : network.posts) {
            urls.push_back(post.url);
        }
        return urls;
    }

    testing_support::Harness h;
    ScriptedNetwork network;
    PersistentDataManager* progress = nullptr;
    WeeklyWendlManager* manager = nullptr;
    std::vector<std::string> dialogs;
};

// Keeps the fields in the order given, so comparing two forms also compares their field order.
OnlineForm Form(std::initializer_list<std::pair<const char*, std::string>> fields) {
    OnlineForm form;
    for (const auto& [name, value] : fields) {
        form.emplace_back(name, value);
    }
    return form;
}

// With no probe answer both reports land in their queues, and queuing is enough to start the
// replay; the test does not start it itself.
TEST_F(WeeklyRequests, ADayWonOfflineIsQueuedAndSentInTheFirstRoundOnline) {
    Run(manager->CoUpdateWeeklyTavernWithIndex(3, true));
    Run(manager->CoUpdateWeeklyWendlDailyLeaderboard(77, 3));
    // The replay's first round ends offline.
    h.StepFrames(10);
    EXPECT_TRUE(network.posts.empty());
    // A reference, not a copy, so the checks after the network returns see the same queues being
    // emptied.
    const GeneralSaveData& queues = progress->generalSaveData;
    ASSERT_EQ(queues.weeklyMatchSynchData.size(), 1u);
    EXPECT_EQ(
        queues.weeklyMatchSynchData.front(),
        (WeeklyMatchSynchData{"complete", "RedFox", "id42", "True", "completed", "2026-3-2", "3"}));
    ASSERT_EQ(queues.weeklyDailyLeaderboardSynchData.size(), 1u);
    EXPECT_EQ(queues.weeklyDailyLeaderboardSynchData.front().score, "77");
    EXPECT_TRUE(manager->syncActive);

    Online();
    network.Answer(kMatch, "RESULT_OK");
    network.Answer(kDaily, "RESULT_OK");
    // Rounds are 10 s apart; the extra half second puts the check safely past the next one. That
    // round takes one entry from the match queue and then one from the daily queue.
    h.Advance(10.5);
    EXPECT_EQ(PostedUrls(), (std::vector<std::string>{kMatch, kDaily}));
    EXPECT_TRUE(queues.weeklyMatchSynchData.empty());
    EXPECT_TRUE(queues.weeklyDailyLeaderboardSynchData.empty());
    h.Advance(10.5);
    // The replay does not clear its flag in the round that sends the last entries; it is given one
    // more interval to find the queues empty and end.
    EXPECT_FALSE(manager->syncActive);
}

TEST_F(WeeklyRequests, EachRequestSendsItsFieldsInOrder) {
    Online();
    network.Answer(kMatch, "RESULT_OK");
    network.Answer(kDaily, "RESULT_OK");
    network.Answer(kWeekly, "RESULT_OK");
    // Uploads carry the summary as a JSON string holding JSON text: dump() adds the outer quotes
    // and escapes the inner ones, so {"gold":12} would become "{\"gold\":12}". It is built with
    // score 55, which both upload cases below must therefore use.
    const std::string summary = [&] {
        return nlohmann::json(HighscoreData::Build(
                                  GameMode::weekly, true, 55, *progress->currentPlayerDeck,
                                  *progress->currentPlayerEquipment, *progress->currentTaverns)
                                  .ToJsonText())
            .dump();
    }();
    struct Case {
        const char* name;
        std::function<platform::Routine()> request;
        std::string url;
        OnlineForm form;
    };
    // Each request is held as a function, so its routine is created when its turn comes. The
    // spellings are exact: a start sends isWin as "false", a lost completion as "False". The
    // double slash in the week status address is expected too.
    const std::vector<Case> cases{
        {"start", [&] { return manager->CoStartWeeklyTavernWithIndex(2); }, kMatch,
         Form({{"action", "start"},
               {"username", "RedFox"},
               {"userid", "id42"},
               {"isWin", "false"},
               {"matchStatus", "started"},
               {"date", "2026-3-2"},
               {"weekdayIndex", "2"}})},
        {"completion lost", [&] { return manager->CoUpdateWeeklyTavernWithIndex(4, false); },
         kMatch,
         Form({{"action", "complete"},
               {"username", "RedFox"},
               {"userid", "id42"},
               {"isWin", "False"},
               {"matchStatus", "completed"},
               {"date", "2026-3-2"},
               {"weekdayIndex", "4"}})},
        {"daily upload", [&] { return manager->CoUpdateWeeklyWendlDailyLeaderboard(55, 1); },
         kDaily,
         Form({{"action", "update"},
               {"username", "RedFox"},
               {"userid", "id42"},
               {"score", "55"},
               {"weekdayIndex", "1"},
               {"date", "2026-3-2"},
               {"highscoreData", summary}})},
        {"weekly upload", [&] { return manager->CoUpdateWeeklyWendlLeaderboard(55); }, kWeekly,
         Form({{"action", "update"},
               {"username", "RedFox"},
               {"userid", "id42"},
               {"score", "55"},
               {"date", "2026-3-2"},
               {"highscoreData", summary}})},
        {"weekly list", [&] { return manager->CoGetWeeklyWendlLeaderboard("2026-3-2"); },
         kServer + WeeklyWendlManager::weeklyListPath,
         Form({{"action", "get"}, {"date", "2026-3-2"}})},
        {"daily list", [&] { return manager->CoGetWeeklyWendlDailyLeaderboard("2026-3-2", 5); },
         kServer + WeeklyWendlManager::dailyListPath,
         Form({{"action", "get"}, {"date", "2026-3-2"}, {"weekdayIndex", "5"}})},
        {"week status", [&] { return manager->CoCheckWeeklyTavernData(); },
         kServer + "/Tarnwick/WeeklyTavernWendl/fixed//CheckWeeklyTavernWendl.php",
         Form({{"action", "check"}, {"date", "2026-3-2"}})},
        {"player status", [&] { return manager->CoCheckWeeklyTavernPlayerData(); },
         kServer + "/Tarnwick/WeeklyTavernWendl/fixed/CheckWeeklyTavernWendlPlayerData.php",
         Form({{"action", "check"}, {"userid", "id42"}, {"date", "2026-3-2"}})},
    };
    for (const Case& c : cases) {
        // Both records are cleared for each case, so one post and a leading probe can be checked
        // per request. The lists and status queries have no scripted reply, yet their posts are
        // still recorded.
        network.posts.clear();
        network.requested.clear();
        Run(c.request());
        ASSERT_EQ(network.posts.size(), 1u) << c.name;
        EXPECT_EQ(network.posts.front().url, c.url) << c.name;
        EXPECT_EQ(network.posts.front().form, c.form) << c.name;
        // Every request but the version question is preceded by the probe.
        EXPECT_EQ(network.requested.front(), kProbe) << c.name;
    }
    // The summary inside the quotes is the run's summary itself.
    const auto sent = nlohmann::json::parse(summary).get<std::string>();
    EXPECT_NE(sent.find("\"gameMode\":\"weekly\""), std::string::npos);
    EXPECT_TRUE(progress->generalSaveData.weeklyMatchSynchData.empty());
}

// Posts add up as one direct report, one in the replay's first round, then one each at about 10,
// 20 and 30 s. The reply changes before the last of these, so the fifth post is accepted and
// empties the queue.
TEST_F(WeeklyRequests, ARefusedCompletionIsResentEveryRoundUntilTaken) {
    Online();
    network.Answer(kMatch, "RESULT_FAIL");
    Run(manager->CoUpdateWeeklyTavernWithIndex(1, true));
    ASSERT_EQ(progress->generalSaveData.weeklyMatchSynchData.size(), 1u);
    // The direct report, then the replay's first round at once, then one send per 10 s.
    h.StepFrames(10);
    EXPECT_EQ(network.posts.size(), 2u);
    // The half second moves the checks to 10.5, 20.5 and 30.5 s, between rounds, so each later
    // step of 10 s holds exactly one send.
    h.Advance(10.5);
    EXPECT_EQ(network.posts.size(), 3u);
    h.Advance(10.0);
    EXPECT_EQ(network.posts.size(), 4u);
    network.Answer(kMatch, "RESULT_OK");
    h.Advance(10.0);
    EXPECT_EQ(network.posts.size(), 5u);
    EXPECT_TRUE(progress->generalSaveData.weeklyMatchSynchData.empty());
    // Three more intervals without a post show that the replay has ended and is not merely
    // waiting.
    h.Advance(30.0);
    EXPECT_EQ(network.posts.size(), 5u);
    EXPECT_FALSE(manager->syncActive);
}

// Three match entries need three rounds at one per round, which gives the refused weekly entry
// three tries while the match queue drains beside it.
TEST_F(WeeklyRequests, EachRoundSendsOneEntryPerQueueInOrderAndARefusedHeadHoldsOnlyItsQueue) {
    GeneralSaveData& queues = progress->generalSaveData;
    for (const char* day : {"1", "2", "3"}) {
        queues.weeklyMatchSynchData.push_back(
            {"complete", "RedFox", "id42", "True", "completed", "2026-3-2", day});
    }
    queues.weeklyDailyLeaderboardSynchData.push_back(
        {"update", "RedFox", "id42", "9", "1", "2026-3-2", "\"{}\""});
    queues.weeklyLeaderboardSynchData.push_back(
        {"update", "RedFox", "id42", "40", "2026-3-2", "\"{}\""});
    queues.weeklyLeaderboardSynchData.push_back(
        {"update", "RedFox", "id42", "41", "2026-3-2", "\"{}\""});
    Online();
    network.Answer(kMatch, "RESULT_OK");
    network.Answer(kDaily, "RESULT_OK");
    network.Answer(kWeekly, "RESULT_FAIL");

    const double start = platform::Time::time();
    manager->StartRoutine(manager->CoSynchWeeklyData());
    h.StepFrames(30);
    // In the first round the match queue goes from 3 to 2, while the weekly queue stays at 2
    // because its head was refused.
    EXPECT_EQ(PostedUrls(), (std::vector<std::string>{kMatch, kDaily, kWeekly}));
    EXPECT_EQ(queues.weeklyMatchSynchData.size(), 2u);
    EXPECT_EQ(queues.weeklyLeaderboardSynchData.size(), 2u);

    std::vector<double> matchSends;
    // Single frames are stepped so the moment of each removal can be noted. The limit of 60
    // virtual seconds ends the loop if the queue never drains.
    while (!queues.weeklyMatchSynchData.empty() && platform::Time::time() - start < 60) {
        const std::size_t before = queues.weeklyMatchSynchData.size();
        h.StepFrames(1);
        if (queues.weeklyMatchSynchData.size() < before) {
            matchSends.push_back(platform::Time::time());
        }
    }
    ASSERT_EQ(matchSends.size(), 2u);
    // The first entry left at once, so the third leaves two waits of 10 s later. The match queue
    // comes first in a round, so the loop can stop before that round's weekly send; the frames
    // stepped next let it happen.
    EXPECT_GE(matchSends.back() - start, 20.0);
    // The rest of the third round.
    h.StepFrames(20);
    // The refused weekly entry stayed first and was tried every round; the next waits behind.
    ASSERT_EQ(queues.weeklyLeaderboardSynchData.size(), 2u);
    EXPECT_EQ(queues.weeklyLeaderboardSynchData.front().score, "40");
    int weeklySends = 0;
    for (const auto& post : network.posts) {
        weeklySends += post.url == kWeekly;
        if (post.url == kWeekly) {
            // Field 3 is the score, after action, username and userid. A "41" here would mean the
            // second entry had overtaken the refused one.
            EXPECT_EQ(post.form[3].second, "40");
        }
    }
    EXPECT_EQ(weeklySends, 3);
}

// Between queuing and sending, both sources of the entry change: the week moves on to 9 March and
// the deck, from which the summary is built, gets other gold. An entry put together at sending
// time would differ from the queued one.
TEST_F(WeeklyRequests, AQueuedEntryKeepsTheWeekAndSummaryItWasQueuedWith) {
    Run(manager->CoUpdateWeeklyWendlLeaderboard(30));
    // Copied, because the entry leaves the queue once the server accepts it and is still needed
    // for the last comparison.
    const WeeklyLeaderboardSynchData queued =
        progress->generalSaveData.weeklyLeaderboardSynchData.at(0);
    ASSERT_EQ(queued.date, "2026-3-2");
    Run(manager->CoGenerateWeeklyWendl(CalendarTime{2026, 3, 9, 0, 0, 0}));
    progress->currentPlayerDeck->gold = 999;
    Online();
    network.Answer(kWeekly, "RESULT_OK");
    h.Advance(10.5);
    ASSERT_EQ(network.posts.size(), 1u);
    // In the weekly upload, field 4 is the date and field 5 the summary.
    EXPECT_EQ(network.posts.front().form[4].second, "2026-3-2");
    EXPECT_EQ(network.posts.front().form[5].second, queued.highscoreData);
}

TEST_F(WeeklyRequests, ReturningFromPauseDuringTheReplayStartsNoSecondReplay) {
    // Two entries are needed: the first goes out in the opening round, and the second is what a
    // wrongly started second replay would send early.
    progress->generalSaveData.weeklyMatchSynchData.push_back(
        {"complete", "RedFox", "id42", "True", "completed", "2026-3-2", "1"});
    progress->generalSaveData.weeklyMatchSynchData.push_back(
        {"complete", "RedFox", "id42", "True", "completed", "2026-3-2", "2"});
    Online();
    network.Answer(kMatch, "RESULT_OK");
    manager->StartRoutine(manager->CoSynchWeeklyData());
    h.StepFrames(20);
    // The replay must still be waiting for its next round here, otherwise the pause would not fall
    // within it and the test would prove nothing.
    ASSERT_TRUE(manager->syncActive);
    ASSERT_TRUE(manager->firstCheckDone);
    // Minimised and restored, as the window's events report it.
    platform::ApplicationPause::Inject(true);
    h.StepFrames(1);
    platform::ApplicationPause::Inject(false);
    h.StepFrames(20);
    // A second replay would have sent the next entry at once.
    EXPECT_EQ(network.posts.size(), 1u);
    // The replay that was already running sends the second entry at its normal time, so the pause
    // has not stopped it either.
    h.Advance(10.0);
    EXPECT_EQ(network.posts.size(), 2u);
}

// One entry goes into each of two queues, so a single round after the restart can send both.
// Nothing was posted before the kill, since the game was offline.
TEST_F(WeeklyRequests, QueuedEntriesGoOutAfterARestart) {
    Run(manager->CoUpdateWeeklyTavernWithIndex(2, false));
    Run(manager->CoUpdateWeeklyWendlLeaderboard(12));
    h.Kill();
    // The restarted game finds the network from its start.
    Online();
    network.Answer(kMatch, "RESULT_OK");
    network.Answer(kWeekly, "RESULT_OK");
    // Boot sets the transport only after the manager exists, which would be too late here: the
    // replay is expected during startup. The scripted network is therefore installed before the
    // scene loads, and taken out again afterwards so that it does not outlast this test.
    online_transport::Install(&network);
    h.LoadScene("SplashScene");
    h.Advance(2.0);
    online_transport::Install(nullptr);
    // The pointer read in Boot belongs to the killed game, so the singleton has to be fetched
    // again before the queues are checked.
    progress = PersistentDataManager::Instance();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(PostedUrls(), (std::vector<std::string>{kMatch, kWeekly}));
    EXPECT_TRUE(progress->generalSaveData.weeklyMatchSynchData.empty());
    EXPECT_TRUE(progress->generalSaveData.weeklyLeaderboardSynchData.empty());
}

// One answer to a start request and its outcome. An absent reply and an empty one are different
// cases: the first is a failed request and brings a dialog, the second is an answer that does not
// refuse, so the run starts.
struct StartCase {
    const char* name;
    bool online;
    std::optional<std::string> reply;  // nothing: the request fails
    const char* dialog;                // nullptr: the run starts
};

class WeeklyStart : public WeeklyRequests, public ::testing::WithParamInterface<StartCase> {};

TEST_P(WeeklyStart, TheDayStartsOnlyWhenTheServerDidNotRefuse) {
    const StartCase& c = GetParam();
    // The week has to be generated first, since the checks below read its taverns. The mode is
    // then set to normal so that a change to weekly can only come from the start.
    Run(manager->CoGenerateWeeklyWendl(CalendarTime{2026, 3, 2, 0, 0, 0}));
    progress->currentGameMode = GameMode::normal;
    if (c.online) {
        Online();
    }
    if (c.reply) {
        network.Answer(kMatch, *c.reply);
    }
    Run(manager->CoStartWeeklyTavernWithIndex(3));
    const auto& taverns = *progress->weeklyTavernWendlData.taverns;
    if (c.dialog) {
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs.front(),
                  "Weekly run|" + platform::Localisation::Get().Text(c.dialog) + "|OK");
        // A refused or failed start leaves the game mode as it was.
        EXPECT_EQ(progress->currentGameMode, GameMode::normal);
    } else {
        EXPECT_TRUE(dialogs.empty());
        EXPECT_EQ(progress->currentGameMode, GameMode::weekly);
        EXPECT_EQ(taverns.currentTavernLevel, 3);
        // Days count from 1 and the tavern list from 0, so day 3 is taverns[2].
        EXPECT_EQ(taverns.currentTavernName, taverns.taverns[2].tavernName);
    }
    // A start is never queued.
    EXPECT_TRUE(progress->generalSaveData.weeklyMatchSynchData.empty());
}

// The offline and failed-request cases both lack a match reply and differ only in the probe, which
// decides which error text is shown. The case name becomes part of the test name, where googletest
// accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, WeeklyStart,
    ::testing::Values(StartCase{"Offline", false, std::nullopt, "error.nointernet"},
                      StartCase{"Refused", true, std::string("RESULT_FAIL"), "error.uploaderror"},
                      StartCase{"RequestFailed", true, std::nullopt, "error.uploaderror"},
                      StartCase{"EmptyReply", true, std::string(), nullptr},
                      StartCase{"Accepted", true, std::string("RESULT_OK"), nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

// Goes through three states in turn, offline, good replies and malformed replies, so that the last
// also shows that earlier results are not kept.
TEST_F(WeeklyRequests, ListsAreAbsentUntilReadAndStatusFlagsTellTheEnd) {
    const std::string list = kServer + WeeklyWendlManager::weeklyListPath;
    const std::string status = kServer + WeeklyWendlManager::playerStatusPath;
    // Offline: nothing asked, the list stays absent, the status ends unsuccessful.
    Run(manager->CoGetWeeklyWendlLeaderboard("2026-3-2"));
    EXPECT_FALSE(manager->weeklyTavernWendlHighscore);
    // The flag reports that a query has ended, whatever its result. It is cleared before each
    // query, since a true left from an earlier one would satisfy the check.
    manager->hasRequestedWeekDayData = false;
    Run(manager->CoCheckWeeklyTavernPlayerData());
    EXPECT_TRUE(manager->hasRequestedWeekDayData);
    EXPECT_FALSE(manager->isSucceededRequestWeekDayData);
    EXPECT_TRUE(network.posts.empty());

    Online();
    // highscoreData arrives as an escaped string inside the reply; reading it removes one level of
    // escaping and leaves the plain text {"gold":12}.
    network.Answer(list, R"({"weeklyTavernWendlHighscoreData":[{"userid":"a","username":"Ann",)"
                         R"("score":"12","date":"2026-3-2","highscoreData":"{\"gold\":12}"}]})");
    network.Answer(status,
                   R"({"weeklyTavernWendlWeekdayData":[{"date":"2026-3-2","weekdayIndex":"1",)"
                   R"("matchStatus":"completed","isWin":"TRUE"}]})");
    Run(manager->CoGetWeeklyWendlLeaderboard("2026-3-2"));
    ASSERT_TRUE(manager->weeklyTavernWendlHighscore);
    ASSERT_EQ(manager->weeklyTavernWendlHighscore->weeklyTavernWendlHighscoreData.size(), 1u);
    EXPECT_EQ(manager->weeklyTavernWendlHighscore->weeklyTavernWendlHighscoreData[0].highscoreData,
              R"({"gold":12})");
    manager->hasRequestedWeekDayData = false;
    Run(manager->CoCheckWeeklyTavernPlayerData());
    EXPECT_TRUE(manager->isSucceededRequestWeekDayData);
    ASSERT_EQ(manager->weeklyTavernWendlPlayerData.weeklyTavernWendlWeekdayData.size(), 1u);
    // The reply spells the win "TRUE", unlike the "True" the game sends, and it still has to count
    // as a win.
    EXPECT_TRUE(manager->weeklyTavernWendlPlayerData.weeklyTavernWendlWeekdayData[0].IsWin());

    // A reply that is not the record counts as failed (an entry that is not quite one is read
    // as far as it goes: other players' rows are tolerated, see the hub's reading rules).
    network.Answer(list, "<html>");
    // This is valid JSON, but the member that should be an array is an object, so the whole reply
    // is rejected.
    network.Answer(status, R"({"weeklyTavernWendlWeekdayData":{"weekdayIndex":1}})");
    Run(manager->CoGetWeeklyWendlLeaderboard("2026-3-2"));
    // The list read successfully before is dropped, so a failed read cannot pass off old rows as
    // the current ones.
    EXPECT_FALSE(manager->weeklyTavernWendlHighscore);
    manager->hasRequestedWeekDayData = false;
    Run(manager->CoCheckWeeklyTavernPlayerData());
    EXPECT_TRUE(manager->hasRequestedWeekDayData);
    // This was true after the previous query, so the failed one must have set it back.
    EXPECT_FALSE(manager->isSucceededRequestWeekDayData);
}

}  // namespace
