/*
 * Plays on tavern boards dealt from stored runs, one per seed, and saves pictures of hits as they
 * show. One test taps a single monster whose selection deals damage; the other confirms a two-card
 * path and catches the turn while it is still running. Both wait until the deal is over before
 * they touch a card.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "platform/App.h"
#include "platform/ObjectPool.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/StoredRun.h"

namespace {

// The null check comes first because a card may have no abilities. Damage dealt on other triggers
// does not count, since a tap alone would not set it off.
bool DealsDamageOnSelect(const Card& card) {
    return card.cardAbilities &&
           std::any_of(card.cardAbilities->begin(), card.cardAbilities->end(),
                       [](const CardAbility& ability) {
                           using A = CardAbility::AbilityActionType;
                           return ability.abilityTrigger == CardAbility::AbilityTrigger::OnSelect &&
                                  (ability.abilityActionType == A::DealDamage ||
                                   ability.abilityActionType == A::DealRandomDamage);
                       });
}

// A player at the window takes a monster of a dealt tavern whose selection strikes: the hit
// lands through the ability engine, and the board after it is in the test output.
class BoardAfterAHit : public stored_run::StoredTavern {};

TEST_P(BoardAfterAHit, AMonstersSelectionHitLandsAndShows) {
    ASSERT_TRUE(WaitForInput(game->boardController->dealCounter));
    Card* striker = nullptr;
    // When some card is marked as a first pick, only marked cards may start a path. When none is
    // marked, the limit falls away and any striking monster will do.
    const bool anyFirst = std::any_of(game->cards.begin(), game->cards.end(),
                                      [](const Card* card) { return card->isFirstSelectable; });
    for (Card* card : game->cards) {
        if (card->cardClass == Card::CardClass::Monster && DealsDamageOnSelect(*card) &&
            (!anyFirst || card->isFirstSelectable)) {
            striker = card;
            break;
        }
    }
    // The deal depends on the seed, so a board without such a monster is skipped and not failed.
    if (!striker) {
        GTEST_SKIP() << "no striking monster can start a path on this board";
    }
    Tap(striker);
    ASSERT_EQ(game->selectedCards, std::vector<Card*>{striker});
    std::int32_t struck = 0;
    // A copy, so that adding the player, who may be the one struck, leaves the game's own list
    // alone.
    std::vector<Card*> everyone = game->cards;
    everyone.push_back(game->playerCard);
    for (const Card* card : everyone) {
        for (const DamageRecievedThisTurn& entry : card->damageRecievedThisTurn) {
            // Only the striker's entries add up: with 2 and 3 from it and 4 from another card, the
            // sum is 5.
            struck += entry.cardID == striker->cardID ? entry.amount : 0;
        }
    }
    EXPECT_GT(struck, 0) << striker->name << " struck nobody";
    h.Advance(0.4);  // the floaters and slashes are showing
    // The seed in the name keeps the runs from overwriting each other, as in
    // board-after-a-hit-7.png.
    const auto file = testing_support::Harness::OutputFolder() /
                      ("board-after-a-hit-" + std::to_string(GetParam()) + ".png");
    EXPECT_TRUE(h.app().SaveScreenshot(file.string()));
}

INSTANTIATE_TEST_SUITE_P(Seed, BoardAfterAHit, ::testing::Values(100, 7, 2024));

// A confirmed turn, caught while its hits land: the floaters on the struck cards, the sparks of
// the hits and the particles along the path are in the picture of the test output.
class TurnMidHit : public stored_run::StoredTavern {};

TEST_P(TurnMidHit, AConfirmedTurnShowsItsHitsAsTheyLand) {
    ASSERT_TRUE(WaitForInput(game->boardController->dealCounter));
    // A turn that would kill the player stops at the lethal-turn warning and the counter would not
    // move, so the player starts with full health.
    game->playerCard->health = game->playerCard->currentCardData->maxHealth;
    Card* first = PickCard();
    ASSERT_NE(first, nullptr);
    Card* second = PickNeighbour(first);
    ASSERT_NE(second, nullptr);
    for (Card* card : {first, second}) {
        card->canKill = card->cardClass == CardClass::Monster;
        Tap(card);
        // A fatal assertion inside a helper leaves only that helper, so the test has to stop here
        // by itself.
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_EQ(game->selectedCards.size(), 2u);
    const std::int32_t turnBefore = game->turnCounter;
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    int floaters = pool.CountSpawned("Floater");
    bool newFloater = false;
    // Calls the handler of a finished hold directly, on the last card of the path, without waiting
    // for the hold's timers.
    game->interactionController->OnLongPress(second);
    int frame = 0;
    while (frame < 3600 && game->turnCounter == turnBefore && !newFloater) {
        h.StepFrames(1);
        ++frame;
        const int now = pool.CountSpawned("Floater");
        // Compares with the frame before and not with the start: counts of 3, 2, 3 still reveal a
        // new floater, although the total never passes the first value.
        newFloater = now > floaters;
        floaters = now;
    }
    ASSERT_TRUE(newFloater) << "the turn showed no floater";
    h.Advance(0.3);  // the floater has popped in; the sparks fly
    const auto file = testing_support::Harness::OutputFolder() /
                      ("turn-mid-hit-" + std::to_string(GetParam()) + ".png");
    EXPECT_TRUE(h.app().SaveScreenshot(file.string()));
    // Counts from 0 again, so the rest of the turn gets its own limit of 3600 frames. If the turn
    // has already ended, no frame is run.
    for (frame = 0; frame < 3600 && game->turnCounter == turnBefore; ++frame) {
        h.StepFrames(1);
    }
    EXPECT_EQ(game->turnCounter, turnBefore + 1) << "the turn ends after its hits";
}

INSTANTIATE_TEST_SUITE_P(Seed, TurnMidHit, ::testing::Values(100, 7, 2024));

}  // namespace
