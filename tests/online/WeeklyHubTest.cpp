/*
 * Runs the weekly hub, its boards and its sign inside a launched game, with the outside world
 * replaced. The fixture generates a fixed week and plugs in a scripted server, a fixed week source
 * and a settable device clock. A test first sets dates, saved progress and reply texts, then opens
 * the hub scene, whose start asks the server and fills the cards, and then reads the widgets or
 * taps on. Replies go through the real parsers, so faulty texts can be tried as well. The hooks
 * are global, so teardown has to remove them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "online/WeeklyServerQueries.h"
#include "online/WeeklyServerRecords.h"
#include "online/WeeklyVersionMenuController.h"
#include "online/WeeklyWendlController.h"
#include "online/WeeklyWendlManager.h"
#include "online/WeeklyWendlMenuItemController.h"
#include "online/WeeklyWendlResultItemController.h"
#include "online/WeeklyWendlResultMenu.h"
#include "online/WeeklyWendlTavernUIController.h"
#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "progression/TavernMapDetailMenuController.h"
#include "progression/TavernMapItemController.h"
#include "run/GameBoardState.h"
#include "shell/CharacterSelectionItem.h"
#include "shell/FrontDoor.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "support/FixedWeekSource.h"
#include "support/Harness.h"
#include "view/UIUtility.h"

namespace {

using namespace front_door;
using testing_support::LogCapture;

// The time defaults to noon, for tests where only the day matters.
CalendarTime At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return CalendarTime{year, month, day, hour, minute, second};
}

using HubWeekSource = testing_support::FixedWeekSource;

// The game server's weekly answers as reply texts (nothing: the request fails), read as the
// client reads them.
class ScriptedWeeklyServer : public WeeklyServerQueries {
public:
    // Both row lists start as valid empty answers, so a test that does not care about rows gets a
    // hub whose requests succeed. The boards below start without a reply, so a board opened
    // without a scripted one sees a failed request.
    std::optional<std::string> allRows = R"({"weeklyTavernWendlWeekdayData":[]})";
    std::optional<std::string> ownRows = R"({"weeklyTavernWendlWeekdayData":[]})";
    std::optional<std::string> weeklyBoard;
    std::optional<std::string> dailyBoard;
    bool acceptStart = true;
    // One text per request, in the order asked, with its arguments, such as "daily 2024-1-15 1".
    // Tests compare these to check both what was asked and when.
    std::vector<std::string> asked;

    // The request is noted before the wait and answered one frame later, so the caller has to cope
    // with a reply that is not there at once. The reply is written through the reference, so the
    // caller's variable must outlive the routine. The other requests below work the same way.
    platform::Routine CoCheckWeeklyTavernData(
        std::string date, std::optional<WeeklyTavernWendlPlayerData>& rows) override {
        asked.push_back("all " + date);
        co_await platform::NextFrame{};
        // A missing reply and a reply that cannot be parsed both end as an empty optional, so the
        // caller cannot tell them apart here.
        rows = allRows ? weekly_server_records::ParsePlayerData(*allRows) : std::nullopt;
    }
    platform::Routine CoCheckWeeklyTavernPlayerData(
        std::string userid, std::string date,
        std::optional<WeeklyTavernWendlPlayerData>& rows) override {
        asked.push_back("own " + userid + " " + date);
        co_await platform::NextFrame{};
        rows = ownRows ? weekly_server_records::ParsePlayerData(*ownRows) : std::nullopt;
    }
    platform::Routine CoGetWeeklyWendlLeaderboard(
        std::string date, std::optional<WeeklyTavernWendlHighscore>& board) override {
        asked.push_back("weekly " + date);
        co_await platform::NextFrame{};
        board = weeklyBoard ? weekly_server_records::ParseHighscore(*weeklyBoard) : std::nullopt;
    }
    platform::Routine CoGetWeeklyWendlDailyLeaderboard(
        std::string date, int weekIndex,
        std::optional<WeeklyTavernWendlHighscore>& board) override {
        asked.push_back("daily " + date + " " + std::to_string(weekIndex));
        co_await platform::NextFrame{};
        board = dailyBoard ? weekly_server_records::ParseHighscore(*dailyBoard) : std::nullopt;
    }
    // Writes its answer only after the wait, so a caller that reads accepted too early sees its
    // own starting value.
    platform::Routine CoReportWeeklyTavernStart(int weekdayIndex, bool& accepted) override {
        asked.push_back("start " + std::to_string(weekdayIndex));
        co_await platform::NextFrame{};
        accepted = acceptStart;
    }
};

// The summary goes in as a string, not as nested JSON, so dump() escapes its quotes and even text
// that is no JSON at all can be carried. The score is written as text too.
std::string Entry(const std::string& id, const std::string& name, int score,
                  const std::string& summary) {
    nlohmann::json entry{{"userid", id},
                         {"username", name},
                         {"score", std::to_string(score)},
                         {"date", "2024-1-15"},
                         {"highscoreData", summary}};
    return entry.dump();
}

// Builds a run of five taverns with the first ones beaten, so Summary(120, 5) shows as "5/5" on a
// board. The count must stay between 0 and 5, as the loop indexes the five taverns without a
// check.
std::string Summary(int gold, int completed) {
    HighscoreData summary;
    summary.gameMode = GameBoardState::GameMode::weekly;
    summary.isWin = true;
    summary.gold = gold;
    summary.playerDeck.gold = gold;
    summary.taverns.taverns.resize(5);
    for (int i = 0; i < completed; ++i) {
        summary.taverns.taverns[static_cast<std::size_t>(i)].tavernCompleted = true;
        summary.taverns.taverns[static_cast<std::size_t>(i)].tavernBossDefeated = true;
    }
    return summary.ToJsonText();
}

// Joins entries that are already JSON text and does not check them. An empty list gives a valid
// board without entries, which is a different case from no reply.
std::string BoardOf(const std::vector<std::string>& entries) {
    std::string text = R"({"weeklyTavernWendlHighscoreData":[)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        text += (i ? "," : "") + entries[i];
    }
    return text + "]}";
}

// Brings the game to its main screen with a generated week before each test. Tests change source,
// server, deviceTime and progress first and call OpenHub afterwards, because the hub gathers its
// data while it starts.
class WeeklyHub : public ::testing::Test {
protected:
    // The order matters: the singletons are fetched after the launch, and the week source, server
    // and clock are in place before the week is generated.
    void SetUp() override {
        LaunchToMainScreen(h);
        progress = PersistentDataManager::Instance();
        manager = WeeklyWendlManager::Instance();
        ASSERT_TRUE(progress && manager);
        // The manager keeps a plain pointer to a member of this fixture, so TearDown has to clear
        // it.
        manager->weekSource = &source;
        auto scripted = std::make_unique<ScriptedWeeklyServer>();
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards. It
        // lets tests change replies on the server the game is using.
        server = scripted.get();
        WeeklyServerQueries::Install(std::move(scripted));
        // Captures the fixture and reads deviceTime at each call, so a test can still change the
        // time after SetUp.
        WeeklyWendlController::deviceClock = [this] { return deviceTime; };
        // The week of Monday 15 January 2024.
        manager->StartRoutine(manager->CoGenerateWeeklyWendl(At(2024, 1, 15, 8)));
        // Generation is a routine spread over frames, so it needs some steps before its result can
        // be checked.
        h.StepFrames(5);
        ASSERT_TRUE(progress->weeklyTavernWendlData.wasGenerated);
        // The same id appears in the "own" request and in the Saturday board's entry, which is how
        // the player's own row is found. Without an id, starting a day would ask for a name first.
        progress->generalSaveData.userID = "me-123";
    }
    // The server, the clock and the popup hook are static and would outlive this test, still
    // pointing at its fixture or its local variables. The manager is looked up again and checked,
    // because SetUp may have stopped before there was one.
    void TearDown() override {
        if (WeeklyWendlManager* weekly = WeeklyWendlManager::Instance()) {
            weekly->weekSource = nullptr;
        }
        WeeklyServerQueries::Install(nullptr);
        WeeklyWendlController::deviceClock = nullptr;
        WeeklyWendlMenuItemController::openUsernamePopup = nullptr;
    }

    // Days count from 1 and the taverns from 0, so day 1 is index 0 and day must be 1 to 5. A lost
    // day is completed with its boss undefeated. This changes only the saved week, not the
    // server's rows, so a test that needs both sets both.
    void Complete(int day, bool won = true) {
        Tavern& tavern =
            progress->weeklyTavernWendlData.taverns->taverns[static_cast<std::size_t>(day - 1)];
        tavern.tavernCompleted = true;
        tavern.tavernBossDefeated = won;
    }

    // Loads the scene anew on each call, which lets a test loop over several setups. The hub is
    // looked up afresh at each check because it does not exist until the scene has loaded. A
    // failed wait does not end the test here, so the result can be null and callers check it.
    WeeklyWendlController* OpenHub() {
        LoadManager::Instance()->LoadScene("WeeklyWendlScene", 350);
        EXPECT_TRUE(AdvanceUntil(h, [] {
            const WeeklyWendlController* hub = WeeklyWendlController::Instance();
            return hub && hub->startDone;
        })) << "the hub did not finish its start";
        // Time passes after the start as well, so that the countdown has moved on; expected
        // countdown texts have to allow for this.
        h.Advance(1.5);
        return WeeklyWendlController::Instance();
    }

    // Translates day 1 to 5 into the list's index, and at() refuses a day outside the list. Inside
    // the fixture this method hides the class of the same name.
    WeeklyWendlMenuItemController& Card(WeeklyWendlController& hub, int day) {
        return *hub.weeklyMenuItems.at(static_cast<std::size_t>(day - 1));
    }

    // Declared first and so destroyed last: the game is still there when source below is
    // destroyed. That is why the pointer to source is cleared in TearDown and not left to the
    // destructors.
    Harness h;
    HubWeekSource source;
    // Does not own the server; it was handed over in SetUp.
    ScriptedWeeklyServer* server = nullptr;
    // Feeds only the countdown. Which day it is comes from source.localDate, so the two can be set
    // apart.
    CalendarTime deviceTime = At(2024, 1, 17, 20);
    PersistentDataManager* progress = nullptr;
    WeeklyWendlManager* manager = nullptr;
};

// Monday is done, Tuesday lost, Wednesday is barred by the lost Tuesday, and Thursday and Friday
// are not reached yet, so none of the five can be played.
TEST_F(WeeklyHub, OnAWednesdayAfterALostTuesdayNoLaterDayCanBePlayed) {
    source.localDate = At(2024, 1, 17, 20);
    Complete(1);
    Complete(2, false);
    // The failed day comes from the player's own rows, so the lost Tuesday is given here as well
    // as in the saved week.
    server->ownRows = R"({"weeklyTavernWendlWeekdayData":[
        {"date":"2024-1-15","weekdayIndex":"1","matchStatus":"completed","isWin":"True"},
        {"date":"2024-1-15","weekdayIndex":"2","matchStatus":"completed","isWin":"False"}]})";
    // Tuesday has three completed rows with two wins, which gives 3 players and 66 percent. The
    // Wednesday row is only started and counts as neither.
    server->allRows = R"({"weeklyTavernWendlWeekdayData":[
        {"date":"2024-1-15","weekdayIndex":"2","matchStatus":"completed","isWin":"True"},
        {"date":"2024-1-15","weekdayIndex":"2","matchStatus":"completed","isWin":"true"},
        {"date":"2024-1-15","weekdayIndex":"2","matchStatus":"completed","isWin":"False"},
        {"date":"2024-1-15","weekdayIndex":"3","matchStatus":"started","isWin":"False"}]})";
    WeeklyWendlController* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->currentWeekIndex, 3);
    EXPECT_EQ(hub->weeklyTavernWendlFailedIndex, 2);
    // The week text runs from Monday to Friday, so a week starting on the 15th ends on the 19th.
    EXPECT_NE(hub->weekText->text.find("1/15/2024-1/19/2024"), std::string::npos)
        << hub->weekText->text;
    // Pins the order of the requests: the rows of all players are asked for first, the player's
    // own second, both under the Monday's date.
    EXPECT_EQ(server->asked.front(), "all 2024-1-15");
    EXPECT_EQ(server->asked.at(1), "own me-123 2024-1-15");

    for (int day = 1; day <= 5; ++day) {
        EXPECT_FALSE(Card(*hub, day).canPlayThisTavern) << day;
    }
    EXPECT_TRUE(Card(*hub, 2).gate.showFailedMark);
    EXPECT_TRUE(Card(*hub, 2).leaderboardButton->activeSelf());
    EXPECT_FALSE(Card(*hub, 2).bountyUI->activeSelf());
    EXPECT_EQ(Card(*hub, 2).playersText->text, "Players: 3");
    EXPECT_EQ(Card(*hub, 2).completedText->text, "Won: 66%");
    EXPECT_TRUE(Card(*hub, 3).leaderboardButton->activeSelf());
    EXPECT_TRUE(Card(*hub, 3).timeLeftText->activeSelf());
    // At 20:00:00 there are 3:59:59 left until 23:59:59, and one tick has passed since the hub
    // opened.
    EXPECT_EQ(Card(*hub, 3).timeLeftText->text, "03:59:58");
    for (int day : {4, 5}) {
        EXPECT_FALSE(Card(*hub, day).leaderboardButton->activeSelf());
        EXPECT_FALSE(Card(*hub, day).playersText->activeSelf());
    }
    // On weekdays the week's board rests.
    EXPECT_FALSE(hub->leaderboardButton->interactable);
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "weekly-hub.png").string()));
}

TEST_F(WeeklyHub, OnMondayOnlyMondayCanBePlayedAndItsStartLeadsIntoTheRun) {
    source.localDate = At(2024, 1, 15, 9);
    // Two seconds before midnight by the device clock, while the source says nine in the morning:
    // the countdown has one second left, but the day stays Monday.
    deviceTime = At(2024, 1, 15, 23, 59, 58);
    WeeklyWendlController* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(Card(*hub, 1).canPlayThisTavern);
    for (int day = 2; day <= 5; ++day) {
        EXPECT_FALSE(Card(*hub, day).canPlayThisTavern);
        EXPECT_FALSE(Card(*hub, day).completedText->activeSelf());
    }
    // Monday's bounty and difficulty: always the slime's.
    EXPECT_EQ(Card(*hub, 1).tavern.tavernBoss, Card::CardName::SleepySlime);
    // The countdown stopped a second before midnight and keeps its last text.
    EXPECT_EQ(Card(*hub, 1).timeLeftText->text, "00:00:01");
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "weekly-card.png").string()));

    // The detail card's start button plays the day.
    Click(h, Card(*hub, 1).tavernInfoButton);
    h.Advance(1.2);
    // The detail card is looked up only after time has passed for it to open. It must carry over
    // both the permission to play and the weekday, as its start button relies on them.
    auto* detail = Find<TavernMapDetailMenuController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->canPlayThisTavern);
    EXPECT_EQ(detail->weekIndex, 1);
    detail->weeklyPlay();
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return SceneIsUp("GameScene"); }, 20));
    // The start is reported to the server with the weekday, and since it is accepted the run loads
    // in weekly mode at tavern 1.
    EXPECT_EQ(server->asked.back(), "start 1");
    EXPECT_EQ(progress->currentGameMode, GameBoardState::GameMode::weekly);
    EXPECT_EQ(progress->weeklyTavernWendlData.taverns->currentTavernLevel, 1);
}

// The detail card has to take its boss from the week's tavern. With the normal run removed, a
// lookup that went through that run would find nothing.
TEST_F(WeeklyHub, ADaysDetailCardShowsItsBossInTheMiddleOfTheViewWithoutANormalRun) {
    source.localDate = At(2024, 1, 16, 9);
    deviceTime = At(2024, 1, 16, 9);
    Complete(1);
    // A player who has only ever played the weekly mode has no normal run.
    progress->normalGameData.taverns.reset();
    WeeklyWendlController* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(Card(*hub, 2).canPlayThisTavern);

    // Starts before the tap so that a failed card lookup while the detail card opens is caught.
    LogCapture log;
    Click(h, Card(*hub, 2).tavernInfoButton);
    h.Advance(1.2);
    auto* detail = Find<TavernMapDetailMenuController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(log.Contains("no card of the database"));
    // The leading colons are needed because the fixture's Card method hides the type's name in
    // here.
    const ::Card* boss = detail->tavernMapItem->bossCard;
    ASSERT_NE(boss, nullptr) << "the day's boss card is shown";
    ASSERT_TRUE(boss->currentCardData.has_value());
    EXPECT_EQ(boss->currentCardData->cardName, Card(*hub, 2).tavern.tavernBoss);

    // Open, the card fits the view's height and stands in its middle.
    const platform::Vector3 centre = detail->panel->position();
    EXPECT_NEAR(centre.x, 0, 1);
    EXPECT_NEAR(centre.y, 0, 1);
    // The panel's own height times its world scale is the height on screen. It has to fall between
    // half the view and the whole view, so a card that is tiny or cut off fails.
    const float height = TavernMapDetailMenuController::panelSize.y * detail->panel->lossyScale().y;
    EXPECT_LT(height, UIUtility::viewHeight);
    EXPECT_GT(height, UIUtility::viewHeight * 0.5f);
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "weekly-day-detail.png").string()));
}

TEST_F(WeeklyHub, ARefusedStartOrAPlayerWithoutANameStaysInTheHub) {
    source.localDate = At(2024, 1, 15, 9);
    // The request itself works, but the server says no. The start is still reported, and the scene
    // must not change.
    server->acceptStart = false;
    WeeklyWendlController* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    Card(*hub, 1).Play();
    h.Advance(1);
    EXPECT_EQ(server->asked.back(), "start 1");
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "WeeklyWendlScene");

    // No name: the popup is asked for one; closed without one, nothing is reported.
    progress->generalSaveData.userID.clear();
    int asked = 0;
    const platform::SceneObject* host = nullptr;
    // Stands in for the name popup: it notes where it was opened and reports itself done without
    // setting a name. It refers to local variables of this test, which is another reason for
    // TearDown to clear the hook.
    WeeklyWendlMenuItemController::openUsernamePopup = [&asked, &host](platform::SceneObject& under,
                                                                       bool& done) {
        ++asked;
        host = &under;
        done = true;
    };
    // Removes the earlier requests, so an empty list at the end proves that this second try sent
    // nothing.
    server->asked.clear();
    Card(*hub, 1).Play();
    h.Advance(1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(host, hub->frame) << "the popup is laid out in the hub's scaled layout units";
    EXPECT_TRUE(server->asked.empty());
}

// The date is valid, so the outdated build alone has to stop the hub: its start still finishes,
// but no week text is written and no card is set up.
TEST_F(WeeklyHub, AnOutdatedBuildShowsTheVersionPopupAndNoWeek) {
    source.latest = false;
    source.localDate = At(2024, 1, 15, 9);
    WeeklyWendlController* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(Find<WeeklyVersionMenuController>(), nullptr);
    EXPECT_TRUE(hub->weekText->text.empty());
    EXPECT_FALSE(Card(*hub, 1).isSetUp);
}

TEST_F(WeeklyHub, WithoutTheServerDateOrTheOwnRowsTheCardsStayUnset) {
    struct Case {
        bool date;
        bool ownRows;
    };
    // The order of the cases matters: the second one removes the own rows for good, so the case
    // that still needs them runs first.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        source.localDate = c.date ? std::optional(At(2024, 1, 16)) : std::nullopt;
        if (!c.ownRows) {
            server->ownRows.reset();
        }
        // A new capture per case, so a message from one case cannot count for the next.
        LogCapture log;
        WeeklyWendlController* hub = OpenHub();
        ASSERT_NE(hub, nullptr);
        EXPECT_FALSE(Card(*hub, 1).isSetUp);
        EXPECT_FALSE(hub->weekText->text.empty());
        // The error belongs to the missing own rows alone; without a date this message must not
        // appear.
        EXPECT_EQ(log.Contains("Error requesting player data"), !c.ownRows);
        // The week's board still follows the day when the date came.
        EXPECT_EQ(hub->leaderboardButton->interactable, !c.date ? true : false);
    }
}

// On Saturday the week's board is up without a tap, so its reply has to be set before the hub
// opens.
TEST_F(WeeklyHub, OnSaturdayTheWeeksBoardOpensWithSharedRanksAndTheOwnRow) {
    source.localDate = At(2024, 1, 20, 10);
    Complete(1);
    // The scores are 120, 95, 120, 80 and 95, in a mixed order. Ann and Me share first place, Bo
    // and Di second, and Cy is third. Ties keep the order of this list, so Ann stands above Me.
    std::vector<std::string> entries{
        Entry("a", "Ann", 120, Summary(120, 3)), Entry("b", "Bo", 95, Summary(95, 2)),
        Entry("me-123", "Me", 120, Summary(120, 5)), Entry("c", "Cy", 80, Summary(80, 1)),
        Entry("d", "Di", 95, Summary(95, 2))};
    server->weeklyBoard = BoardOf(entries);
    WeeklyWendlController* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    auto* board = Find<WeeklyWendlResultMenuController>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(server->asked.back(), "weekly 2024-1-15");
    EXPECT_EQ(board->headlineText->text,
              LocManager::GetText("button.weekly") + ", January 15, 2024");
    ASSERT_EQ(board->rows.size(), 5u);
    std::vector<std::string> ranks;
    for (const auto* row : board->rows) {
        ranks.push_back(row->rankText->text + row->usernameText->text);
    }
    EXPECT_EQ(ranks, (std::vector<std::string>{"1.Ann", "1.Me", "2.Bo", "2.Di", "3.Cy"}));
    EXPECT_TRUE(board->userResult->activeSelf());
    // The own row repeats the shared first rank, and its 5/5 comes from the five beaten taverns in
    // the entry's summary.
    EXPECT_EQ(board->userResult->rankText->text, "1.");
    EXPECT_EQ(board->userResult->tavernsText->text, "5/5");
    EXPECT_FALSE(board->userErrorText->activeSelf());
    EXPECT_FALSE(board->erorText->activeSelf());
    // Every day is closed; the completed Monday keeps its board.
    for (int day = 1; day <= 5; ++day) {
        EXPECT_FALSE(Card(*hub, day).canPlayThisTavern);
    }
    EXPECT_TRUE(Card(*hub, 1).leaderboardButton->activeSelf());
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "weekly-leaderboard.png").string()));
}

TEST_F(WeeklyHub, ADaysBoardShowsHostileEntriesSafely) {
    source.localDate = At(2024, 1, 16, 10);
    // Monday has to be completed, as its board button is tapped below.
    Complete(1);
    // Four entries that parse as a board but go wrong inside: markup in the name, an unknown game
    // mode, a summary that is no JSON, and equipment at an odd position. Falling scores keep them
    // in this order, so the row indexes below match.
    std::vector<std::string> entries{
        Entry("x1", "<color=#ff0000>Mallory</color><link=\"x\">", 300, Summary(300, 1)),
        Entry("x2", "Broken", 200, "{\"gameMode\":\"NoSuchMode\",\"gold\":5}"),
        Entry("x3", "Garbage", 150, "not json at all"),
        Entry(
            "x4", "Grid", 100,
            R"({"gameMode":"weekly","isWin":true,"gold":9,"playerEquipment":{"equipment":[{"x":-99}]}})")};
    server->dailyBoard = BoardOf(entries);
    WeeklyWendlController* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    // Starts after the hub is open, so it holds only what opening the day's board logs.
    LogCapture log;
    Click(h, Card(*hub, 1).leaderboardButton);
    h.Advance(1.5);
    auto* board = Find<WeeklyWendlDailyResultMenu>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(server->asked.back(), "daily 2024-1-15 1");
    ASSERT_EQ(board->rows.size(), 4u);
    const WeeklyWendlResultItemController& mallory = *board->rows[0];
    // The name must show no opening bracket and create no link, yet the row keeps its summary: an
    // odd name does not cost the entry its details.
    EXPECT_EQ(mallory.usernameText->text.find('<'), std::string::npos);
    EXPECT_TRUE(mallory.usernameText->links().empty());
    EXPECT_TRUE(mallory.highscore.has_value());
    // Rows 1 and 2 have summaries that cannot be read. They stay on the board, but without the
    // equipment button and tavern count that need a summary.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_FALSE(board->rows[i]->highscore.has_value()) << i;
        EXPECT_FALSE(board->rows[i]->equipmentButton->activeSelf()) << i;
        EXPECT_FALSE(board->rows[i]->tavernsText->activeSelf()) << i;
    }
    // The row without its summary shows the board's score.
    EXPECT_NE(board->rows[1]->scoreText->text.find("200"), std::string::npos);
    // The player has no entry on this board.
    EXPECT_FALSE(board->userResult->activeSelf());
    EXPECT_EQ(board->userErrorText->text, "You have no score here yet.");
    // Opening a day's board turns the hub's buttons off.
    EXPECT_FALSE(Card(*hub, 1).tavernInfoButton->interactable);
    // Nothing another player sent reaches the log.
    for (const char* fragment : {"x1", "x2", "x3", "Mallory", "NoSuchMode"}) {
        EXPECT_FALSE(log.Contains(fragment)) << fragment;
    }
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "weekly-daily-board.png").string()));

    // A summary that reads, even with odd equipment, opens the run's equipment view; a second
    // tap while it is open does nothing.
    WeeklyWendlResultItemController* grid = board->rows[3];
    // These steps run only if the fourth summary was read; otherwise the test goes on to closing
    // the board.
    if (grid->highscore) {
        grid->DisplayEquipment();
        grid->DisplayEquipment();
        h.Advance(2.5);
        // The flag is what blocks the second tap: it stays off while the equipment view is open
        // and comes back once that has closed.
        EXPECT_FALSE(grid->canDisplayInventory);
        auto* view = Find<EquipmentMenuController>();
        ASSERT_NE(view, nullptr);
        view->Close();
        h.Advance(3);
        EXPECT_TRUE(grid->canDisplayInventory);
    }
    board->Close();
    h.Advance(1.5);
    EXPECT_EQ(Find<WeeklyWendlDailyResultMenu>(), nullptr);
    // The buttons come back, but the week's board still rests on a weekday.
    EXPECT_TRUE(Card(*hub, 1).tavernInfoButton->interactable);
    // Turning the buttons back on must not simply enable them all, since this one follows the
    // weekday.
    EXPECT_FALSE(hub->leaderboardButton->interactable);
}

// No reply and a reply that is not JSON end the same way, with the loading texts in place. Only a
// board that was read and has no entries gets the texts about missing scores.
TEST_F(WeeklyHub, BoardsThatFailOrAreEmptySaySo) {
    source.localDate = At(2024, 1, 20, 10);
    struct Case {
        std::optional<std::string> reply;
        const char* list;
        const char* own;
    };
    for (const Case& c : {Case{std::nullopt, "Loading...", "Loading..."},
                          Case{std::string("<html>bad gateway</html>"), "Loading...", "Loading..."},
                          Case{BoardOf({}), "No scores yet.", "You have no score here yet."}}) {
        server->weeklyBoard = c.reply;
        WeeklyWendlController* hub = OpenHub();
        ASSERT_NE(hub, nullptr);
        auto* board = Find<WeeklyWendlResultMenuController>();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->erorText->text, c.list);
        EXPECT_EQ(board->userErrorText->text, c.own);
        EXPECT_TRUE(board->rows.empty());
    }
}

// Wednesday is day 3 and lights slot 2, Sunday falls back to the last slot, 4, and without a date
// the slot is -1. The character shows in all three cases, but the boss only when there is a date.
TEST_F(WeeklyHub, TheWeeklySignShowsTheDayAndTheBeatenBosses) {
    struct Case {
        const char* name;
        std::optional<CalendarTime> date;
        int slot;
    };
    Complete(1);
    // A lost day is completed too, so this checks that the gems follow the beaten boss and not the
    // completed flag.
    Complete(2, false);
    for (const Case& c : {Case{"Wednesday", At(2024, 1, 17), 2}, Case{"Sunday", At(2024, 1, 21), 4},
                          Case{"NoDate", std::nullopt, -1}}) {
        source.localDate = c.date;
        auto* sign =
            platform::SceneManager::Get().sceneRoot().CreateChild<WeeklyWendlTavernUIController>();
        ASSERT_TRUE(AdvanceUntil(
            h, [sign] { return sign->isDone; }, 2))
            << c.name;
        EXPECT_EQ(sign->daySlot, c.slot) << c.name;
        EXPECT_EQ(sign->characterIcon->alpha(), 1.0f) << c.name;
        EXPECT_NE(sign->characterIcon->texture, nullptr) << c.name;
        for (int day = 0; day < 5; ++day) {
            const auto i = static_cast<std::size_t>(day);
            // With slot -1 no day matches, so all five stones stay off.
            EXPECT_EQ(sign->weekdayStones[i]->activeSelf(), day == c.slot) << c.name << day;
            // Only Monday's boss was beaten.
            EXPECT_EQ(sign->gemStones[i]->activeSelf(), day == 0 && c.slot >= 0) << c.name << day;
        }
        EXPECT_EQ(sign->bossIcon->alpha(), c.slot >= 0 ? 1.0f : 0.0f) << c.name;
        // The old sign is destroyed and given a frame to go before the next case creates its own.
        platform::Destroy(sign);
        h.StepFrames(1);
    }
}

// The name ends up in both the test's name and the screenshot's file name, so it has to be unique
// and hold only letters, digits and underscores.
struct FigureCase {
    std::string name;
    Character::CharacterName character;
};

// Adds a parameter to the hub's fixture, so each character gets a fresh launch and week.
class WeeklyHubFigure : public WeeklyHub, public ::testing::WithParamInterface<FigureCase> {};

// Whatever the week's character, it stands above the Equipment button, not behind it.
TEST_P(WeeklyHubFigure, StandsClearOfTheEquipmentButton) {
    source.localDate = At(2024, 1, 17, 20);
    // Replaces the generated week's character before the hub opens.
    progress->weeklyTavernWendlData.character.characterName = GetParam().character;
    WeeklyWendlController* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    // The search is limited to the hub's anchor, so that a figure elsewhere is not measured by
    // mistake.
    const auto* figure = Find<CharacterSelectionItem>(*hub->characterAnchor);
    ASSERT_NE(figure, nullptr);
    const platform::Rect frame = figure->normalButton->HitBounds();
    const platform::Rect button = hub->equipmentButton->HitBounds();
    // The figure's tap frame runs a little below its feet.
    EXPECT_GE(frame.y, button.y + button.height - 0.05f * frame.height)
        << "figure from " << frame.y << ", button up to " << button.y + button.height;
    ASSERT_TRUE(h.app().SaveScreenshot(
        (Harness::OutputFolder() / ("weekly-hub-" + GetParam().name + ".png")).string()));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, WeeklyHubFigure,
    ::testing::Values(FigureCase{"Rogue", Character::CharacterName::Rogue},
                      FigureCase{"FlameMage", Character::CharacterName::FlameMage},
                      FigureCase{"FrostWarden", Character::CharacterName::FrostWarden},
                      FigureCase{"Mechanica", Character::CharacterName::Mechanica},
                      FigureCase{"BloodCultist", Character::CharacterName::BloodCultist},
                      FigureCase{"Necromancer", Character::CharacterName::Necromancer}),
    [](const auto& p) { return p.param.name; });

}  // namespace
