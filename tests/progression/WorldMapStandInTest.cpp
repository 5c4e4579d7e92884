// The world map's stand-in goes on to a tavern of the run's set next to the last one played.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/SceneManager.h"
#include "progression/WorldMapStandIn.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "support/Harness.h"

namespace {

struct NextTavernCase {
    const char* name;
    // May lie outside the map; the case with 9 expects it to be treated as node 0.
    std::int32_t lastPlayedNode;
    std::vector<std::size_t> completedNodes;
    // Empty when no tavern is left to play.
    std::optional<std::size_t> next;
};

// The cases fix the order of preference: an open hub, then an open ring neighbour, then any open
// tavern. From node 1 both 2 and 6 are open and 2 is expected; from node 6 both 5 and 1 are open
// and 1 is expected. From node 3 with 0, 2, 3 and 4 done, the lowest open node, 1, is taken
// although 5 and 6 are open too.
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
        // A number that fits no node, so the check after the choice can tell that each one was
        // rewritten to its position.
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
        // Puts the placeholder back, so the final comparison with the copy ignores the renumbering
        // and catches a change to any other compared field.
        set.taverns[node].tavernMapIndex = 40;
    }
    EXPECT_EQ(set, before) << "choosing changes nothing but the node numbers";
}

INSTANTIATE_TEST_SUITE_P(Nodes, WorldMapNextTavern, ::testing::ValuesIn(kCases),
                         [](const auto& named) { return std::string(named.param.name); });

// Finds the stand-in screen in the scene.
WorldMapStandIn* FindScreen(platform::SceneObject& object) {
    // Depth first, testing the object itself before its children, and stopping at the first match.
    // The pointer is not owned and is null when the tree holds no such screen.
    if (auto* screen = dynamic_cast<WorldMapStandIn*>(&object)) {
        return screen;
    }
    for (const auto& child : object.children()) {
        if (WorldMapStandIn* screen = FindScreen(*child)) {
            return screen;
        }
    }
    return nullptr;
}

TEST(WorldMapStandInScreen, ClosingItStartsTheNextTavernOfTheSetAndStoresTheChoice) {
    testing_support::Harness h;
    h.LoadScene("SplashScene");
    h.Advance(1.2);
    PersistentDataManager& progress = *PersistentDataManager::Instance();
    ASSERT_TRUE(DevRun::PrepareNormalRun(Character::CharacterName::Rogue, progress,
                                         *GameDataManager::Instance(), 77));
    progress.normalGameData.gameMode = GameController::GameMode::cursed;
    TavernData& set = *progress.normalGameData.taverns;
    // With the hub done, its first ring neighbour, node 1, is the tavern to expect. Its name is
    // read before the screen can change the set.
    set.taverns[0].tavernCompleted = true;
    set.currentTavernLevel = 2;
    set.canDiscoverNewTavern = true;
    const Tavern::TavernName next = set.taverns[1].tavernName;

    h.LoadScene("WorldMapScene");
    WorldMapStandIn* screen = FindScreen(platform::SceneManager::Get().sceneRoot());
    ASSERT_NE(screen, nullptr);
    screen->Close();
    // Closing the screen only begins the start, so frames are stepped until the game appears, with
    // a limit of 600 so that a failed start ends the test instead of hanging it.
    for (int frame = 0; frame < 600 && !GameController::Instance(); ++frame) {
        h.StepFrames(1);
    }
    ASSERT_NE(GameController::Instance(), nullptr) << "the tavern did not start";

    const TavernData& played = *progress.normalGameData.taverns;
    EXPECT_EQ(played.currentTavernName, next);
    EXPECT_EQ(played.lastPlayedTavernMapIndex, 1);
    // The chosen tavern alone is marked as discovered; its neighbour on the ring stays unknown.
    EXPECT_TRUE(played.taverns[1].tavernDiscovered);
    EXPECT_FALSE(played.taverns[2].tavernDiscovered);
    EXPECT_EQ(progress.currentGameMode, GameController::GameMode::cursed);
    EXPECT_EQ(progress.currentTaverns->currentTavernName, next);
}

}  // namespace
