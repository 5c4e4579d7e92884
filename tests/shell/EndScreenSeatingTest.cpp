/*
 * Checks the rules behind the end screen without opening a scene: which defeated bosses sit where,
 * how large they are drawn, how gold becomes coins, and which mug level and collection pace
 * follow. The seating cases replace the random draw with a scripted list of indices, so each case
 * has one exact result, compared in order. The gold cases send an amount through CoinWorths first
 * and hand the number of coins, not the gold, to SecondsPerCoin. Larger amounts are checked by
 * coin count, exact total and even sharing.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "data/Tavern.h"
#include "shell/EndScreenController.h"
#include "shell/EndScreenSeating.h"

namespace {

using Boss = Tavern::TavernBossName;
using end_screen_seating::Seat;
using end_screen_seating::SeatedBoss;

struct Placed {
    Boss boss;
    Seat seat;
    int order;
    // Makes vector comparison element by element, so a wrong sequence of entries fails just like a
    // wrong seat or sorting order.
    bool operator==(const Placed&) const = default;
};

// Lets the test framework print readable entries when the vectors differ; it is found because it
// stands in the same namespace as Placed. The seat appears as its number.
std::ostream& operator<<(std::ostream& out, const Placed& placed) {
    return out << platform::EnumName(placed.boss) << "@" << static_cast<int>(placed.seat) << "/"
               << placed.order;
}

struct SeatingCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits or underscores.
    std::string name;
    std::vector<Boss> bosses;
    // The indices the draw hands out, in order (0 once these run out).
    std::vector<int> picks;
    // SleepySlime is expected first, at order 7, whether or not the bosses name it.
    std::vector<Placed> expected;
};

class EndScreenSeating : public ::testing::TestWithParam<SeatingCase> {};

TEST_P(EndScreenSeating, SeatsTheRunsBossesInOrder) {
    // The parameter is const, so the indices are copied into a queue that the draw can use up. The
    // lambda captures it by reference and takes one index per call.
    std::deque<int> picks(GetParam().picks.begin(), GetParam().picks.end());
    const std::vector<SeatedBoss> seated =
        end_screen_seating::SeatBosses(GetParam().bosses, [&picks](int count) {
            // A draw from no candidates has no valid answer. The scripted index is returned
            // without being compared with count, so a case must list indices that fit the bosses
            // still waiting.
            EXPECT_GE(count, 1);
            int index = 0;
            if (!picks.empty()) {
                index = picks.front();
                picks.pop_front();
            }
            return index;
        });
    // Copied into Placed, which brings the comparison and the printing that EXPECT_EQ needs.
    std::vector<Placed> placed;
    for (const SeatedBoss& entry : seated) {
        placed.push_back({entry.boss, entry.seat, entry.sortingOrder});
    }
    EXPECT_EQ(placed, GetParam().expected);
}

// Picks index the bosses still waiting. With {3, 0, 1, 0} and Goblin, Skeleton, Ghoul, Lich: 3
// takes Lich for slotCBack, 0 takes Goblin for slotLBack, 1 of Skeleton and Ghoul takes Ghoul for
// slotLFront, and 0 leaves Skeleton for slotRBack. With VampireBoss but no RevengeBoss, slotRBack
// is used twice, at order 4 and then 3, and slotCBack stays empty. A lone ordinary boss also goes
// to slotRBack.
INSTANTIATE_TEST_SUITE_P(
    EndScreen, EndScreenSeating,
    ::testing::Values(SeatingCase{"AnEmptyListStillShowsTheSleepingCreature",
                                  {},
                                  {},
                                  {{Boss::SleepySlime, Seat::hoerniSlot, 7}}},
                      SeatingCase{"FixedSeatsThenTheLastBossInFront",
                                  {Boss::SleepySlime, Boss::RevengeBoss, Boss::VampireBoss,
                                   Boss::OgreKing, Boss::IceQueen},
                                  {},
                                  {{Boss::SleepySlime, Seat::hoerniSlot, 7},
                                   {Boss::RevengeBoss, Seat::impSlot, 8},
                                   {Boss::VampireBoss, Seat::batSlot, 3},
                                   {Boss::OgreKing, Seat::slotLBack, 2},
                                   {Boss::IceQueen, Seat::slotLFront, 6}}},
                      SeatingCase{"FourOrdinaryBossesFillTheFreeSeats",
                                  {Boss::SleepySlime, Boss::GoblinKing, Boss::SkeletonKing,
                                   Boss::GhoulKing, Boss::LichKing},
                                  {3, 0, 1, 0},
                                  {{Boss::SleepySlime, Seat::hoerniSlot, 7},
                                   {Boss::LichKing, Seat::slotCBack, 3},
                                   {Boss::GoblinKing, Seat::slotLBack, 2},
                                   {Boss::GhoulKing, Seat::slotLFront, 6},
                                   {Boss::SkeletonKing, Seat::slotRBack, 3}}},
                      SeatingCase{"TheVampireWithoutTheImpSendsTwoPicksToTheRightBack",
                                  {Boss::VampireBoss, Boss::GoblinKing, Boss::SkeletonKing,
                                   Boss::GhoulKing, Boss::LichKing},
                                  {},
                                  {{Boss::SleepySlime, Seat::hoerniSlot, 7},
                                   {Boss::VampireBoss, Seat::batSlot, 3},
                                   {Boss::GoblinKing, Seat::slotRBack, 4},
                                   {Boss::SkeletonKing, Seat::slotLBack, 2},
                                   {Boss::GhoulKing, Seat::slotLFront, 6},
                                   {Boss::LichKing, Seat::slotRBack, 3}}},
                      SeatingCase{"ALoneBossMovesFromTheCentreToTheRightBack",
                                  {Boss::SleepySlime, Boss::GoblinKing},
                                  {},
                                  {{Boss::SleepySlime, Seat::hoerniSlot, 7},
                                   {Boss::GoblinKing, Seat::slotRBack, 3}}},
                      SeatingCase{"BossesBeyondTheSeatsAreLeftOut",
                                  {Boss::GoblinKing, Boss::SkeletonKing, Boss::GhoulKing,
                                   Boss::LichKing, Boss::IceQueen, Boss::BigSlime},
                                  {},
                                  {{Boss::SleepySlime, Seat::hoerniSlot, 7},
                                   {Boss::GoblinKing, Seat::slotCBack, 3},
                                   {Boss::SkeletonKing, Seat::slotLBack, 2},
                                   {Boss::GhoulKing, Seat::slotLFront, 6},
                                   {Boss::LichKing, Seat::slotRBack, 3}}}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(EndScreenSeatingRules, OnlyCompletedTavernsBringTheirBoss) {
    std::vector<Tavern> taverns(3);
    taverns[0].tavernBossName = Boss::OgreKing;
    taverns[0].tavernCompleted = true;
    // Completion is left at its default here, so IceQueen must be missing from the result while
    // the other two keep their order.
    taverns[1].tavernBossName = Boss::IceQueen;
    taverns[2].tavernBossName = Boss::LichKing;
    taverns[2].tavernCompleted = true;
    EXPECT_EQ(end_screen_seating::DefeatedBosses(taverns),
              (std::vector<Boss>{Boss::OgreKing, Boss::LichKing}));
}

// ScaleOf takes the boss alone, so the size cannot depend on the seat. LichKing stands for a boss
// of ordinary size.
TEST(EndScreenSeatingRules, TheGoblinKingIsSmallerAndTheOgreLargerWherever) {
    EXPECT_FLOAT_EQ(end_screen_seating::ScaleOf(Boss::GoblinKing), 0.75f);
    EXPECT_FLOAT_EQ(end_screen_seating::ScaleOf(Boss::OgreKing), 1.3f);
    EXPECT_FLOAT_EQ(end_screen_seating::ScaleOf(Boss::LichKing), 1);
}

struct GoldCase {
    std::string name;
    int gold;
    int mugLevel;
    int secondsPerCoin;
};

class EndScreenGold : public ::testing::TestWithParam<GoldCase> {};

TEST_P(EndScreenGold, ChoosesMugsAndCollectionPace) {
    EXPECT_EQ(EndScreenController::MugLevel(GetParam().gold), GetParam().mugLevel);
    // The pace depends on the number of coins drawn, which equals the gold only while each coin is
    // worth 1.
    const int coins = static_cast<int>(EndScreenController::CoinWorths(GetParam().gold).size());
    EXPECT_EQ(EndScreenController::SecondsPerCoin(coins), GetParam().secondsPerCoin);
}

// The pace column matches the whole-number division 5 / coins: 2 coins give 2, 3 to 5 give 1, and
// 6 or more give 0. No gold also gives 0 and must not divide by zero. The pairs 15/16 and 35/36
// hold two mug thresholds from both sides.
INSTANTIATE_TEST_SUITE_P(
    EndScreen, EndScreenGold,
    ::testing::Values(GoldCase{"NoGold", 0, 0, 0}, GoldCase{"OneCoin", 1, 0, 5},
                      GoldCase{"TwoCoins", 2, 0, 2}, GoldCase{"ThreeCoins", 3, 0, 1},
                      GoldCase{"FiveCoins", 5, 0, 1}, GoldCase{"SixCoins", 6, 0, 0},
                      GoldCase{"Fifteen", 15, 0, 0}, GoldCase{"Sixteen", 16, 1, 0},
                      GoldCase{"Twenty", 20, 1, 0}, GoldCase{"TwentySix", 26, 2, 0},
                      GoldCase{"ThirtyFive", 35, 2, 0}, GoldCase{"ThirtySix", 36, 3, 0},
                      GoldCase{"Forty", 40, 3, 0}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(EndScreenCoins, OneCoinPerGoldUpToTheLimit) {
    EXPECT_TRUE(EndScreenController::CoinWorths(0).empty());
    EXPECT_TRUE(EndScreenController::CoinWorths(-5).empty());
    const std::vector<int> forty = EndScreenController::CoinWorths(40);
    // The parentheses matter: they build forty ones, where braces would build the two elements 40
    // and 1.
    EXPECT_EQ(forty, std::vector<int>(40, 1));
}

TEST(EndScreenCoins, ALargeHoardIsDrawnWithFewerCoinsThatAddUpExactly) {
    // The first amount is the smallest that no longer fits one coin per gold: shared evenly, one
    // coin is worth 2 and the rest 1.
    for (int gold : {EndScreenController::kMaxDrawnCoins + 1, 1000, 12345}) {
        const std::vector<int> worths = EndScreenController::CoinWorths(gold);
        EXPECT_EQ(static_cast<int>(worths.size()), EndScreenController::kMaxDrawnCoins);
        int total = 0;
        for (int worth : worths) {
            total += worth;
        }
        EXPECT_EQ(total, gold);
        // First minus last is the full spread only when the worths run from largest to smallest.
        EXPECT_LE(worths.front() - worths.back(), 1) << "the coins share the gold evenly";
    }
}

}  // namespace
