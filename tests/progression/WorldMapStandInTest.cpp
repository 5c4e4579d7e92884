// The world map's stand-in goes on to a tavern of the run's set next to the last one played.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progression/WorldMapStandIn.h"

namespace {

struct NextTavernCase {
    const char* name;
    std::int32_t lastPlayedNode;
    std::vector<std::size_t> completedNodes;
    std::optional<std::size_t> next;
};

const NextTavernCase kCases[] = {
    {"FromTheHubTheFirstRingNode", 0, {0}, 1},
    {"ARingNodeGoesOnToItsFirstOpenNeighbour", 1, {0, 1}, 2},
    {"TheRingWrapsFromNodeSixToNodeOne", 6, {0, 6}, 1},
    {"AnOpenHubComesFirst", 4, {4}, 0},
    {"WithBothNeighboursDoneAnyOpenTavern", 3, {0, 2, 3, 4}, 1},
    {"ALastNodeOutsideTheMapCountsAsTheHub", 9, {0, 1}, 2},
    {"NothingLeftWhenEveryTavernIsDone", 2, {0, 1, 2, 3, 4, 5, 6}, std::nullopt},
};

class WorldMapNextTavern : public ::testing::TestWithParam<NextTavernCase> {};

TEST_P(WorldMapNextTavern, PicksTheNextTavernOfTheSet) {
    const NextTavernCase& testCase = GetParam();
    TavernData set;
    set.taverns.resize(7);
    for (std::size_t node = 0; node < set.taverns.size(); ++node) {
        set.taverns[node].tavernMapIndex = 40;
    }
    for (std::size_t node : testCase.completedNodes) {
        set.taverns[node].tavernCompleted = true;
    }
    set.lastPlayedTavernMapIndex = testCase.lastPlayedNode;
    const TavernData before = set;

    EXPECT_EQ(WorldMapStandIn::ChooseNextTavern(set), testCase.next);
    for (std::size_t node = 0; node < set.taverns.size(); ++node) {
        EXPECT_EQ(set.taverns[node].tavernMapIndex, static_cast<std::int32_t>(node));
        set.taverns[node].tavernMapIndex = 40;
    }
    EXPECT_EQ(set, before) << "choosing changes nothing but the node numbers";
}

INSTANTIATE_TEST_SUITE_P(Nodes, WorldMapNextTavern, ::testing::ValuesIn(kCases),
                         [](const auto& named) { return std::string(named.param.name); });

}  // namespace
