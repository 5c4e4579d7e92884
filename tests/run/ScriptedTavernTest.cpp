#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "progression/TavernQuestMenuController.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;
using testing_support::LogCapture;
using CardClass = Card::CardClass;

// A whole first tavern of a stored normal run, played by a player who takes two neighbouring
// cards per turn, monsters first, marking them to die as the attack cards' abilities would.
class ScriptedTavern : public ::testing::TestWithParam<std::int32_t> {
protected:
    void SetUp() override {
        h.LoadScene("SplashScene");
        h.Advance(1.2);
        progress = PersistentDataManager::Instance();
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(GameDataManager::Instance() && GameDataManager::Instance()->dataIsLoaded);
        ASSERT_TRUE(DevRun::PrepareNormalRun(Character::CharacterName::Rogue, *progress,
                                             *GameDataManager::Instance()));
        TavernData& taverns = *progress->normalGameData.taverns;
        const std::int32_t seed = GetParam();
        taverns.tavernMerchantSeed = seed + 1;
        taverns.tavernBonfireRewardSeed = seed + 2;
        taverns.tavernTavernRewardSeed = seed + 3;
        taverns.tavernBountyRewardSeed = seed + 4;
        taverns.tavernTreasureSeed = seed + 5;
        taverns.monsterGenerationSeed = seed + 6;
        progress->generalSaveData.hasCompletedFirstGame = true;
        h.LoadScene("GameScene");
        h.StepFrames(1);
        game = GameController::Instance();
        ASSERT_NE(game, nullptr);
        if (game->tavernQuestMenu && game->tavernQuestMenu->isOpen) {
            game->tavernQuestMenu->Close();
        }
    }

    // Steps until input is open after the deal that follows dealsBefore has ended; false when
    // that takes a minute of game time. Closing the first popup opens input a moment before
    // the first deal.
    bool WaitForInput(std::int32_t dealsBefore = -1) {
        auto ready = [&] {
            return game->canTap && !game->cards.empty() &&
                   game->boardController->dealCounter > dealsBefore;
        };
        for (int frame = 0; frame < 3600 && !ready(); ++frame) {
            // The tavern's popup holds the start until the player closes it.
            if (game->tavernQuestMenu && game->tavernQuestMenu->isOpen) {
                game->tavernQuestMenu->Close();
            }
            h.StepFrames(1);
        }
        return ready();
    }

    // The card the player takes: a monster first (the boss too), else anything but the exit.
    Card* PickCard() const {
        auto isMonster = [](const Card* card) { return card->cardClass == CardClass::Monster; };
        auto firstOnly = [&](const Card* card) {
            return !std::any_of(game->cards.begin(), game->cards.end(), [](const Card* other) {
                return other->isFirstSelectable;
            }) || card->isFirstSelectable;
        };
        for (Card* card : game->cards) {
            if (isMonster(card) && firstOnly(card)) {
                return card;
            }
        }
        for (Card* card : game->cards) {
            if (card->cardName != Card::CardName::Exit && firstOnly(card) && !card->isEtheral) {
                return card;
            }
        }
        return nullptr;
    }

    // A card next to the first that may follow it: a monster first, never the exit.
    Card* PickNeighbour(const Card* first) const {
        Card* fallback = nullptr;
        for (Card* card : game->cards) {
            if (card == first || card->cardName == Card::CardName::Exit || card->isEtheral ||
                !game->interactionController->CheckIfSelectedCardIsAdjacent(card, first)) {
                continue;
            }
            if (card->cardClass == CardClass::Monster) {
                return card;
            }
            fallback = fallback ? fallback : card;
        }
        return fallback;
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    GameController* game = nullptr;
};

TEST_P(ScriptedTavern, APlayerTakingTwoCardsATurnReachesTheBoss) {
    LogCapture log;
    InteractionController* input = game->interactionController;
    ASSERT_NE(input, nullptr);
    constexpr int kMaxTurns = 80;
    int turns = 0;
    // The first deal is the one after the popup.
    std::int32_t deals = game->boardController->dealCounter;
    for (; turns < kMaxTurns && !game->bossWasKilled; ++turns) {
        ASSERT_TRUE(WaitForInput(deals)) << "input stayed closed after turn " << turns;
        deals = game->boardController->dealCounter;
        Card* first = PickCard();
        ASSERT_NE(first, nullptr) << "nothing to take at turn " << turns;
        Card* second = PickNeighbour(first);
        ASSERT_NE(second, nullptr) << "no second card at turn " << turns;
        for (Card* card : {first, second}) {
            card->canKill = card->cardClass == CardClass::Monster;
            input->selectedCard = card;
            input->StartRoutine(input->CoSelect());
            ASSERT_TRUE(WaitForInput());
        }
        ASSERT_EQ(game->selectedCards.size(), 2u) << "a pick was refused at turn " << turns;
        const std::int32_t turnBefore = game->turnCounter;
        input->OnLongPress(second);
        for (int frame = 0; frame < 3600 && game->turnCounter == turnBefore; ++frame) {
            h.StepFrames(1);
        }
        ASSERT_EQ(game->turnCounter, turnBefore + 1) << "the turn did not end";
    }
    EXPECT_TRUE(game->tavernBossIsSpawned);
    EXPECT_EQ(game->currentTavernScore, game->requiredTavernScore);
    EXPECT_TRUE(game->bossWasKilled) << "after " << turns << " turns";
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ScriptedTavern, ::testing::Values(100, 2024, 77777));

}  // namespace
