#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "board/CardEnumerations.h"
#include "data/RunEnumerations.h"
#include "platform/CosmeticRandom.h"
#include "platform/EngineRandom.h"
#include "support/Harness.h"

class Card;
class GameController;
class PersistentDataManager;

namespace stored_run {

using testing_support::Harness;

// Loads the game and stores a fresh normal run of the Rogue at its first tavern, with the first
// game marked completed; the progress store, or null on failure.
PersistentDataManager* PrepareStoredNormalRun(Harness& h);

// Opens the game scene on the stored run, answers the quest popup and waits for the first deal
// and the table to take taps, then for the characters to settle; the game, or null.
GameController* OpenStoredRunAtTheTable(Harness& h);

// Plays the stored normal run in the mode: an endless or weekly run gets its deck, equipment,
// taverns and snapshot.
void UseStoredRunIn(PersistentDataManager& progress, RunEnumerations::GameMode mode);

// A stored normal run whose every tavern stream, and the unseeded shuffles of the deal, are
// seeded from seed, in the opened game scene; the progress store, or null on failure.
PersistentDataManager* StartStoredNormalRun(Harness& h, std::int32_t seed);

// The first tavern of StartStoredNormalRun(h, seed) with its quest popup closed as soon as it
// opens; the game, or null on failure.
GameController* StartStoredTavernPastItsQuest(Harness& h, std::int32_t seed);

// The first tavern of a stored normal run, with the moves of a player who takes two
// neighbouring cards per turn, monsters first.
class StoredTavern : public ::testing::TestWithParam<std::int32_t> {
protected:
    using CardClass = CardEnumerations::CardClass;
    void SetUp() override;

    // Steps until input is open after the deal that follows dealsBefore has ended; false when
    // that takes a minute of game time. Closing the first popup opens input a moment before
    // the first deal.
    bool WaitForInput(std::int32_t dealsBefore = -1);

    // The card the player takes: a monster first (the boss too), else anything but the exit.
    Card* PickCard() const;

    // A card next to the first that may follow it: a monster first, never the exit.
    Card* PickNeighbour(const Card* first) const;

    // Clicks the card as the player does, selecting it or deselecting the path back to it,
    // and steps until input is open again.
    void Tap(const Card* card);

    // Takes two neighbouring cards, marking monsters to die as the attack cards' abilities
    // would, holds to confirm them and steps until the turn has ended.
    void PlayTwoCardTurn();

    // The engine's own draws repeat from run to run too.
    platform::EngineRandom::ScopedSource engine{static_cast<std::uint32_t>(GetParam())};
    platform::CosmeticRandom::ScopedSource looks{static_cast<std::uint32_t>(GetParam())};
    Harness h{testing_support::Clock::FastForward};
    PersistentDataManager* progress = nullptr;
    GameController* game = nullptr;
};

}  // namespace stored_run
