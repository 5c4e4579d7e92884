// The rules of the world map apart from its views: the graph, the boss and bounty of a tavern,
// its difficulty marks, the paths drawn and the time of day.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/CardData.h"
#include "data/TavernData.h"
#include "progression/WorldMapRules.h"
#include "shell/MainScreenDayTimeController.h"

namespace {

using CardName = CardEnumerations::CardName;
using BossName = Tavern::TavernBossName;
using TavernName = Tavern::TavernName;

// Works for any case struct with a name member. The names end up in the test names, so within a
// suite they must be unique and made of letters, digits or underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// A set of seven taverns in node order, the starting one discovered.
TavernData SevenTaverns() {
    TavernData set;
    for (int node = 0; node < world_map::kNodeCount; ++node) {
        Tavern tavern;
        tavern.tavernName = static_cast<TavernName>(node);
        // Boss values are taken from 1 upwards, so node 0 gets value 1 and node 6 gets value 7.
        tavern.tavernBossName = static_cast<BossName>(node + 1);
        // Keeps list position, node number and map index the same, which is why the tests can
        // write taverns[3] for node 3.
        tavern.tavernMapIndex = node;
        set.taverns.push_back(tavern);
    }
    set.taverns[0].tavernDiscovered = true;
    set.taverns[0].tavernBoss = CardName::SleepySlime;
    return set;
}

struct CandidateCase {
    const char* name;
    std::int32_t lastPlayed;
    // In ascending order, and compared as a list: node 6 gives 0, 1, 5 although its ring
    // neighbours are 5 and 1.
    std::vector<int> candidates;
};

class Candidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(Candidates, AreTheNeighboursOfTheLastPlayedNode) {
    EXPECT_EQ(world_map::CandidateNodes(GetParam().lastPlayed), GetParam().candidates);
}

// Node 0 is the hub and touches all the others; nodes 1 to 6 form a ring around it, so each has
// the hub and two ring neighbours, with 1 and 6 closing the circle. A number outside 0 to 6 gives
// an empty list rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Nodes, Candidates,
    ::testing::Values(CandidateCase{"Hub", 0, {1, 2, 3, 4, 5, 6}},
                      CandidateCase{"Node1WrapsToNode6", 1, {0, 2, 6}},
                      CandidateCase{"Node2", 2, {0, 1, 3}}, CandidateCase{"Node3", 3, {0, 2, 4}},
                      CandidateCase{"Node4", 4, {0, 3, 5}}, CandidateCase{"Node5", 5, {0, 4, 6}},
                      CandidateCase{"Node6WrapsToNode1", 6, {0, 1, 5}},
                      CandidateCase{"BelowTheMap", -1, {}}, CandidateCase{"BeyondTheMap", 7, {}}),
    CaseName<CandidateCase>);

TEST(WorldMapGraph, EveryNodesPathsJoinItToItsNeighbours) {
    // Row n lists the paths of node n. Paths 0 to 5 are the spokes, path p joining the hub to node
    // p + 1. Paths 6 to 11 are the ring: path 6 joins nodes 1 and 2, path 10 joins 5 and 6, and
    // path 11 closes the ring between 6 and 1. Each path therefore appears in exactly two rows.
    const std::vector<std::vector<int>> expected{
        {0, 1, 2, 3, 4, 5}, {0, 6, 11}, {1, 6, 7}, {2, 7, 8}, {3, 8, 9}, {4, 9, 10}, {5, 10, 11}};
    for (int node = 0; node < world_map::kNodeCount; ++node) {
        EXPECT_EQ(world_map::PathsOfNode(node), expected[static_cast<std::size_t>(node)])
            << "node " << node;
        for (int path : world_map::PathsOfNode(node)) {
            const auto ends = world_map::PathEnds(path);
            EXPECT_TRUE(ends[0] == node || ends[1] == node) << "path " << path;
            // The ends are passed in reverse, so the lookup may not depend on the order in which
            // PathEnds returns them.
            EXPECT_EQ(world_map::PathBetween(ends[1], ends[0]), path);
        }
    }
    EXPECT_EQ(world_map::PathBetween(1, 3), std::nullopt) << "nodes two apart have no path";
    EXPECT_EQ(world_map::PathBetween(0, -1), std::nullopt);
}

