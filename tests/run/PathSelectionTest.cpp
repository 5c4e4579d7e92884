/*
 * Checks how taps build, cut and refuse a path, on two levels. PathSelection runs the selection
 * routines of the interaction controller directly and waits for them to finish, which suits the
 * rules of the path itself. TouchDispatch goes through mouse input at screen positions, which adds
 * hit testing, the canTap gate and the tutorial's own gate. Both levels read the outcome from
 * game->selectedCards, whose order is the order of the path. Boards are built from Cell lists, and
 * the cases refer to cards by their index in that list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/ObjectPool.h"
#include "run/GameFeedbackHooks.h"
#include "run/InputTestBoard.h"
#include "run/InteractionController.h"
#include "tutorial/TutorialController.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"
#include "view/PathUIController.h"

namespace {

using CardClass = Card::CardClass;
using MoveDirection = Card::MoveDirection;
using TutorialType = TutorialController::TutorialType;

// One board cell of a case, with the selection flags that matter to the path rules.
struct Cell {
    // The cases fill these fields by position, so their order matters: {1, 0, true} is ethereal,
    // {1, 0, false, true} is first selectable, and a sixth value is the energy cost.
    int x = 0;
    int y = 0;
    bool ethereal = false;
    bool firstSelectable = false;
    bool lastSelectable = false;
    std::int32_t energy = 0;
};

// A board with the input behaviour, the path arrow and the layers, input open.
class PathSelection : public card_test::InputTestBoard {
protected:
    // Without this the touches injected by the derived fixtures would be lost.
    PathSelection() { game->canTap = true; }

    // Returns the cards in the order of the cells, which is what lets a case name a card by its
    // index. The coordinates must lie inside the card grid.
    std::vector<Card*> Build(const std::vector<Cell>& cells) {
        std::vector<Card*> built;
        for (const Cell& cell : cells) {
            Card* card = AddCard(CardClass::Monster, cell.x, cell.y, 5, cell.energy);
            card->isEtheral = cell.ethereal;
            card->isFirstSelectable = cell.firstSelectable;
            card->isLastSelectable = cell.lastSelectable;
            // The grid is filled as well, so that a lookup by coordinates finds the same card.
            game->cardGrid[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] =
                card;
            built.push_back(card);
        }
        return built;
    }

    // A tap's end on the card: deselects it when it is in the path, else tries to select it.
    void Tap(Card* card) {
        // Neither routine takes a card, so the target has to be set before one of them starts.
        interaction->selectedCard = card;
        // Decided before the routine runs, because the routine itself changes the path.
        const bool inPath = std::find(game->selectedCards.begin(), game->selectedCards.end(),
                                      card) != game->selectedCards.end();
        RunToEnd(inPath ? interaction->CoDeSelect() : interaction->CoSelect());
    }

    // Starts the routine on the input behaviour and steps the clock until it has finished.
    void RunToEnd(platform::Routine routine) {
        platform::RoutineHandle handle = interaction->StartRoutine(std::move(routine));
        // 1200 frames stand for 20 s, 60 to a second. The limit turns a routine that never ends
        // into a failed test instead of a hang.
        for (int frame = 0; frame < 1200 && handle.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        // A fatal failure here leaves only this helper; the test that called it goes on.
        ASSERT_FALSE(handle.IsRunning()) << "routine did not finish within 20 s";
    }

    // Turns the path into indices that can be compared with a case. A selected card that is not on
    // the board gives board.size(), which matches no valid index.
    std::vector<int> PathIndices(const std::vector<Card*>& board) const {
        std::vector<int> indices;
        for (Card* selected : game->selectedCards) {
            indices.push_back(
                static_cast<int>(std::find(board.begin(), board.end(), selected) - board.begin()));
        }
        return indices;
    }
};

struct PathCase {
    std::string name;
    std::vector<Cell> board;
    // Board indices, tapped in order.
    std::vector<int> taps;
    // Board indices too, in path order, and empty when the path should end up empty.
    std::vector<int> expectedPath;
    bool canLeap = false;
};

// Runs the one test below for each case, on a fresh board every time.
class PathRules : public PathSelection, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathRules, TapsBuildTheExpectedPath) {
    const PathCase& c = GetParam();
    const std::vector<Card*> board = Build(c.board);
    // Has to be set before the first tap, since reach is judged at each selection.
    interaction->canLeap = c.canLeap;
    for (int tap : c.taps) {
        Tap(board[static_cast<std::size_t>(tap)]);
        // Checked after refused taps as well: a refusal that left the input closed would lock the
        // player out.
        EXPECT_TRUE(game->canTap) << "input stays closed after a tap";
    }
    EXPECT_EQ(PathIndices(board), c.expectedPath);
    // An empty path has no back(), so the expected end is then null.
    Card* expectedLast =
        c.expectedPath.empty() ? nullptr : board[static_cast<std::size_t>(c.expectedPath.back())];
    // The remembered end must follow the path back after a deselection, because the next card is
    // judged against it. With taps 0, 1, 1, 2 it ends at card 2, having gone back to card 0 in
    // between.
    EXPECT_EQ(interaction->lastSelectedCard, expectedLast);
}

// Three cells in a row: A and B touch, B and C touch, and A and C are two apart.
const Cell kA{0, 0};
const Cell kB{1, 0};
const Cell kC{2, 0};

// A tap on a card in the path removes it and those after it: 0, 1, 2, 1 leaves {0}, and 0, 1, 2, 0
// leaves nothing. With a first selectable card on the board, taps 0, 1, 0 give {1, 0}: the first
// tap is refused, card 1 starts, and card 0 may then join. A last selectable end blocks further
// cards only while it is in the path, so 0, 1, 1, 2 gives {0, 2}.
INSTANTIATE_TEST_SUITE_P(
    Board, PathRules,
    ::testing::Values(
        PathCase{"NeighboursExtendThePath", {kA, kB, kC}, {0, 1, 2}, {0, 1, 2}},
        PathCase{"DiagonalNeighbourJoins", {kA, {1, 1}}, {0, 1}, {0, 1}},
        PathCase{"CellTwoAwayIsRefused", {kA, kC}, {0, 1}, {0}},
        PathCase{"LeapReachesAnyCell", {kA, {2, 2}}, {0, 1}, {0, 1}, true},
        PathCase{"EtherealCardIsRefused", {kA, {1, 0, true}}, {0, 1}, {0}},
        PathCase{"EtherealCardCannotStart", {{0, 0, true}, kB}, {0}, {}},
        PathCase{"OnlyAFirstSelectableCardMayStart", {kA, {1, 0, false, true}}, {0, 1, 0}, {1, 0}},
        PathCase{"FirstRuleOnlyGuardsTheStart", {{0, 0, false, true}, kB}, {0, 1}, {0, 1}},
        PathCase{"NothingFollowsALastSelectableEnd",
                 {kA, {1, 0, false, false, true}, kC},
                 {0, 1, 2},
                 {0, 1}},
        PathCase{"LastSelectableStartEndsThePath", {{0, 0, false, false, true}, kB}, {0, 1}, {0}},
        PathCase{"DeselectingTheLastSelectableOpensThePath",
                 {kA, {1, 0, false, false, true}, {1, 1}},
                 {0, 1, 1, 2},
                 {0, 2}},
        PathCase{"TapOnFirstCardEmptiesThePath", {kA, kB, kC}, {0, 1, 2, 0}, {}},
        PathCase{"TapOnMiddleCardKeepsTheCardsBefore", {kA, kB, kC}, {0, 1, 2, 1}, {0}},
        PathCase{"PathGrowsAgainAfterADeselection", {kA, kB, {1, 1}}, {0, 1, 1, 2}, {0, 2}},
        PathCase{"CardCostingMoreThanThePlayerHasIsSelectable",
                 {{0, 0, false, false, false, 9}},
                 {0},
                 {0}}),
    [](const ::testing::TestParamInfo<PathCase>& param) { return param.param.name; });

TEST_F(PathSelection, EmptiedPathClearsTheSelectionAndOpensTheButtons) {
    const std::vector<Card*> board = Build({kA, kB, kC});
    Tap(board[0]);
    Tap(board[1]);
    // The interface buttons stay off while a path is laid.
    EXPECT_FALSE(interaction->interfaceButtonsEnabled);
    // The first card is in the path, so this removes both cards at once.
    Tap(board[0]);
    EXPECT_EQ(interaction->selectedCard, nullptr);
    EXPECT_EQ(interaction->lastSelectedCard, nullptr);
    EXPECT_TRUE(interaction->interfaceButtonsEnabled);
}

TEST_F(PathSelection, DeselectionGivesBackOnlyTheEnergyTheRemovedCardsCost) {
    const std::vector<Card*> board = Build({{0, 0, false, false, false, 1},
                                            {1, 0, false, false, false, 2},
                                            {2, 0, false, false, false, 1}});
    // Set above the total cost of 1 + 2 + 1 = 4, so the player can pay for the whole path.
    player->energy = 5;
    for (Card* card : board) {
        Tap(card);
    }
    // One record for each selected card. The test stops here if the count is off, as the
    // comparison below would then mean little.
    ASSERT_EQ(player->energyChangedThisTurn.size(), 3u);
    // Removes the middle card and the one after it, which gives back 2 + 1.
    Tap(board[1]);
    // The kept record is the first card's, found by its card id, with the cost as a positive 1.
    // The current energy is therefore 5 - 1 = 4.
    const std::vector<EnergyChangedThisTurn> kept{{1, false, board[0]->cardID}};
    EXPECT_EQ(player->energyChangedThisTurn, kept);
    EXPECT_EQ(player->currentEnergy(), 4);
    // The arrow directions of removed cards must go too, or they would be added to when the card
    // is selected again.
    EXPECT_TRUE(board[1]->moveDirections.empty());
    EXPECT_TRUE(board[2]->moveDirections.empty());
}

TEST_F(PathSelection, EachAddedCardRecordsTheDirectionBackToThePreviousCard) {
    // A loop around four cells: (1,1), (1,2), (2,2), (2,1). A larger y lies further towards
    // Bottom, so the card at (1,2) looks back to (1,1) at its Top.
    const std::vector<Card*> board = Build({{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    for (Card* card : board) {
        Tap(card);
    }
    // The first card has no previous card to point to.
    EXPECT_TRUE(board[0]->moveDirections.empty());
    EXPECT_EQ(board[1]->moveDirections, std::vector<MoveDirection>{MoveDirection::Top});
    EXPECT_EQ(board[2]->moveDirections, std::vector<MoveDirection>{MoveDirection::Left});
    EXPECT_EQ(board[3]->moveDirections, std::vector<MoveDirection>{MoveDirection::Bottom});
}

// Both functions are asked directly, without a tap. The test sets only x and y on these cards and
// puts none of them in the grid.
TEST_F(PathSelection, MoveDirectionAndAdjacencyAroundTheCentre) {
    struct Case {
        int x, y;
        MoveDirection direction;
        bool adjacent;
    };
    // Diagonal cells count as adjacent, but those tried here get Top as their direction, and so
    // does the centre's own cell. A cell is not adjacent to itself.
    const Case cases[] = {
        {1, 2, MoveDirection::Bottom, true}, {2, 1, MoveDirection::Right, true},
        {0, 1, MoveDirection::Left, true},   {1, 0, MoveDirection::Top, true},
        {2, 2, MoveDirection::Top, true},    {0, 0, MoveDirection::Top, true},
        {1, 1, MoveDirection::Top, false},
    };
    Card* centre = MakeCard(CardClass::Monster, 1);
    centre->x = 1;
    centre->y = 1;
    Card* far = MakeCard(CardClass::Monster, 1);
    far->x = 3;
    far->y = 1;
    // x differs by 2, one more than a neighbour may be away.
    EXPECT_FALSE(interaction->CheckIfSelectedCardIsAdjacent(centre, far));
    for (const Case& c : cases) {
        Card* other = MakeCard(CardClass::Monster, 1);
        other->x = c.x;
        other->y = c.y;
        EXPECT_EQ(interaction->GetMoveDirectionFromTo(centre, other), c.direction)
            << c.x << "," << c.y;
        EXPECT_EQ(interaction->CheckIfSelectedCardIsAdjacent(centre, other), c.adjacent);
        // Asked in both orders, since adjacency must not depend on which card comes first.
        EXPECT_EQ(interaction->CheckIfSelectedCardIsAdjacent(other, centre), c.adjacent);
    }
}

TEST_F(PathSelection, RefusedStartPointsAtTheFirstSelectableCard) {
    // Two cards may start the path, so the count below shows that only one of them is pointed at.
    const std::vector<Card*> board = Build({kA, {1, 0, false, true}, {2, 0, false, true}});
    auto& pool = platform::ObjectPool::Get("Game");
    Tap(board[0]);
    EXPECT_TRUE(game->selectedCards.empty());
    EXPECT_EQ(pool.CountSpawned("PathParticle"), 1);
    // Leaves time for the hint to play out; the card must be back at its normal scale afterwards.
    h.Advance(0.5);
    EXPECT_EQ(board[1]->localScale, platform::Vector3::One());
}

// Touches come through the input as the mouse: each card has a touch area on screen.
class TouchDispatch : public PathSelection {
protected:
    // Spreads the row over the screen: x = 0, 1, 2 become -300, 0 and 300. The touch areas must be
    // enabled, as a card without one cannot be hit.
    TouchDispatch() {
        board = Build({kA, kB, kC});
        for (Card* card : board) {
            card->localPosition = {static_cast<float>(card->x) * 300.0f - 300.0f, 0, 0};
            card->cardUI->col.enabled = true;
        }
        h.StepFrames(1);
    }

    // Goes through the camera, so the tests press where the card is actually drawn.
    platform::Vector2 ScreenOf(const Card* card) {
        return h.app().camera().WorldToScreen(card->position());
    }

    void Press(platform::Vector2 at) {
        platform::Input::Get().InjectMouseDown(at);
        // The press gets a frame of its own, so that it is handled before a move or a release
        // arrives.
        h.StepFrames(1);
    }
    void Release(platform::Vector2 at) {
        platform::Input::Get().InjectMouseUp(at);
        // The tests read the path right after this, so the release must be handled and the
        // selection made within these frames.
        h.StepFrames(3);
    }
    void Click(const Card* card) {
        Press(ScreenOf(card));
        Release(ScreenOf(card));
    }

    // The three cards from left to right, in the order of kA, kB, kC.
    std::vector<Card*> board;
};

TEST_F(TouchDispatch, ClickSelectsAndClickAgainDeselects) {
    Click(board[0]);
    Click(board[1]);
    EXPECT_EQ(game->selectedCards, (std::vector<Card*>{board[0], board[1]}));
    // The second click on the end of the path removes that card alone.
    Click(board[1]);
    EXPECT_EQ(game->selectedCards, std::vector<Card*>{board[0]});
}

TEST_F(TouchDispatch, TouchActsOnTheCardWhereItBegan) {
    Press(ScreenOf(board[0]));
    // The finger travels to another card before it lifts. The card pressed first is selected, and
    // the one under the release is not.
    platform::Input::Get().InjectMouseMove(ScreenOf(board[2]));
    h.StepFrames(1);
    Release(ScreenOf(board[2]));
    EXPECT_EQ(game->selectedCards, std::vector<Card*>{board[0]});
}

TEST_F(TouchDispatch, TouchOffTheCardsSelectsNothing) {
    // The cards lie at y = 0, so 600 units below them there is nothing to hit.
    const platform::Vector2 belowBoard = h.app().camera().WorldToScreen({0, -600, 0});
    Press(belowBoard);
    Release(belowBoard);
    EXPECT_TRUE(game->selectedCards.empty());
    EXPECT_EQ(interaction->selectedCard, nullptr);
}

TEST_F(TouchDispatch, ClosedInputLosesTheTap) {
    game->canTap = false;
    Click(board[0]);
    // Input opens again and two more frames pass, which shows that the tap was dropped and not
    // kept for later.
    game->canTap = true;
    h.StepFrames(2);
    EXPECT_TRUE(game->selectedCards.empty());
}

TEST_F(TouchDispatch, CardWithoutATouchAreaIsNotHit) {
    // The card is still on the board and in the grid; only its touch area is gone, so hits are
    // decided by that area.
    board[0]->cardUI->col.enabled = false;
    Click(board[0]);
    EXPECT_TRUE(game->selectedCards.empty());
}

// One tutorial state and whether a tap on a card gets through in it.
struct TutorialTapCase {
    TutorialType type;
    std::int32_t step;
    bool tapAccepted;
};

// Built on the touch fixture so that the tap passes through the input handling. Tap would start
// the routine directly.
class TutorialTaps : public TouchDispatch, public ::testing::WithParamInterface<TutorialTapCase> {};

TEST_P(TutorialTaps, OnlyTheScriptedStatesLetATapThrough) {
    auto* tutorial = game->CreateChild<TutorialController>();
    game->tutorialController = tutorial;
    // The fixture has switched the tutorial off, so it is switched on again here, with its
    // controller already in place.
    game->isTutorial = true;
    tutorial->currentTutorialType = GetParam().type;
    tutorial->currentTutorialStep = GetParam().step;
    Click(board[0]);
    EXPECT_EQ(game->selectedCards.size(), GetParam().tapAccepted ? 1u : 0u);
}

// Type and step decide together: basics accepts a tap at step 3 and refuses it at step 9, cards
// accepts at 14 and refuses at 6.
INSTANTIATE_TEST_SUITE_P(States, TutorialTaps,
                         ::testing::Values(TutorialTapCase{TutorialType::basics, 3, true},
                                           TutorialTapCase{TutorialType::basics, 9, false},
                                           TutorialTapCase{TutorialType::character, 4, true},
                                           TutorialTapCase{TutorialType::character, 5, false},
                                           TutorialTapCase{TutorialType::cards, 14, true},
                                           TutorialTapCase{TutorialType::cards, 6, false},
                                           TutorialTapCase{TutorialType::goals, 17, true},
                                           TutorialTapCase{TutorialType::merchant, 2, true},
                                           TutorialTapCase{TutorialType::end, 3, true},
                                           TutorialTapCase{TutorialType::introduction, 4, false},
                                           TutorialTapCase{TutorialType::loop, 0, false}));

TEST_F(PathSelection, SixCardsAtBasicsStepEightMoveTheTutorialOn) {
    auto* tutorial = game->CreateChild<TutorialController>();
    game->tutorialController = tutorial;
    game->isTutorial = true;
    tutorial->currentTutorialType = TutorialType::basics;
    tutorial->currentTutorialStep = 8;
    // A winding path over two rows in which each cell touches the one before it, so that none of
    // the six taps is refused for distance.
    const std::vector<Card*> board = Build({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}});
    for (std::size_t n = 0; n < 5; ++n) {
        Tap(board[n]);
    }
    // Five cards are not enough; the step must move on exactly with the sixth.
    EXPECT_EQ(tutorial->currentTutorialStep, 8);
    Tap(board[5]);
    EXPECT_EQ(tutorial->currentTutorialStep, 9);
    // An ordinary tap leaves the input open. Here it stays closed, in line with basics step 9
    // refusing taps in the table above.
    EXPECT_FALSE(game->canTap);
}

}  // namespace
