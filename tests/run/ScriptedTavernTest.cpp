#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/BoardController.h"
#include "platform/Log.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "support/Harness.h"

namespace {

using testing_support::LogCapture;

// A whole first tavern, played by a player who takes two neighbouring cards per turn, monsters
// first, marking them to die as the attack cards' abilities would.
class ScriptedTavern : public stored_run::StoredTavern {};

TEST_P(ScriptedTavern, APlayerTakingTwoCardsATurnReachesTheBoss) {
    LogCapture log;
    constexpr int kMaxTurns = 80;
    int turns = 0;
    // The first deal is the one after the popup.
    std::int32_t deals = game->boardController->dealCounter;
    for (; turns < kMaxTurns && !game->bossWasKilled; ++turns) {
        ASSERT_TRUE(WaitForInput(deals)) << "input stayed closed after turn " << turns;
        deals = game->boardController->dealCounter;
        SCOPED_TRACE("turn " + std::to_string(turns));
        PlayTwoCardTurn();
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_TRUE(game->tavernBossIsSpawned);
    EXPECT_EQ(game->currentTavernScore, game->requiredTavernScore);
    EXPECT_TRUE(game->bossWasKilled) << "after " << turns << " turns";
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScriptedTavern, ::testing::Values(100, 2024, 77777));

}  // namespace
