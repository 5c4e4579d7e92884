/*
 * Checks the two item effects that CurseController runs as routines: cursing up to three of the
 * player's cards, and giving random immunities to monsters. A scripted source stands in for the
 * engine's random numbers and counts the draws, so a test can fix each choice and also prove how
 * many were made. Picks are queued before the routine runs and are used up in that order, each
 * with an index and the number of choices it is drawn from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "platform/EngineRandom.h"
#include "run/CurseController.h"
#include "run/GameFeedbackHooks.h"
#include "support/ScriptedRandom.h"

namespace {

using card_test::CardTestBoard;
using card_test::Item;
using testing_support::ScriptedRandom;
using CardClass = Card::CardClass;
using ImmunityType = Card::ImmunityType;

class CurseTest : public CardTestBoard {
protected:
    CurseTest() {
        auto source = std::make_unique<ScriptedRandom>(&draws);
        // The raw pointer is taken before the move, since source is empty afterwards. It does not
        // own the object and is valid only as long as scopedSource keeps it.
        random = source.get();
        scopedSource = std::make_unique<platform::EngineRandom::ScopedSource>(std::move(source));
        curses = game->CreateChild<CurseController>();
        game->curseController = curses;
    }

    int CursedCount() const {
        int cursed = 0;
        for (const Card* card : game->cards) {
            cursed += card->hasCurse ? 1 : 0;
        }
        return cursed;
    }

    // Declared before scopedSource on purpose of lifetime: members are destroyed in reverse order,
    // so the counter outlives the source that holds its address.
    int draws = 0;
    ScriptedRandom* random = nullptr;
    std::unique_ptr<platform::EngineRandom::ScopedSource> scopedSource;
    CurseController* curses = nullptr;
};

TEST_F(CurseTest, OnlyTheWornItemsCount) {
    EXPECT_FALSE(CurseController::PlayerHasItem(Item::Curse3PlayerCards));
    // Wearing a different item must not satisfy the question, so the same check is repeated with
    // something worn.
    Wear(Item::RandomMonsterImmunity);
    EXPECT_FALSE(CurseController::PlayerHasItem(Item::Curse3PlayerCards));
    EXPECT_TRUE(CurseController::PlayerHasItem(Item::RandomMonsterImmunity));
}

// At the deal: up to three uncursed player-side cards, one draw per curse.
TEST_F(CurseTest, CursesUpToThreePlayerCardsWithOneDrawEach) {
    struct Case {
        int playerCards;
        int expectedCurses;
    };
    for (const Case& row : {Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{5, 3}}) {
        SCOPED_TRACE(row.playerCards);
        for (Card* card : game->cards) {
            platform::DestroyImmediate(card);
        }
        game->cards.clear();
        AddCard(CardClass::Monster, 0, 0);
        AddCard(CardClass::Treasure, 1, 0);
        AddCard(CardClass::Obstacle, 2, 0);
        Card* alreadyCursed = AddCard(CardClass::Attack, 0, 1);
        // On the player's side but already cursed, so it is no candidate. It still shows up in
        // CursedCount, which is why the expected count is one higher than the new curses.
        alreadyCursed->hasCurse = true;
        for (int n = 0; n < row.playerCards; ++n) {
            AddCard(n % 2 ? CardClass::Utility : CardClass::Ally, n % 3, 2);
        }
        // Reset after the cards are laid out, so the count covers only this row's routine.
        draws = 0;
        Run(player, curses->CoCurse3PlayerCards());
        EXPECT_EQ(draws, row.expectedCurses);
        EXPECT_EQ(CursedCount(), row.expectedCurses + 1);
        for (Card* card : game->cards) {
            if (card->cardClass == CardClass::Monster || card->cardClass == CardClass::Treasure ||
                card->cardClass == CardClass::Obstacle) {
                EXPECT_FALSE(card->hasCurse);
            }
        }
    }
}

TEST_F(CurseTest, ACursedCardLeavesThePoolSoTheSameIndexTakesTheNextOne) {
    std::vector<Card*> playerCards;
    for (int n = 0; n < 5; ++n) {
        playerCards.push_back(AddCard(CardClass::Defense, n % 3, n / 3));
    }
    // The pool shrinks with each curse, from 5 to 4 to 3. Index 1 of cards 0 1 2 3 4 is card 1,
    // index 1 of 0 2 3 4 is card 2, and index 1 of 0 3 4 is card 3, which leaves 0 and 4 uncursed.
    random->Pick(1, 5);
    random->Pick(1, 4);
    random->Pick(1, 3);
    Run(player, curses->CoCurse3PlayerCards());
    const std::vector<bool> expected = {false, true, true, true, false};
    for (std::size_t n = 0; n < playerCards.size(); ++n) {
        EXPECT_EQ(playerCards[n]->hasCurse, expected[n]) << n;
    }
}

// At the turn end: n rounds over the n monsters without immunity, each drawing the monster and
// then the type (Physical, Fire, Ice, Lightning).
TEST_F(CurseTest, ImmunityRoundsMayHitTheSameMonsterAgain) {
    Card* first = AddCard(CardClass::Monster, 0, 0);
    Card* second = AddCard(CardClass::Monster, 1, 0);
    Card* third = AddCard(CardClass::Monster, 2, 0);
    Card* alreadyImmune = AddCard(CardClass::Monster, 0, 1);
    alreadyImmune->immunityTypes = {ImmunityType::Physical};
    Card* obstacle = AddCard(CardClass::Obstacle, 1, 1);
    // Three monsters qualify, so there are three rounds of two draws, 6 in all. The pool stays at
    // 3 even after the first monster becomes immune, so index 0 hits it each time. The types drawn
    // are Fire, Fire and Ice, and the repeated Fire is not stored twice.
    for (int type : {1, 1, 2}) {
        random->Pick(0, 3);
        random->Pick(type, 4);
    }
    Run(player, curses->CoRandomMonsterImmunity());
    EXPECT_EQ(draws, 6);
    EXPECT_EQ(first->immunityTypes,
              (std::vector<ImmunityType>{ImmunityType::Fire, ImmunityType::Ice}));
    EXPECT_TRUE(first->isImmune);
    EXPECT_TRUE(second->immunityTypes.empty());
    EXPECT_FALSE(second->isImmune);
    EXPECT_TRUE(third->immunityTypes.empty());
    EXPECT_EQ(alreadyImmune->immunityTypes, (std::vector<ImmunityType>{ImmunityType::Physical}));
    EXPECT_TRUE(obstacle->immunityTypes.empty());
}

TEST_F(CurseTest, ImmunityTypeIndexFollowsTheDrawOrder) {
    std::vector<Card*> monsters;
    for (int n = 0; n < 4; ++n) {
        monsters.push_back(AddCard(CardClass::Monster, n % 3, n / 3));
    }
    for (int n = 0; n < 4; ++n) {
        // The first pick chooses among the four monsters and the second among the four types; the
        // equal sizes are a coincidence. Monster n stays at index n because immune monsters are
        // not taken out between rounds.
        random->Pick(n, 4);
        random->Pick(n, 4);
    }
    Run(player, curses->CoRandomMonsterImmunity());
    const std::vector<ImmunityType> expected = {ImmunityType::Physical, ImmunityType::Fire,
                                                ImmunityType::Ice, ImmunityType::Lightning};
    for (std::size_t n = 0; n < monsters.size(); ++n) {
        EXPECT_EQ(monsters[n]->immunityTypes, std::vector<ImmunityType>{expected[n]}) << n;
    }
}

TEST_F(CurseTest, NoMonsterWithoutImmunityMeansNoDraw) {
    Card* immune = AddCard(CardClass::Monster, 0, 0);
    // With the only monster already immune there are zero rounds, and the obstacle and the attack
    // card do not count as candidates. No picks are queued, as none may be used.
    immune->immunityTypes = {ImmunityType::Ice};
    AddCard(CardClass::Obstacle, 1, 0);
    AddCard(CardClass::Attack, 2, 0);
    Run(player, curses->CoRandomMonsterImmunity());
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(immune->immunityTypes, std::vector<ImmunityType>{ImmunityType::Ice});
}

}  // namespace