// The last played tavern is the hub and does not change between the two calls, so both discoveries
// link to it. That leaves a record for each of nodes 0, 3 and 5, the hub's record growing to two
// links instead of a second one being added.
TEST(WorldMapDiscovery, LinksTheTavernBothWaysToTheLastPlayedOneAndCountsIt) {
    TavernData set = SevenTaverns();
    set.currentTavernName = set.taverns[0].tavernName;
    ASSERT_TRUE(world_map::Discover(set, 3));
    ASSERT_TRUE(world_map::Discover(set, 5));

    EXPECT_TRUE(set.taverns[3].tavernDiscovered);
    EXPECT_EQ(set.tavernDiscoverCounter, 2);
    ASSERT_EQ(set.tavernMapData.size(), 3u) << "one record per linked tavern";
    // Collects names over all records of a tavern, so a duplicate record would merge unnoticed
    // here; the size check above rules that out.
    auto linkedTo = [&](TavernName name) {
        std::vector<TavernName> names;
        for (const TavernMapData& record : set.tavernMapData) {
            if (record.Tavern.tavernName == name) {
                for (const Tavern& other : record.connectedToTavern) {
                    names.push_back(other.tavernName);
                }
            }
        }
        return names;
    };
    // The links stand in the order of discovery, node 3 before node 5.
    EXPECT_EQ(linkedTo(set.taverns[0].tavernName),
              (std::vector{set.taverns[3].tavernName, set.taverns[5].tavernName}));
    EXPECT_EQ(linkedTo(set.taverns[3].tavernName), std::vector{set.taverns[0].tavernName});
    EXPECT_EQ(linkedTo(set.taverns[5].tavernName), std::vector{set.taverns[0].tavernName});
}

TEST(WorldMapDiscovery, ALastPlayedTavernOutsideTheSetLeavesTheLinkOut) {
    TavernData set = SevenTaverns();
    // With a name that none of the seven taverns has, there is nothing to link to. The discovery
    // still succeeds and is counted, but no map record is made, not even a one-sided one.
    set.currentTavernName = TavernName::BlueFlame;
    ASSERT_TRUE(world_map::Discover(set, 2));
    EXPECT_TRUE(set.taverns[2].tavernDiscovered);
    EXPECT_EQ(set.tavernDiscoverCounter, 1);
    EXPECT_TRUE(set.tavernMapData.empty());
    EXPECT_FALSE(world_map::Discover(set, 7)) << "no node 7";
}

// Level 2 is the level reached after the first tavern, and the only one of those tested that
// allows two discoveries.
TEST(WorldMapDiscovery, TheQuotaIsTwoAfterTheFirstTavernAndOneLater) {
    EXPECT_EQ(world_map::DiscoveryQuota(2), 2);
    for (std::int32_t level : {1, 3, 4, 5, 6}) {
        EXPECT_EQ(world_map::DiscoveryQuota(level), 1) << "level " << level;
    }
}

struct BossCase {
    const char* name;
    std::int32_t index;
    // Empty when the index has no boss, which is the case on both sides of the range 1 to 5.
    std::optional<CardName> boss;
};

class BossByIndex : public ::testing::TestWithParam<BossCase> {};

TEST_P(BossByIndex, FollowsTheFamilysNumberedBosses) {
    EXPECT_EQ(world_map::BossCardName(BossName::GoblinKing, GetParam().index), GetParam().boss);
}

