#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/ExtensionMethods.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/CosmeticRandom.h"
#include "platform/EngineRandom.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "progression/TavernQuestMenuController.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "support/Harness.h"

namespace stored_run {

using testing_support::Harness;

// Loads the game and stores a fresh normal run of the Rogue at its first tavern, with the first
// game marked completed; the progress store, or null on failure.
inline PersistentDataManager* PrepareStoredNormalRun(Harness& h) {
    h.LoadScene("SplashScene");
    h.Advance(1.2);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    GameDataManager* data = GameDataManager::Instance();
    if (!progress || !data || !data->dataIsLoaded ||
        !DevRun::PrepareNormalRun(Character::CharacterName::Rogue, *progress, *data)) {
        ADD_FAILURE() << "no stored run could be prepared";
        return nullptr;
    }
    progress->generalSaveData.hasCompletedFirstGame = true;
    return progress;
}

// Opens the game scene on the stored run, answers the quest popup and waits for the first deal
// and the table to take taps, then for the characters to settle; the game, or null.
inline GameController* OpenStoredRunAtTheTable(Harness& h) {
    h.LoadScene("GameScene");
    h.StepFrames(1);
    GameController* game = GameController::Instance();
    if (!game) {
        ADD_FAILURE() << "no game scene";
        return nullptr;
    }
    auto board = [] {
        return static_cast<BoardController*>(
            platform::SceneManager::Get().sceneRoot().FindChild("BoardController"));
    };
    for (int frame = 0; frame < 600 && !game->tavernQuestMenu->isOpen; ++frame) {
        h.StepFrames(1);
    }
    game->tavernQuestMenu->Close();
    for (int frame = 0; frame < 1200 && !(board()->dealCounter == 2 && game->canTap); ++frame) {
        h.StepFrames(1);
    }
    if (!game->canTap) {
        ADD_FAILURE() << "the table never took taps";
        return nullptr;
    }
    h.Advance(4.5);
    return game;
}

// Plays the stored normal run in the mode: an endless or weekly run gets its deck, equipment,
// taverns and snapshot.
inline void UseStoredRunIn(PersistentDataManager& progress, GameController::GameMode mode) {
    progress.currentGameMode = mode;
    const NormalGameData& normal = progress.normalGameData;
    auto copyInto = [&normal](auto& run) {
        run.playerDeck = normal.playerDeck;
        run.playerEquipment = normal.playerEquipment;
        run.taverns = normal.taverns;
        run.gameState = normal.gameState;
    };
    if (mode == GameController::GameMode::endless) {
        copyInto(progress.endlessGameData);
    } else if (mode == GameController::GameMode::weekly) {
        copyInto(progress.weeklyTavernWendlData);
    }
}

// A stored normal run whose every tavern stream, and the unseeded shuffles of the deal, are
// seeded from seed, in the opened game scene; the progress store, or null on failure.
inline PersistentDataManager* StartStoredNormalRun(Harness& h, std::int32_t seed) {
    // The game seeds the shuffles from the clock: left so, every run deals another board.
    ExtensionMethods::rng = SubtractiveRandom(seed);
    PersistentDataManager* progress = PrepareStoredNormalRun(h);
    if (!progress) {
        return nullptr;
    }
    TavernData& taverns = *progress->normalGameData.taverns;
    taverns.tavernMerchantSeed = seed + 1;
    taverns.tavernBonfireRewardSeed = seed + 2;
    taverns.tavernTavernRewardSeed = seed + 3;
    taverns.tavernBountyRewardSeed = seed + 4;
    taverns.tavernTreasureSeed = seed + 5;
    taverns.monsterGenerationSeed = seed + 6;
    h.LoadScene("GameScene");
    return progress;
}

// The first tavern of StartStoredNormalRun(h, seed) with its quest popup closed as soon as it
// opens; the game, or null on failure.
inline GameController* StartStoredTavernPastItsQuest(Harness& h, std::int32_t seed) {
    if (!StartStoredNormalRun(h, seed)) {
        return nullptr;
    }
    GameController* game = GameController::Instance();
    if (!game) {
        return nullptr;
    }
    for (int frame = 0; frame < 600 && !game->tavernQuestMenu->isOpen; ++frame) {
        h.StepFrames(1);
    }
    game->tavernQuestMenu->Close();
    return game;
}

// The first tavern of a stored normal run, with the moves of a player who takes two
// neighbouring cards per turn, monsters first.
class StoredTavern : public ::testing::TestWithParam<std::int32_t> {
protected:
    using CardClass = Card::CardClass;
    void SetUp() override {
        progress = StartStoredNormalRun(h, GetParam());
        ASSERT_NE(progress, nullptr);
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

    // Clicks the card as the player does, selecting it or deselecting the path back to it,
    // and steps until input is open again.
    void Tap(const Card* card) {
        const platform::Vector2 at = h.app().camera().WorldToScreen(card->position());
        platform::Input::Get().InjectMouseDown(at);
        h.StepFrames(1);
        platform::Input::Get().InjectMouseUp(at);
        h.StepFrames(1);
        ASSERT_TRUE(WaitForInput()) << "input stayed closed after a tap";
    }

    // Takes two neighbouring cards, marking monsters to die as the attack cards' abilities
    // would, holds to confirm them and steps until the turn has ended.
    void PlayTwoCardTurn() {
        // The script takes monsters bare-handed, and their hits would fell the player within a
        // few turns: it plays each turn from full health, as a player who rests between turns.
        if (game->playerCard && game->playerCard->currentCardData) {
            game->playerCard->health = game->playerCard->currentCardData->maxHealth;
        }
        Card* first = PickCard();
        ASSERT_NE(first, nullptr) << "nothing to take";
        Card* second = PickNeighbour(first);
        ASSERT_NE(second, nullptr) << "no second card";
        for (Card* card : {first, second}) {
            card->canKill = card->cardClass == CardClass::Monster;
            Tap(card);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
        ASSERT_EQ(game->selectedCards.size(), 2u) << "a pick was refused";
        const std::int32_t turnBefore = game->turnCounter;
        game->interactionController->OnLongPress(second);
        for (int frame = 0; frame < 3600 && game->turnCounter == turnBefore; ++frame) {
            h.StepFrames(1);
        }
        ASSERT_EQ(game->turnCounter, turnBefore + 1) << "the turn did not end";
    }

    // The engine's own draws repeat from run to run too.
    platform::EngineRandom::ScopedSource engine{static_cast<std::uint32_t>(GetParam())};
    platform::CosmeticRandom::ScopedSource looks{static_cast<std::uint32_t>(GetParam())};
    Harness h{testing_support::Clock::FastForward};
    PersistentDataManager* progress = nullptr;
    GameController* game = nullptr;
};

}  // namespace stored_run
