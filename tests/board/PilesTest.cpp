/*
 * Checks how the board controller lays out, moves and empties the card backs of the draw and
 * discard stacks. The fixture builds the scene, a test starts board routines on the harness's
 * simulated clock, and the checks then read the board's two back lists, the cards' places and
 * sorting orders, or the pool's count of spawned cards. Cards come from the shared "Game" pool, so
 * a test that counts them over several cases first returns the backs of the case before. Time
 * passes only when a test steps the clock, so an added step shifts what the later timing checks
 * see.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "platform/ObjectPool.h"
#include "platform/Sprite.h"
#include "run/GameFeedbackHooks.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"

namespace {

using platform::Vector3;

constexpr Vector3 kDrawAnchor{400, -300, 0};
constexpr Vector3 kDiscardAnchor{-400, -300, 0};

platform::ObjectPool& Pool() {
    return platform::ObjectPool::Get("Game");
}

// Compares each axis within 0.001, because float arithmetic need not land on the exact value.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// The game scene's board controller with the anchors of both stacks.
class PilesTest : public card_test::CardTestBoard {
protected:
    // The anchors must exist before a routine runs, since the backs become their children. They
    // stand at x 400 and -400, so a card sent to the wrong stack cannot pass a position check.
    PilesTest() {
        board = game->CreateChild<BoardController>();
        game->layerManager = game->CreateChild<LayerManager>();
        game->CardAnchor = game->CreateChild<platform::SceneObject>("CardAnchor");
        game->GameAnchor = game->CreateChild<platform::SceneObject>("GameAnchor");
        game->DrawPileAnchor = game->CreateChild<platform::SceneObject>("DrawPileAnchor");
        game->DrawPileAnchor->localPosition = kDrawAnchor;
        game->DiscardPileAnchor = game->CreateChild<platform::SceneObject>("DiscardPileAnchor");
        game->DiscardPileAnchor->localPosition = kDiscardAnchor;
    }

    // Starts the routine on the board and steps the clock until it has finished.
    void Play(platform::Routine routine) {
        platform::RoutineHandle handle = board->StartRoutine(std::move(routine));
        // 1200 frames are the 20 s of the message at 60 frames a second. The bound turns a routine
        // that never ends into a failure instead of a hang.
        for (int frame = 0; frame < 1200 && handle.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        // The assertion returns from Play only, so the calling test still goes on after this
        // failure.
        ASSERT_FALSE(handle.IsRunning()) << "routine did not finish within 20 s";
    }

    // Returns the board's own list by reference, so clearing the result empties the stack itself.
    std::vector<Card*>& Backs(bool drawPile) {
        return drawPile ? board->drawPileCards : board->discardPileCards;
    }

    void LayOut(bool drawPile, int amount) {
        Play(drawPile ? board->CoCreateDrawPile(amount, true)
                      : board->CoCreateDiscardPile(amount, true));
        h.Advance(0.5);
    }

    // A face-up card from the pool standing on the board.
    Card* BoardCard() {
        Card* card = Pool().Spawn<Card>("Card", game->CardAnchor);
        card->localPosition = {0, 100, 0};
        // Starting face up with the collider on makes the later checks for a hidden front and a
        // disabled collider show a change made by the flight.
        card->cardUI->ToggleCardSide(true);
        card->cardUI->col.enabled = true;
        return card;
    }

    int CardsOut() { return Pool().CountSpawned("Card"); }

    BoardController* board = nullptr;
};

// Draw backs climb by 10 and discard backs descend by 8, and the sorting order rises by 3 a back
// on both. The third back (n = 2) is thus at y 20 with order 16 + 6 = 22 on the draw stack, and at
// y -16 with order 21 on the discard stack.
TEST_F(PilesTest, LayingOutAStackPlacesBacksOneAfterAnother) {
    struct Case {
        bool drawPile;
        // A pointer to member lets the table name an anchor, which is read from the fixture's game
        // object only when the case is checked.
        platform::SceneObject* GameFeedbackHooks::*anchor;
        int firstOrder;
        float step;
    };
    for (const Case& c : {Case{true, &GameFeedbackHooks::DrawPileAnchor, 16, 10},
                          Case{false, &GameFeedbackHooks::DiscardPileAnchor, 15, -8}}) {
        SCOPED_TRACE(c.drawPile ? "draw" : "discard");
        platform::RoutineHandle layout = board->StartRoutine(
            c.drawPile ? board->CoCreateDrawPile(3, false) : board->CoCreateDiscardPile(3, false));
        // StartRoutine runs the routine up to its first wait, so one back is there before the
        // clock moves. The second has come at 0.2 s and the third by 0.7 s.
        EXPECT_EQ(Backs(c.drawPile).size(), 1u);
        h.Advance(0.2);
        EXPECT_EQ(Backs(c.drawPile).size(), 2u);
        h.Advance(0.5);
        EXPECT_FALSE(layout.IsRunning());
        ASSERT_EQ(Backs(c.drawPile).size(), 3u);
        for (int n = 0; n < 3; ++n) {
            const Card* back = Backs(c.drawPile)[static_cast<std::size_t>(n)];
            EXPECT_EQ(back->parent(), game->*c.anchor);
            ExpectNear(back->localPosition, {0, c.step * static_cast<float>(n), 0});
            EXPECT_EQ(back->cardUI->cardBg->sortingOrder, c.firstOrder + 3 * n);
            EXPECT_FALSE(back->cardUI->frontIsVisible);
            EXPECT_FALSE(back->cardUI->col.enabled);
        }
    }
}

TEST_F(PilesTest, ALoadedRunLaysOutItsBacksAtOnce) {
    // With the flag true there is no wait between backs, so both routines end inside StartRoutine.
    // An amount of 0 also ends at once and leaves the list empty.
    platform::RoutineHandle draw = board->StartRoutine(board->CoCreateDrawPile(5, true));
    platform::RoutineHandle discard = board->StartRoutine(board->CoCreateDiscardPile(0, true));
    EXPECT_FALSE(draw.IsRunning());
    EXPECT_FALSE(discard.IsRunning());
    EXPECT_EQ(board->drawPileCards.size(), 5u);
    EXPECT_TRUE(board->discardPileCards.empty());
}

// Below five backs the card is added to the list. At five the list stays as it is and canPoolCard
// decides: true returns the card to the pool, false keeps it spawned, moved far off the board and
// entered in removedCards.
TEST_F(PilesTest, ACardFlownOntoAStackJoinsItUnlessFiveBacksShow) {
    struct Case {
        const char* name;
        bool drawPile;
        int backsBefore;
        bool canPoolCard;
        std::size_t backsAfter;
        bool stillOut;
        bool parked;
    };
    const Case cases[] = {
        {"draw, 2 backs", true, 2, true, 3, true, false},
        {"discard, 0 backs", false, 0, true, 1, true, false},
        {"draw, 5 backs, pooled", true, 5, true, 5, false, false},
        {"discard, 5 backs, pooled", false, 5, true, 5, false, false},
        {"draw, 5 backs, kept", true, 5, false, 5, true, true},
        {"discard, 5 backs, kept", false, 5, false, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Backs go to the pool before the list is cleared, as the list is what holds their
        // pointers. Without this reset and the clearing of removedCards, an earlier case would add
        // to the counts of a later one.
        for (Card* back : Backs(c.drawPile)) {
            Pool().Despawn(back);
        }
        Backs(c.drawPile).clear();
        game->removedCards.clear();
        LayOut(c.drawPile, c.backsBefore);
        Card* card = BoardCard();
        platform::SceneObject* anchor = c.drawPile ? game->DrawPileAnchor : game->DiscardPileAnchor;
        // The landing point lies 8 lower for each back already there, on both stacks, although
        // laid-out draw backs climb by 10. With two backs the card lands 16 below the anchor.
        const Vector3 landing = anchor->position() - Vector3{0, 8.0f * c.backsBefore, 0};

        Play(c.drawPile ? board->CoMoveCardToDrawPile(card, c.canPoolCard)
                        : board->CoMoveCardToDiscardPile(card, c.canPoolCard));

        EXPECT_EQ(Backs(c.drawPile).size(), c.backsAfter);
        EXPECT_EQ(Pool().IsSpawned(card), c.stillOut);
        EXPECT_EQ(game->removedCards.size(), c.parked ? 1u : 0u);
        // A card that is back in the pool is no longer the board's, so its side, parent and place
        // are checked only while it is out.
        if (c.stillOut) {
            EXPECT_FALSE(card->cardUI->frontIsVisible);
            EXPECT_FALSE(card->cardUI->col.enabled);
            EXPECT_EQ(card->parent(), anchor);
            ExpectNear(card->position(), c.parked ? Vector3{5000, 5000, 0} : landing);
        }
        if (c.stillOut && !c.parked) {
            EXPECT_EQ(Backs(c.drawPile).back(), card);
        }
    }
}

TEST_F(PilesTest, ACardLandsOnTheDrawStackAboveItsTopBack) {
    LayOut(true, 2);
    const int top = board->drawPileCards.back()->cardUI->cardBg->sortingOrder;
    Card* card = BoardCard();
    Play(board->CoMoveCardToDrawPile(card, true));
    // Landing adds 5 to the top back's order, where the layout steps by 3: a top of 19 gives 24.
    EXPECT_EQ(card->cardUI->cardBg->sortingOrder, top + 5);
}

TEST_F(PilesTest, TheTopDiscardBackFliesOntoTheDrawStack) {
    LayOut(false, 2);
    LayOut(true, 1);
    Card* top = board->discardPileCards.back();
    Play(board->CoMoveCardFromDiscardToDraw());
    EXPECT_EQ(board->discardPileCards.size(), 1u);
    ASSERT_EQ(board->drawPileCards.size(), 2u);
    // The back itself changes lists, so the pointer taken before the flight must be the new top.
    // With one draw back there before, it lands at y -300 - 8 = -308.
    EXPECT_EQ(board->drawPileCards.back(), top);
    EXPECT_EQ(top->parent(), game->DrawPileAnchor);
    ExpectNear(top->position(), kDrawAnchor - Vector3{0, 8, 0});
}

// The back leaves the discard list even though the draw stack has no room for it; it ends in the
// pool and the five draw backs stay.
TEST_F(PilesTest, TheTopDiscardBackIsPooledOnAFullDrawStack) {
    LayOut(false, 1);
    LayOut(true, 5);
    Card* top = board->discardPileCards.back();
    Play(board->CoMoveCardFromDiscardToDraw());
    EXPECT_TRUE(board->discardPileCards.empty());
    EXPECT_EQ(board->drawPileCards.size(), 5u);
    EXPECT_FALSE(Pool().IsSpawned(top));
}

// The list entry has already moved; without a back on the discard stack nothing flies.
TEST_F(PilesTest, NoDiscardBackMeansNoFlightToTheDrawStack) {
    LayOut(true, 2);
    const int out = CardsOut();
    platform::RoutineHandle move = board->StartRoutine(board->CoMoveCardFromDiscardToDraw());
    EXPECT_FALSE(move.IsRunning());
    EXPECT_EQ(board->drawPileCards.size(), 2u);
    EXPECT_TRUE(board->discardPileCards.empty());
    EXPECT_EQ(CardsOut(), out);
}

TEST_F(PilesTest, AReshuffleWaitsAfterEachDiscardBack) {
    struct Case {
        int discardBacks;
        double lastWait;
    };
    // One frame after the last back; 0.5 s after a lone back, 0.2 s after each of several.
    for (const Case& c : {Case{0, 0.0}, Case{1, 0.5}, Case{3, 0.9}}) {
        SCOPED_TRACE(c.discardBacks);
        for (Card* back : board->drawPileCards) {
            Pool().Despawn(back);
        }
        board->drawPileCards.clear();
        LayOut(false, c.discardBacks);

        platform::RoutineHandle reshuffle = board->StartRoutine(board->CoReshuffleDeck());
        if (c.lastWait > 0) {
            // The wait is bracketed: the routine still runs 0.05 s before its end and at the end
            // itself, and one more frame finishes it. With no backs that single frame is the whole
            // wait.
            h.Advance(c.lastWait - 0.05);
            EXPECT_TRUE(reshuffle.IsRunning());
            h.Advance(0.05);
        }
        EXPECT_TRUE(reshuffle.IsRunning());
        h.StepFrames(1);
        EXPECT_FALSE(reshuffle.IsRunning());

        EXPECT_TRUE(board->discardPileCards.empty());
        h.Advance(1.0);
        // The discard backs went back to the pool (the new draw backs may reuse them).
        EXPECT_EQ(board->drawPileCards.size(), 5u);
        // Five cards out in all are the five new draw backs, so no discard back is left spawned.
        EXPECT_EQ(CardsOut(), 5);
    }
}

TEST_F(PilesTest, RestackingTheDiscardPileOrdersItsBacksFromTheBottom) {
    LayOut(false, 4);
    // Lifting the bottom back to 400 gives the reset a disorder to undo. The restacked orders
    // start at 15 and step by 5, not by the 3 of the layout.
    board->discardPileCards.front()->cardUI->MoveToLayer(400);
    board->ResetDiscardPileSortingLayer();
    std::vector<int> orders;
    for (const Card* back : board->discardPileCards) {
        orders.push_back(back->cardUI->cardBg->sortingOrder);
    }
    EXPECT_EQ(orders, (std::vector<int>{15, 20, 25, 30}));
}

TEST_F(PilesTest, TheCycleAnimationLeavesTheDiscardStackAsItWas) {
    LayOut(false, 2);
    const int out = CardsOut();
    CardData joining;
    joining.cardName = Card::CardName::Dagger;
    platform::RoutineHandle cycle = board->StartRoutine(board->CoDisplayCycleAnimation(joining));
    // The animation borrows one extra card from the pool as it starts and has returned it by 1.2
    // s, without entering it in the discard list.
    EXPECT_EQ(CardsOut(), out + 1);
    h.Advance(1.0);
    EXPECT_TRUE(cycle.IsRunning());
    h.Advance(0.2);
    EXPECT_FALSE(cycle.IsRunning());
    EXPECT_EQ(board->discardPileCards.size(), 2u);
    EXPECT_EQ(CardsOut(), out);
}

}  // namespace