// The index counts from 1 and does not equal the number in the card's name: index 1 is the slime,
// index 2 the family's first boss, indexes 3 and 4 share the second, and index 5 is the third.
INSTANTIATE_TEST_SUITE_P(Indexes, BossByIndex,
                         ::testing::Values(BossCase{"First", 1, CardName::SleepySlime},
                                           BossCase{"Second", 2, CardName::GoblinKing1},
                                           BossCase{"Third", 3, CardName::GoblinKing2},
                                           BossCase{"Fourth", 4, CardName::GoblinKing2},
                                           BossCase{"Fifth", 5, CardName::GoblinKing3},
                                           BossCase{"Zero", 0, std::nullopt},
                                           BossCase{"Sixth", 6, std::nullopt}),
                         CaseName<BossCase>);

TEST(WorldMapTavernButton, ShowsTheBossOfThePlaceTheTavernTakesInTheRun) {
    TavernData set = SevenTaverns();
    // A reference into the set, so the boss set next is also seen by the functions that receive
    // the whole set. It stays valid below because only the completion order grows, not the list of
    // taverns.
    Tavern& waiting = set.taverns[4];
    waiting.tavernBossName = BossName::SkeletonKing;
    set.tavernCompletionOrder = {set.taverns[0].tavernName, set.taverns[1].tavernName};
    // Two taverns are completed, so this one would be the third; index 3 leads to the family's
    // second boss, SkeletonKing2.
    EXPECT_EQ(world_map::CompletionIndex(set, waiting), 3);
    EXPECT_EQ(world_map::ButtonBossCard(set, waiting), CardName::SkeletonKing2);

    set.tavernCompletionOrder.push_back(waiting.tavernName);
    // One more tavern after it brings the list to four. A completed tavern's place comes from its
    // position in the list, so it stays 3 and does not become 5.
    set.tavernCompletionOrder.push_back(set.taverns[2].tavernName);
    EXPECT_EQ(world_map::CompletionIndex(set, waiting), 3) << "its place once completed third";
    EXPECT_EQ(world_map::CompletionIndex(set, set.taverns[0]), 1);
    EXPECT_EQ(world_map::ButtonBossCard(set, set.taverns[0]), CardName::SleepySlime)
        << "the starting tavern keeps its slime whatever its place";
}

struct DetailBossCase {
    const char* name;
    // Set for a weekday's boss, where it takes the place of the level; empty for a normal run.
    std::optional<std::int32_t> weekIndex;
    std::int32_t level;
    bool completed;
    CardName boss;
};

class DetailBoss : public ::testing::TestWithParam<DetailBossCase> {};

