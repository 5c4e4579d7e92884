#include <gtest/gtest.h>

#include <algorithm>

#include "board/Card.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;

// A heal of the turn is committed into the card's health once: the zero-card sweeps that
// follow the turn-end abilities must not add it again, so a card never ends above its maximum.
TEST(TurnEndHeal, IsCommittedOnceWhateverSweepsFollowIt) {
    Harness h;
    ASSERT_NE(stored_run::PrepareStoredNormalRun(h), nullptr);
    GameController* game = stored_run::OpenStoredRunAtTheTable(h);
    ASSERT_NE(game, nullptr);
    auto monster = std::find_if(game->cards.begin(), game->cards.end(), [](const Card* card) {
        return card->cardClass == Card::CardClass::Monster && card->originalCardData;
    });
    ASSERT_NE(monster, game->cards.end()) << "the dealt board holds no monster";
    Card& card = **monster;
    card.originalCardData->maxHealth = 2;
    card.health = 1;
    // A turn-end heal of 1, as the heal action leaves it.
    card.healthIncreasedThisTurn = 1;

    game->UpdateHealthForAllCardsOnBoard();
    EXPECT_EQ(card.health, 2);
    EXPECT_EQ(card.currentHealth(), 2);
    for (int sweep = 0; sweep < 3; ++sweep) {
        game->StartRoutine(game->CoCheckForZeroCards(true));
        h.Advance(1);
        EXPECT_EQ(card.currentHealth(), 2) << "after sweep " << sweep;
    }
    EXPECT_EQ(card.health, 2);
    EXPECT_LE(card.currentHealth(), card.originalCardData->maxHealth);
}

}  // namespace
