#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/ExtensionMethods.h"
#include "data/SubtractiveRandom.h"
#include "platform/EngineRandom.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "run/BoardSnapshot.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/StoredRun.h"
#include "support/Harness.h"
#include "view/StandInMenu.h"

namespace {

using testing_support::Clock;
using testing_support::Harness;
using CardClass = Card::CardClass;

constexpr int kTurns = 12;
constexpr int kMaxFrames = 20000;

void CloseScreens(platform::SceneObject& object) {
    if (auto* menu = dynamic_cast<StandInMenu*>(&object); menu && menu->isOpen) {
        menu->Close();
    }
    for (const auto& child : object.children()) {
        CloseScreens(*child);
    }
}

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
    }

    bool WaitForInput(std::int32_t dealsBefore) {
        auto ready = [&] {
            return game->canTap && !game->cards.empty() &&
                   game->boardController->dealCounter > dealsBefore;
        };
        for (int frame = 0; frame < kMaxFrames && !ready(); ++frame) {
            CloseScreens(platform::SceneManager::Get().sceneRoot());
            h.StepFrames(1);
        }
        return ready();
    }

    void Tap(Card* card, bool select) {
        InteractionController& input = *game->interactionController;
        input.selectedCard = card;
        input.StartRoutine(select ? input.CoSelect() : input.CoDeSelect());
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            h.StepFrames(1);
            if (game->canTap) {
                return;
            }
        }
    }

    bool SelectTwo() {
        InteractionController& input = *game->interactionController;
        auto isExit = [](const Card* card) { return card->cardName == Card::CardName::Exit; };
        for (const bool monstersFirst : {true, false}) {
            const std::vector<Card*> board = game->cards;
            for (Card* first : board) {
                if (isExit(first) || (monstersFirst && first->cardClass != CardClass::Monster)) {
                    continue;
                }
                for (Card* second : board) {
                    if (second == first || isExit(second) ||
                        !input.CheckIfSelectedCardIsAdjacent(second, first)) {
                        continue;
                    }
                    first->canKill = first->cardClass == CardClass::Monster;
                    second->canKill = second->cardClass == CardClass::Monster;
                    Tap(first, true);
                    if (game->selectedCards.size() == 1) {
                        Tap(second, true);
                    }
                    if (game->selectedCards.size() == 2) {
                        return true;
                    }
                    if (!game->selectedCards.empty()) {
                        Tap(game->selectedCards.front(), false);
                    }
                    first->canKill = second->canKill = false;
                }
            }
        }
        return false;
    }

    std::string Play() {
        std::string record;
        // The first deal is the one after the popup.
        std::int32_t deals = game->boardController->dealCounter;
        for (int turn = 0; turn < kTurns; ++turn) {
            if (!WaitForInput(deals)) {
                return record + "input stayed closed\n";
            }
            record += Describe(*game);
            game->playerCard->health = game->playerCard->currentCardData->maxHealth;
            if (!SelectTwo()) {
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