// Three sources are told apart. With a week index, that index picks the boss: day 1 at level 4
// gives the slime although the level alone would not. Without one, a completed tavern shows the
// boss stored in it, and an uncompleted one shows the boss for the current level, such as
// IceQueen2 at level 3.
TEST_P(DetailBoss, ComesFromThePlayedBossTheWeekOrTheLevel) {
    const DetailBossCase& c = GetParam();
    TavernData set = SevenTaverns();
    set.currentTavernLevel = c.level;
    // A copy, so the changes below do not reach the set; DetailBossCard gets the tavern
    // separately.
    Tavern tavern = set.taverns[3];
    tavern.tavernBossName = BossName::IceQueen;
    tavern.tavernCompleted = c.completed;
    // Stored in each case, also the uncompleted ones. At levels 3 and 5 the expected card differs
    // from it, which shows that it is ignored until the tavern is completed.
    tavern.tavernBoss = CardName::IceQueen1;
    EXPECT_EQ(world_map::DetailBossCard(&set, tavern, c.weekIndex), c.boss);
    if (c.weekIndex) {
        EXPECT_EQ(world_map::DetailBossCard(nullptr, tavern, c.weekIndex), c.boss)
            << "a weekday's boss needs no normal run";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, DetailBoss,
    ::testing::Values(DetailBossCase{"NextLevel3", std::nullopt, 3, false, CardName::IceQueen2},
                      DetailBossCase{"NextLevel5", std::nullopt, 5, false, CardName::IceQueen3},
                      DetailBossCase{"CompletedShowsThePlayedBoss", std::nullopt, 4, true,
                                     CardName::IceQueen1},
                      DetailBossCase{"WeekDay1", 1, 4, false, CardName::SleepySlime},
                      DetailBossCase{"WeekDay2", 2, 4, false, CardName::IceQueen1},
                      DetailBossCase{"WeekDay3", 3, 1, false, CardName::IceQueen2},
                      DetailBossCase{"WeekDay4", 4, 1, false, CardName::IceQueen2},
                      DetailBossCase{"WeekDay5", 5, 1, false, CardName::IceQueen3}),
    CaseName<DetailBossCase>);

// The level is read from the set, so with neither a set nor a week index there is nothing to
// choose by, and the result is empty even though the tavern has a boss name.
TEST(WorldMapDetailBoss, HasNoneWithoutARunOrAWeekDay) {
    Tavern tavern = SevenTaverns().taverns[3];
    tavern.tavernBossName = BossName::IceQueen;
    EXPECT_EQ(world_map::DetailBossCard(nullptr, tavern, std::nullopt), std::nullopt);
}

struct MarksCase {
    const char* name;
    std::int32_t amount;
    int lit;
};

class DifficultyMarks : public ::testing::TestWithParam<MarksCase> {};

TEST_P(DifficultyMarks, LightUpByTheAmount) {
    EXPECT_EQ(world_map::LitDifficultyMarks(GetParam().amount), GetParam().lit);
}

// The amounts sit on both sides of each step: 6 and 7 for the first mark, 8 and 9 for the second,
// 14 and 15 for the third. Forty shows that the count stops at three.
INSTANTIATE_TEST_SUITE_P(Amounts, DifficultyMarks,
                         ::testing::Values(MarksCase{"Nothing", 0, 0}, MarksCase{"Six", 6, 0},
                                           MarksCase{"Seven", 7, 1}, MarksCase{"Eight", 8, 1},
                                           MarksCase{"Nine", 9, 2}, MarksCase{"Fourteen", 14, 2},
                                           MarksCase{"Fifteen", 15, 3}, MarksCase{"Forty", 40, 3}),
                         CaseName<MarksCase>);

TEST(WorldMapTavernButton, RoundsDifficultiesToTheEvenNeighbourAtHalves) {
    // The halves are exact in a float, so they are true ties and go to the even side: 0.5 to 0 but
    // 1.5 to 2, and 2.5 also to 2, where rounding halves up would give 1 and 3. Off the tie, 2.51
    // and 3.49 go to the nearest number, 3.
    const std::pair<float, std::int32_t> cases[] = {{0.5f, 0},  {1.5f, 2},  {2.5f, 2},
                                                    {2.51f, 3}, {3.49f, 3}, {-0.5f, 0}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(world_map::RoundHalfEven(value), rounded) << value;
    }
}

// Either part may be missing and then counts as nothing: 12 + 30 with both, 12 without the boss
// card, 30 without the quest.
TEST(WorldMapTavernButton, TheBountyIsTheQuestsRewardAndTheBossesScore) {
    Tavern tavern;
    tavern.tavernQuest = TavernQuest{};
    tavern.tavernQuest->reward = 12;
    CardData boss;
    boss.score = 30;
    EXPECT_EQ(world_map::Bounty(tavern, &boss), 42);
    EXPECT_EQ(world_map::Bounty(tavern, nullptr), 12) << "a boss missing from the database";
    tavern.tavernQuest.reset();
    EXPECT_EQ(world_map::Bounty(tavern, &boss), 30);
}

// Which paths the drawer shows, and which in the travelled colour.
struct PathsCase {
    const char* name;
    // Nodes discovered in addition to node 0, which SevenTaverns has already marked.
    std::vector<int> discovered;
    // Links as pairs of nodes.
    std::vector<std::pair<int, int>> links;
    // Both expected lists are in ascending order, because the test collects them by counting
    // through the path numbers.
    std::vector<int> shown;
    std::vector<int> travelled;
};

class PathsDrawn : public ::testing::TestWithParam<PathsCase> {};

TEST_P(PathsDrawn, FollowTheDiscoveriesAndTheLinks) {
    const PathsCase& c = GetParam();
    TavernData set = SevenTaverns();
    for (int node : c.discovered) {
        set.taverns[static_cast<std::size_t>(node)].tavernDiscovered = true;
    }
    // Links are made directly instead of through Discover, so a case can join two ring nodes
    // without first changing the last played tavern.
    for (const auto& [from, to] : c.links) {
        world_map::Link(set, set.taverns[static_cast<std::size_t>(from)],
                        set.taverns[static_cast<std::size_t>(to)]);
    }
    const auto looks = world_map::PathLooks(set);
    std::vector<int> shown, travelled;
    for (int path = 0; path < world_map::kPathCount; ++path) {
        if (looks[static_cast<std::size_t>(path)].shown) {
            shown.push_back(path);
        }
        if (looks[static_cast<std::size_t>(path)].travelled) {
            travelled.push_back(path);
        }
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(travelled, c.travelled);
}

// A discovered node shows all its paths until it has two links; then it keeps only the linked
// ones, and a path dropped at one end stays hidden. In the third case the hub is linked to 2 and
// 5, so of the spokes only 1 and 4 remain, while nodes 2 and 5 add their ring paths 6, 7, 9 and
// 10. In the last case node 2 has two links as well and loses path 6; node 3 has one link and adds
// path 8, but its spoke 2 stays hidden because of the hub.
INSTANTIATE_TEST_SUITE_P(
    Visits, PathsDrawn,
    ::testing::Values(
        PathsCase{"FirstVisitEverySpoke", {}, {}, {0, 1, 2, 3, 4, 5}, {}},
        PathsCase{"OneDiscoveryKeepsTheOtherSpokes", {2}, {{2, 0}}, {0, 1, 2, 3, 4, 5, 6, 7}, {1}},
        PathsCase{"TwoLinksOfTheHubPruneItsSpokes",
                  {2, 5},
                  {{2, 0}, {5, 0}},
                  {1, 4, 6, 7, 9, 10},
                  {1, 4}},
        PathsCase{"ARingNodeWithTwoLinksKeepsOnlyThem",
                  {2, 3, 5},
                  {{2, 0}, {5, 0}, {3, 2}},
                  {1, 4, 7, 8, 9, 10},
                  {1, 4, 7}}),
    CaseName<PathsCase>);

struct DayCase {
    const char* name;
    // Hours, minutes and seconds.
    MainScreenDayTimeController::LocalTime time;
    // The part of the day that has passed, in whole percent from 0 to 100.
    int share;
    bool day;
};

class TimeOfDay : public ::testing::TestWithParam<DayCase> {};

// The computed share is passed on to IsDay, so the rounding decides between day and night at the
// borders.
TEST_P(TimeOfDay, SharesTheDayAndPicksTheAmbience) {
    const DayCase& c = GetParam();
    const int share = MainScreenDayTimeController::DayShare(c.time);
    EXPECT_EQ(share, c.share);
    EXPECT_EQ(world_map::IsDay(share), c.day);
}

// One percent of a day is 864 seconds. 2:31:12 is 9072 seconds, exactly 10.5, and the tie goes to
// the even 10, still night; one second later it is 11 and day. 19:04:48 is exactly 79.5 and goes
// to the even 80, which is night again, so day covers the shares 11 to 79. The last second of the
// day rounds up to 100.
INSTANTIATE_TEST_SUITE_P(
    Times, TimeOfDay,
    ::testing::Values(DayCase{"Midnight", {0, 0, 0}, 0, false},
                      DayCase{"OneInTheNight", {1, 0, 0}, 4, false},
                      DayCase{"HalfAtTenRoundsDownToNight", {2, 31, 12}, 10, false},
                      DayCase{"JustAfterIsDay", {2, 31, 13}, 11, true},
                      DayCase{"Noon", {12, 0, 0}, 50, true},
                      DayCase{"LastDayShare", {19, 4, 47}, 79, true},
                      DayCase{"HalfAtEightyRoundsUpToNight", {19, 4, 48}, 80, false},
                      DayCase{"LateEvening", {23, 59, 59}, 100, false}),
    CaseName<DayCase>);

}  // namespace
