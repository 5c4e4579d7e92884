#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/CosmeticRandom.h"
#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "run/DevRun.h"
#include "run/GameBoardState.h"
#include "run/InteractionController.h"
#include "run/ScriptedPlayer.h"
#include "run/StoredRun.h"
#include "shell/GameResultMenuController.h"
#include "support/Harness.h"
#include "support/WorldMapPlayer.h"
#include "view/StandInMenu.h"

namespace {

using testing_support::Harness;
using testing_support::LogCapture;
using CardClass = Card::CardClass;

// A whole normal run of five taverns, played by a player who clears monsters two cards a turn
// and takes the exit as soon as it is dealt, and who answers every screen by closing it. The
// card abilities are not in play yet, so the player marks the monsters it takes to die and
// drinks back to full health before each turn: the test follows the run's flow, not its
// balance.
class ScriptedRun : public ::testing::TestWithParam<std::int32_t> {
protected:
    void SetUp() override {
        // Every generator of the run is fixed, so the seed names one run.
        progress = stored_run::StartStoredNormalRun(h, GetParam());
        ASSERT_NE(progress, nullptr);
    }

    // Every open stand-in screen of the scene, the run's result excepted.
    static void CloseScreens(platform::SceneObject& object, GameResultMenuController*& result) {
        if (auto* end = dynamic_cast<GameResultMenuController*>(&object); end && end->isOpen) {
            result = end;
        } else if (auto* menu = dynamic_cast<StandInMenu*>(&object); menu && menu->isOpen) {
            menu->Close();
        }
        for (const auto& child : object.children()) {
            CloseScreens(*child, result);
        }
    }

    // Steps until a board is open for a turn or the run's result shows; false after too long.
    bool PlayOn() {
        for (int frame = 0; frame < 20000; ++frame) {
            CloseScreens(platform::SceneManager::Get().sceneRoot(), result);
            world_map_player::Act();
            if (result) {
                return true;
            }
            GameBoardState* game = GameBoardState::Instance();
            if (game && game->canTap && game->playerCard && game->cards.size() == 9 &&
                game->selectedCards.empty()) {
                return true;
            }
            h.StepFrames(1);
        }
        return false;
    }

    bool SelectAPath(GameBoardState& game) { return scripted_player::SelectAPath(h, game); }

    platform::EngineRandom::ScopedSource engine{static_cast<std::uint32_t>(GetParam())};
    platform::CosmeticRandom::ScopedSource looks{static_cast<std::uint32_t>(GetParam())};
    Harness h{testing_support::Clock::FastForward};
    PersistentDataManager* progress = nullptr;
    GameResultMenuController* result = nullptr;
};

TEST_P(ScriptedRun, FiveTavernsEndInAWin) {
    LogCapture log;
    constexpr int kMaxTurns = 600;
    int turns = 0;
    std::int32_t lastLevel = progress->normalGameData.taverns->currentTavernLevel;
    for (; turns < kMaxTurns; ++turns) {
        ASSERT_TRUE(PlayOn()) << "the run stopped after turn " << turns;
        if (result) {
            break;
        }
        GameBoardState& game = *GameBoardState::Instance();
        const std::int32_t level = progress->currentTaverns->currentTavernLevel;
        ASSERT_GE(level, lastLevel) << "the level never falls";
        lastLevel = level;
        if (game.playerCard->currentCardData) {
            game.playerCard->health = game.playerCard->currentCardData->maxHealth;
        }
        ASSERT_TRUE(SelectAPath(game)) << "no path the rules accept at turn " << turns;
        InteractionController& input = *game.interactionController;
        Card* second = game.selectedCards.back();
        input.OnLongPress(second);
        h.StepFrames(2);
    }
    GameBoardState* game = GameBoardState::Instance();
    ASSERT_NE(result, nullptr) << "no result after " << turns << " turns, at level " << lastLevel
                               << ", cycle " << (game ? game->cycle : 0) << " with "
                               << (game ? game->deck.size() : 0u) << " cards in the deck";
    EXPECT_TRUE(result->gameWasWon);
    EXPECT_EQ(lastLevel, 5);
    // Five different taverns of the run's set, the first one first.
    const TavernData& set = *progress->currentTaverns;
    const std::vector<Tavern::TavernName>& order = set.tavernCompletionOrder;
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.front(), Tavern::TavernName::TheDrinkingOx);
    EXPECT_EQ(std::set<Tavern::TavernName>(order.begin(), order.end()).size(), 5u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_TRUE(std::any_of(set.taverns.begin(), set.taverns.end(),
                                [&](const Tavern& tavern) {
                                    return tavern.tavernName == order[i] && tavern.tavernCompleted;
                                }))
            << "tavern " << i;
    }
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScriptedRun, ::testing::Values(100, 7, 4243));

}  // namespace
