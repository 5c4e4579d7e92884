#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/ExtensionMethods.h"
#include "data/SubtractiveRandom.h"
#include "platform/EngineRandom.h"
#include "platform/Time.h"
#include "run/BoardSnapshot.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/StoredRun.h"
#include "support/Harness.h"
#include "support/TavernPlayer.h"

namespace {

using testing_support::Clock;
using testing_support::Harness;

constexpr int kTurns = 12;

// The board after each turn, the counters the rules keep, the streams' draw counts and the
// game time at which input opened again.
std::string Describe(const GameController& game) {
    std::ostringstream out;
    out << board_snapshot::DescribeBoard(game) << "turn " << game.turnCounter << " deals "
        << game.boardController->dealCounter << " cycle " << game.cycle << " score "
        << game.currentTavernScore << "/" << game.requiredTavernScore << " deck "
        << game.deck.size() << " discard " << game.discard.size() << " streams "
        << game.merchantSeedCalledAmount << " " << game.bonfireRewardCalledAmount << " "
        << game.tavernRewardSeedCalledAmount << " " << game.bountyRewardSeedCalledAmount << " "
        << game.treasureSeedCalledAmount << " " << game.monsterGenerationSeedCalledAmount
        << " floaters " << game.floaterId << " at " << platform::Time::frameCount() << "\n";
    return out.str();
}

// A player who takes two neighbouring cards a turn, a monster first, and answers every screen;
// the record of every turn.
class Player {
public:
    Player(Clock clock, std::int32_t seed) : engine(static_cast<std::uint32_t>(seed)), h(clock) {
        ExtensionMethods::rng = SubtractiveRandom(seed);
        Start(seed);
    }

    void Start(std::int32_t seed) {
        ASSERT_NE(stored_run::StartStoredNormalRun(h, seed), nullptr);
        h.StepFrames(1);
        game = GameController::Instance();
        ASSERT_NE(game, nullptr);
        player.emplace(h.app(), game);
    }

    std::string Play() {
        std::string record;
        // The first deal is the one after the popup.
        std::int32_t deals = game->boardController->dealCounter;
        for (int turn = 0; turn < kTurns; ++turn) {
            if (!player->WaitForInput(deals)) {
                return record + "input stayed closed\n";
            }
            record += Describe(*game);
            game->playerCard->health = game->playerCard->currentCardData->maxHealth;
            if (!player->SelectTwo()) {
                return record + "no path\n";
            }
            deals = game->boardController->dealCounter;
            game->interactionController->OnLongPress(game->selectedCards.back());
        }
        return record;
    }

private:
    platform::EngineRandom::ScopedSource engine;
    Harness h;
    GameController* game = nullptr;
    std::optional<tavern_player::Player> player;
};

class FastForwardTavern : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(FastForwardTavern, PlaysTheSameTurnsAsEveryFrame) {
    std::string everyFrame;
    {
        Player player(Clock::EveryFrame, GetParam());
        ASSERT_FALSE(HasFatalFailure());
        everyFrame = player.Play();
    }
    std::string fastForward;
    {
        Player player(Clock::FastForward, GetParam());
        ASSERT_FALSE(HasFatalFailure());
        fastForward = player.Play();
    }
    EXPECT_EQ(fastForward, everyFrame);
    EXPECT_EQ(everyFrame.find("input stayed closed"), std::string::npos) << everyFrame;
    EXPECT_EQ(everyFrame.find("no path"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FastForwardTavern, ::testing::Values(100, 2024));

}  // namespace
