/*
 * Checks the rules behind the weekly hub by calling free functions with fixed values, without
 * launching the game or asking a server. The tests follow the data: reply texts are parsed into
 * rows and boards, rows are counted into a day's figures and a failed day, and boards are ranked.
 * Other tests cover what a day's card offers and how dates, countdowns and player names read.
 * Small builders make the rows and boards, and the tests share no changing state, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/WeeklyHubRules.h"
#include "online/WeeklyServerRecords.h"
#include "progression/WorldMapRules.h"
#include "support/Harness.h"

namespace {

using weekly_hub::CardGate;

// One row of the gate table: a name, five inputs for GateCard, then the four expected flags. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. Rows are filled by position, so swapping two of the bool fields would still compile
// and silently change what the rows mean. A failedDay of -1 stands for a week without a lost day.
struct GateCase {
    const char* name;
    int day;
    int today;
    bool completed;
    bool previousCompleted;
    int failedDay;
    bool canPlay;
    bool leaderboard;
    bool players;
    bool failedMark;
};

// Holds no state; it only lets gtest run the gate test once for each row of the table.
class WeeklyCardGate : public ::testing::TestWithParam<GateCase> {};

// The rows pin down how the rules combine. A day later than today offers no play, board or player
// figures, and a missed previous day blocks play. A lost day earlier in the week also blocks play
// but leaves today's board open: Thursday after a lost Wednesday expects canPlay false and
// leaderboard true. No Saturday or Sunday row can be played.
TEST_P(WeeklyCardGate, DecidesWhatTheCardOffers) {
    const GateCase& c = GetParam();
    const CardGate gate =
        weekly_hub::GateCard(c.day, c.today, c.completed, c.previousCompleted, c.failedDay);
    EXPECT_EQ(gate.canPlayThisTavern, c.canPlay);
    EXPECT_EQ(gate.showLeaderboardButton, c.leaderboard);
    EXPECT_EQ(gate.showPlayersAndCompleted, c.players);
    EXPECT_EQ(gate.showFailedMark, c.failedMark);
    // This flag has no column because it follows from two others: bounty and difficulty disappear
    // once the day is completed or marked failed. Friday seen on Monday is neither, so they show
    // before the day is reached.
    EXPECT_EQ(gate.showBountyAndDifficulty, !c.completed && !c.failedMark);
}

// Days: 1 Monday ... 5 Friday; today: 0 Sunday, 1 Monday ... 6 Saturday.
INSTANTIATE_TEST_SUITE_P(
    Days, WeeklyCardGate,
    ::testing::Values(
        GateCase{"MondayOnMonday", 1, 1, false, true, -1, true, false, true, false},
        GateCase{"TuesdayOnMondayNotReached", 2, 1, false, false, -1, false, false, false, false},
        GateCase{"FridayOnMondayNotReached", 5, 1, false, false, -1, false, false, false, false},
        GateCase{"CompletedMondayOnTuesday", 1, 2, true, true, -1, false, true, true, false},
        GateCase{"TuesdayAfterCompletedMonday", 2, 2, false, true, -1, true, false, true, false},
        GateCase{"WednesdayWithTuesdayMissed", 3, 3, false, false, -1, false, false, true, false},
        GateCase{"LostWednesdayOnWednesday", 3, 3, true, true, 3, false, true, true, true},
        GateCase{"ThursdayAfterLostWednesday", 4, 4, false, true, 3, false, true, true, false},
        GateCase{"FridayAfterLostWednesdayOnThursday", 5, 4, false, false, 3, false, false, false,
                 false},
        GateCase{"CompletedDayOnSaturday", 2, 6, true, true, -1, false, true, true, false},
        GateCase{"OpenDayOnSaturday", 3, 6, false, true, -1, false, false, true, false},
        GateCase{"CompletedDayOnSunday", 2, 0, true, true, -1, false, false, false, false},
        GateCase{"LostDayOnSunday", 2, 0, true, true, 2, false, true, false, true}),
    [](const ::testing::TestParamInfo<GateCase>& param) { return std::string(param.param.name); });

// The amounts sit on both sides of the steps at 7, 9 and 15: 6 lights none and 7 one, 8 still one
// and 9 two, 14 still two and 15 three. A negative amount lights none, and 40 stays at three.
TEST(WeeklyHubRules, DifficultyMarksLightAtTheirThresholds) {
    const std::vector<std::pair<int, int>> cases{{-3, 0}, {6, 0},  {7, 1},  {8, 1},
                                                 {9, 2},  {14, 2}, {15, 3}, {40, 3}};
    for (const auto& [amount, lit] : cases) {
        EXPECT_EQ(world_map::LitDifficultyMarks(amount), lit) << amount;
    }
}

// Monday ignores the family it is given. The other four days share three boss cards, so days 3 and
// 4 both give GoblinKing2; a plain step from day to card would get day 4 wrong.
TEST(WeeklyHubRules, TheDaysBossIsTheSlimeOnMondayThenTheFamilysBosses) {
    using Boss = Tavern::TavernBossName;
    using CardName = CardEnumerations::CardName;
    EXPECT_EQ(world_map::BossCardName(Boss::GoblinKing, 1), CardName::SleepySlime);
    EXPECT_EQ(world_map::BossCardName(Boss::GoblinKing, 2), CardName::GoblinKing1);
    EXPECT_EQ(world_map::BossCardName(Boss::GoblinKing, 3), CardName::GoblinKing2);
    EXPECT_EQ(world_map::BossCardName(Boss::GoblinKing, 4), CardName::GoblinKing2);
    EXPECT_EQ(world_map::BossCardName(Boss::GoblinKing, 5), CardName::GoblinKing3);
}

// Takes the rows by value so that a braced list at the call can be moved into the record. Fields
// are filled by position: date, weekday, match status, win flag.
WeeklyTavernWendlPlayerData Rows(std::vector<WeeklyTavernWendlWeekdayData> rows) {
    return WeeklyTavernWendlPlayerData{std::move(rows)};
}

// Only the first three rows count. Dates match with or without leading zeros and with a time
// behind them, and the win flag is read whatever its case, so "True" and "TRUE" are wins and
// "false" is not: three players, two wins. The other rows each fail for one reason, which shows
// which check broke if the count rises.
TEST(WeeklyHubRules, CountsTheCompletedRowsOfTheWeekAndDay) {
    CalendarTime monday;
    monday.year = 2024;
    monday.month = 1;
    monday.day = 15;
    const auto all = Rows({
        {"2024-1-15", "2", "completed", "True"},
        {"2024-01-15 00:00:00", "2", "completed", "false"},
        {"2024-1-15", "2", "completed", "TRUE"},
        {"2024-1-15", "2", "started", "false"},    // not finished
        {"2024-1-8", "2", "completed", "true"},    // last week
        {"2024-1-15", "3", "completed", "true"},   // another day
        {"not a date", "2", "completed", "true"},  // unreadable
        {"2024-1-15", "02", "completed", "true"},  // the day is matched as written
    });
    const weekly_hub::DayStats stats = weekly_hub::CountDay(all, monday, 2);
    EXPECT_EQ(stats.players, 3);
    EXPECT_EQ(stats.wins, 2);
    // Two of three is 66%, cut, not rounded.
    EXPECT_EQ(weekly_hub::CompletionShare(stats), 66);
    // A day nobody has finished must give 0 and not divide by zero.
    EXPECT_EQ(weekly_hub::CompletionShare({0, 0}), 0);
    EXPECT_EQ(weekly_hub::CompletionShare({7, 7}), 100);
    EXPECT_EQ(weekly_hub::CompletionShare({3, 1}), 33);
}

// With lost rows for day 2 and then day 3 the later one wins, so the result is 3. A lost row that
// is only started does not count. The date "d" is not readable, yet the rows are used, so
// FailedDay does not filter by week: callers must pass rows of a single week. Weekdays such as "9"
// or "x" leave the result at -1.
TEST(WeeklyHubRules, TheLastLostCompletedRowIsTheFailedDay) {
    EXPECT_EQ(weekly_hub::FailedDay(Rows({})), -1);
    EXPECT_EQ(weekly_hub::FailedDay(
                  Rows({{"d", "1", "completed", "True"}, {"d", "2", "started", "False"}})),
              -1);
    EXPECT_EQ(weekly_hub::FailedDay(
                  Rows({{"d", "2", "completed", "False"}, {"d", "3", "completed", "false"}})),
              3);
    // A day outside the week is no failed day.
    EXPECT_EQ(weekly_hub::FailedDay(
                  Rows({{"d", "9", "completed", "False"}, {"d", "x", "completed", "False"}})),
              -1);
}

// The end point is 23:59:59, so midnight itself gives 23 * 3600 + 59 * 60 + 59 = 86399 and the
// last second of the day gives 0. The result therefore never reaches a full 86400, which the text
// could not show as a time of day.
TEST(WeeklyHubRules, TheCountdownRunsToOneSecondBeforeMidnight) {
    // Sets only the time of day, as the date has no part in these results.
    const auto at = [](int h, int m, int s) {
        CalendarTime time;
        time.hour = h;
        time.minute = m;
        time.second = s;
        return time;
    };
    EXPECT_EQ(weekly_hub::SecondsToMidnight(at(23, 59, 58)), 1);
    EXPECT_EQ(weekly_hub::SecondsToMidnight(at(23, 59, 59)), 0);
    EXPECT_EQ(weekly_hub::SecondsToMidnight(at(0, 0, 0)), 86399);
    EXPECT_EQ(weekly_hub::CountdownText(1), "00:00:01");
    EXPECT_EQ(weekly_hub::CountdownText(86399), "23:59:59");
    EXPECT_EQ(weekly_hub::CountdownText(3600 + 120 + 3), "01:02:03");
}

// Day and month are both single digits and differ, so order and padding show in the result. The
// short English form pads neither, while German and Japanese pad both. The long form pads the day,
// and between English and German only the month's name changes.
TEST(WeeklyHubRules, DatesReadAsEachLanguageWritesThem) {
    CalendarTime date;
    date.year = 2024;
    date.month = 1;
    date.day = 5;
    EXPECT_EQ(weekly_hub::ShortDateText(date, "English"), "1/5/2024");
    EXPECT_EQ(weekly_hub::ShortDateText(date, "German"), "05.01.2024");
    EXPECT_EQ(weekly_hub::ShortDateText(date, "Japanese"), "2024/01/05");
    EXPECT_EQ(weekly_hub::LongDateText(date, "English"), "January 05, 2024");
    EXPECT_EQ(weekly_hub::LongDateText(date, "German"), "Januar 05, 2024");
}

// Gives the entries the ids "id0", "id1" and so on in the order of the scores, so an index in a
// ranked result can be traced back to its score. Date and summary stay empty because ranking does
// not need them here.
std::vector<WeeklyTavernWendlHighscoreData> Board(const std::vector<std::string>& scores) {
    std::vector<WeeklyTavernWendlHighscoreData> entries;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        entries.push_back({"id" + std::to_string(i), "name", scores[i], "", ""});
    }
    return entries;
}

// Reduces a ranked board to its rank numbers, so a whole sequence can be compared at once.
std::vector<int> Ranks(const weekly_hub::RankedBoard& board) {
    std::vector<int> ranks;
    for (const weekly_hub::RankedEntry& entry : board.shown) {
        ranks.push_back(entry.rank);
    }
    return ranks;
}

// Sorted, the scores are 120, 120, 95, 95, 80. Ranks go up by one per distinct score, so the 95s
// are second and not third, and 80 is third and not fifth.
TEST(WeeklyLeaderboardRanks, EqualScoresShareARankAndTheNextScoreTakesTheNextNumber) {
    const auto board = weekly_hub::Rank(Board({"95", "120", "80", "120", "95"}), "");
    EXPECT_EQ(Ranks(board), (std::vector<int>{1, 1, 2, 2, 3}));
    // Integers, not texts: "95" ranks below "120"; equal scores keep the server's order.
    std::vector<std::size_t> order;
    // RankedEntry::index is the position in the list given to Rank, not in the sorted one. The two
    // 120s stood at 1 and 3, so those positions come first.
    for (const auto& entry : board.shown) {
        order.push_back(entry.index);
    }
    EXPECT_EQ(order, (std::vector<std::size_t>{1, 3, 0, 4, 2}));
    EXPECT_FALSE(board.own.has_value());
}

TEST(WeeklyLeaderboardRanks, TheOwnEntryShowsWithItsTrueRankBeyondTheShownRows) {
    std::vector<std::string> scores;
    // The scores fall from 1000 to 900 without a tie, so rank is position plus one and the last
    // entry lands at 101, just past the shown rows.
    for (int i = 0; i < 101; ++i) {
        scores.push_back(std::to_string(1000 - i));
    }
    auto entries = Board(scores);
    entries[100].userid = "me";
    const auto board = weekly_hub::Rank(entries, "me");
    // Stops the test here if the size is wrong, since back() on an empty list below would be
    // undefined.
    ASSERT_EQ(board.shown.size(), weekly_hub::kShownRows);
    EXPECT_EQ(board.shown.back().rank, 100);
    ASSERT_TRUE(board.own.has_value());
    EXPECT_EQ(board.own->index, 100u);
    EXPECT_EQ(board.own->rank, 101);
    // No id matches no entry, not even one whose id is empty too.
    entries[5].userid = "";
    EXPECT_FALSE(weekly_hub::Rank(entries, "").own.has_value());
}

// Spaces around a number are dropped, but text behind it makes the whole score 0 and does not
// leave the leading 12. A number too large for 64 bits becomes the largest value instead of
// wrapping round to a negative one.
TEST(WeeklyLeaderboardRanks, ScoresThatAreNoIntegersCountAsNothing) {
    EXPECT_EQ(weekly_hub::ScoreValue("120"), 120);
    EXPECT_EQ(weekly_hub::ScoreValue(" 42 "), 42);
    EXPECT_EQ(weekly_hub::ScoreValue("-7"), -7);
    EXPECT_EQ(weekly_hub::ScoreValue("12abc"), 0);
    EXPECT_EQ(weekly_hub::ScoreValue(""), 0);
    EXPECT_EQ(weekly_hub::ScoreValue("99999999999999999999999"), INT64_MAX);
}

// Angle brackets become the look-alike quotes U+2039 and U+203A, so a tag stays readable but is no
// longer a tag. Line breaks and tabs are dropped. Valid UTF-8 such as the two bytes of the u with
// dots passes unchanged, while each byte that is not valid UTF-8 becomes a question mark: \xFF and
// the cut-off \xC3 give two.
TEST(WeeklyLeaderboardNames, OtherPlayersNamesCannotCarryMarkup) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Ann", "Ann"},
        {"<b>Red</b>", "\u2039b\u203ARed\u2039/b\u203A"},
        {"<link=\"x\">tap</link>", "\u2039link=\"x\"\u203Atap\u2039/link\u203A"},
        {"two\nlines\t", "twolines"},
        {"J\xC3\xBCrgen", "J\xC3\xBCrgen"},
        {"bad\xFF\xC3", "bad??"},
        {"\xF5\x80", "??"},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(weekly_hub::DisplayName(name), shown) << name;
    }
    // Long names are cut to 24 characters, so 500 letters cannot overrun a row.
    EXPECT_EQ(weekly_hub::DisplayName(std::string(500, 'a')), std::string(24, 'a'));
}

// Six list items give three entries, because items that are not objects are skipped. Inside an
// entry a number is taken over as text, so 95 reads as "95", while an object in place of a name
// and a missing field both read as empty. One odd field does not lose the entry or the board.
TEST(WeeklyServerReplies, ReadsABoardAndToleratesItsOddities) {
    const auto board = weekly_server_records::ParseHighscore(
        R"({"weeklyTavernWendlHighscoreData":[
             {"userid":"a","username":"Ann","score":"120","date":"2024-1-15","highscoreData":"{}"},
             {"userid":"b","username":{"x":1},"score":95},
             "not an entry", 7, null,
             {"userid":"c"}]})");
    ASSERT_TRUE(board.has_value());
    const auto& entries = board->weeklyTavernWendlHighscoreData;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].username, "Ann");
    EXPECT_EQ(entries[0].highscoreData, "{}");
    EXPECT_EQ(entries[1].username, "");
    EXPECT_EQ(entries[1].score, "95");
    EXPECT_EQ(entries[2].score, "");
}

TEST(WeeklyServerReplies, RepliesThatAreNoBoardFailWithoutQuotingThem) {
    // Has to exist before the first parse so that messages logged on failure are captured. The
    // cut-off reply carries "secret-id", which would show up if a message quoted the reply.
    testing_support::LogCapture log;
    for (const char* reply :
         {"", "RESULT_FAIL", "[1,2]", "{\"weeklyTavernWendlHighscoreData\":7}",
          "{\"weeklyTavernWendlHighscoreData\":[{\"userid\":\"secret-id\"", "\"text\""}) {
        EXPECT_FALSE(weekly_server_records::ParseHighscore(reply).has_value()) << reply;
    }
    EXPECT_FALSE(log.Contains("secret-id"));
    // An object without the list is an empty board, as a fresh one is.
    const auto empty = weekly_server_records::ParseHighscore("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->weeklyTavernWendlHighscoreData.empty());
}

// Scores run from 0 to 976 because of the modulo, and u976 is the first entry with the top score.
// 102 entries share that score, more than are shown, yet its rank must still be 1.
TEST(WeeklyServerReplies, AHugeBoardIsReadAndRankedWhole) {
    std::string reply = R"({"weeklyTavernWendlHighscoreData":[)";
    constexpr int count = 100000;
    for (int i = 0; i < count; ++i) {
        reply += (i ? "," : "");
        reply += R"({"userid":"u)" + std::to_string(i) + R"(","username":"n","score":")" +
                 std::to_string(i % 977) + R"(","date":"","highscoreData":""})";
    }
    reply += "]}";
    const auto board = weekly_server_records::ParseHighscore(reply);
    ASSERT_TRUE(board.has_value());
    ASSERT_EQ(board->weeklyTavernWendlHighscoreData.size(), static_cast<std::size_t>(count));
    const auto ranked = weekly_hub::Rank(board->weeklyTavernWendlHighscoreData, "u976");
    EXPECT_EQ(ranked.shown.size(), weekly_hub::kShownRows);
    ASSERT_TRUE(ranked.own.has_value());
    EXPECT_EQ(ranked.own->rank, 1);
}

// Numbers and booleans become texts here too, so 2 reads as "2" and false as "false". The second
// row lacks its date and status and is still kept.
TEST(WeeklyServerReplies, ReadsWeekdayRows) {
    const auto rows = weekly_server_records::ParsePlayerData(
        R"({"weeklyTavernWendlWeekdayData":[{"date":"2024-1-15","weekdayIndex":"1",
            "matchStatus":"completed","isWin":"True"},{"weekdayIndex":2,"isWin":false}]})");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->weeklyTavernWendlWeekdayData.size(), 2u);
    EXPECT_EQ(rows->weeklyTavernWendlWeekdayData[1].weekdayIndex, "2");
    EXPECT_EQ(rows->weeklyTavernWendlWeekdayData[1].isWin, "false");
    EXPECT_FALSE(weekly_server_records::ParsePlayerData("<html>502</html>").has_value());
}

}  // namespace
