#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/ExtensionMethods.h"
#include "data/SubtractiveRandom.h"
#include "platform/CosmeticRandom.h"
#include "platform/EngineRandom.h"
#include "platform/ObjectPool.h"
#include "platform/Time.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/BoardSnapshot.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/StoredRun.h"
#include "shell/GameTemplates.h"
#include "support/Harness.h"
#include "support/TavernPlayer.h"

namespace {

using testing_support::Clock;
using testing_support::Harness;

constexpr int kTurns = 12;

// The board after each turn, the counters the rules keep, the streams' draw counts (the
// engine generator's since the run began among them) and the game time at which input opened
// again.
std::string Describe(const GameController& game, std::uint64_t engineDraws) {
    std::ostringstream out;
    out << board_snapshot::DescribeBoard(game) << "turn " << game.turnCounter << " deals "
        << game.boardController->dealCounter << " cycle " << game.cycle << " teeth "
        << game.bossTeeth.size() << " score " << game.currentTavernScore << "/"
        << game.requiredTavernScore << " deck " << game.deck.size() << " discard "
        << game.discard.size() << " streams " << game.merchantSeedCalledAmount << " "
        << game.bonfireRewardCalledAmount << " " << game.tavernRewardSeedCalledAmount << " "
        << game.bountyRewardSeedCalledAmount << " " << game.treasureSeedCalledAmount << " "
        << game.monsterGenerationSeedCalledAmount << " engine "
        << platform::EngineRandom::drawCount() - engineDraws << " floaters " << game.floaterId
        << " at " << platform::Time::frameCount() << "\n";
    return out.str();
}

// A player who takes two neighbouring cards a turn, a monster first, and answers every screen;
// the record of every turn.
class Player {
public:
    Player(Clock clock, std::int32_t seed)
        : Player(clock, seed, static_cast<std::uint32_t>(seed)) {}
    Player(Clock clock, std::int32_t seed, std::uint32_t looksSeed)
        : engine(static_cast<std::uint32_t>(seed)),
          looks(looksSeed),
          engineDraws(platform::EngineRandom::drawCount()),
          h(clock) {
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

    // The objects the rules ask the views for when something hits, heals, pays or dies become
    // empty ones, of which nothing is shown; the game's own come back when the player goes.
    void SilenceCombatEffects() {
        platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
        for (const char* name :
             {"Floater", "PathParticle", "CoinAnimation", "BoltAnimation", "PhysicalAttackParticle",
              "FireAttackParticle", "LightningAttackParticle", "IceAttackParticle",
              "StatusEffectParticle", "Debris", "BossTooth"}) {
            pool.RegisterTemplate(name,
                                  [name] { return std::make_unique<platform::SceneObject>(name); });
        }
        effectsSilenced = true;
    }

    ~Player() {
        if (effectsSilenced) {
            RegisterGameTemplates(platform::ObjectPool::Get("Game"));
        }
    }

    // Every turn; on the turn given the boss bangs its fist on the table before the player
    // moves, which shakes the screen with the engine generator's draws.
    std::string Play(int angryTurn = -1) {
        std::string record;
        // The first deal is the one after the popup.
        std::int32_t deals = game->boardController->dealCounter;
        for (int turn = 0; turn < kTurns; ++turn) {
            if (!player->WaitForInput(deals)) {
                return record + "input stayed closed\n";
            }
            record += Describe(*game, engineDraws);
            game->playerCard->health = game->playerCard->currentCardData->maxHealth;
            if (turn == angryTurn) {
                if (!game->tavernCharacterAnimationController ||
                    !game->tavernCharacterAnimationController->currentBossAnimation) {
                    return record + "no boss\n";
                }
                TavernCharacterAnimationController& characters =
                    *game->tavernCharacterAnimationController;
                characters.StartRoutine(characters.CoPlayBossAnimation(
                    TavernCharacterAnimationController::BossAnimationType::angry,
                    Tavern::TavernBossName::SleepySlime));
                // The player looks on while the fist comes down.
                h.Advance(2.0);
            }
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
    platform::CosmeticRandom::ScopedSource looks;
    std::uint64_t engineDraws = 0;
    Harness h;
    GameController* game = nullptr;
    std::optional<tavern_player::Player> player;
    bool effectsSilenced = false;
};

class FastForwardTavern : public ::testing::TestWithParam<std::int32_t> {
protected:
    // The records of a game played frame by frame and one played fast-forward.
    void PlayBothWays(int angryTurn) {
        std::string everyFrame;
        {
            Player player(Clock::EveryFrame, GetParam());
            ASSERT_FALSE(HasFatalFailure());
            everyFrame = player.Play(angryTurn);
        }
        std::string fastForward;
        {
            Player player(Clock::FastForward, GetParam());
            ASSERT_FALSE(HasFatalFailure());
            fastForward = player.Play(angryTurn);
        }
        EXPECT_EQ(fastForward, everyFrame);
        for (const char* failure : {"input stayed closed", "no path", "no boss"}) {
            EXPECT_EQ(everyFrame.find(failure), std::string::npos) << everyFrame;
        }
    }
};

TEST_P(FastForwardTavern, PlaysTheSameTurnsAsEveryFrame) {
    PlayBothWays(-1);
}

// The fist comes from the figure's own clock, not from a routine's wait.
TEST_P(FastForwardTavern, TheBossShakesTheTableOnTheFrameOfEveryFrame) {
    PlayBothWays(1);
}

// Flickers, floaters, debris and coins draw from their own stream: however those draws fall, the
// seeded run deals and plays the same turns.
TEST_P(FastForwardTavern, OtherLooksPlayTheSameTurns) {
    std::string records[2];
    const std::uint32_t looksSeeds[2] = {1u, 987654321u};
    for (int run = 0; run < 2; ++run) {
        Player player(Clock::FastForward, GetParam(), looksSeeds[run]);
        ASSERT_FALSE(HasFatalFailure());
        records[run] = player.Play(-1);
    }
    EXPECT_EQ(records[0], records[1]);
}

// What is shown when something happens is drawing only: with nothing to show, the same turns
// are dealt and played, the score (teeth included) comes out the same and each turn's input
// opens on the same step. Only the floater count, which counts what was shown, may differ.
TEST_P(FastForwardTavern, TurnsPlayTheSameWithNothingShown) {
    const auto rules = [](const std::string& record) {
        return std::regex_replace(record, std::regex(" floaters [0-9]+"), "");
    };
    std::string records[2];
    for (int run = 0; run < 2; ++run) {
        Player player(Clock::FastForward, GetParam());
        ASSERT_FALSE(HasFatalFailure());
        if (run == 1) {
            player.SilenceCombatEffects();
        }
        records[run] = rules(player.Play(-1));
    }
    EXPECT_EQ(records[1], records[0]);
    for (const char* failure : {"input stayed closed", "no path"}) {
        EXPECT_EQ(records[1].find(failure), std::string::npos) << records[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FastForwardTavern, ::testing::Values(7, 100, 2024));

}  // namespace
