/*
 * Taps cards along a fixed snake through a three by three board and checks the drawing layers and
 * the line that joins the selected cards. The fixture builds the slots first, then puts a card on
 * each snake cell, since a card takes its position from its slot. Tap runs the input's own select
 * and deselect routines to their end, so tests using it see input, layers and path work together.
 * PathTimeline goes round the input: it writes the selected list itself and calls the path
 * controller, so that tween times can be checked. Expected points come from the slots and are
 * compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardSlotController.h"
#include "platform/Renderer.h"
#include "run/GameFeedbackHooks.h"
#include "run/InputTestBoard.h"
#include "run/InteractionController.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"
#include "view/PathUIController.h"

namespace {

using platform::Vector2;

struct Cell {
    int x = 0;
    int y = 0;
};

// A snake through the board: each cell touches the one before it.
const std::vector<Cell> kSnake{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}};

// A board with slots 300 units apart (rows 400 apart, the top row highest on screen), the
// input, the layers and the selection path.
class SelectionPath : public card_test::InputTestBoard {
protected:
    // Slots come before the cards because SlotOf searches them when a card is placed. Slot (2, 1),
    // for example, lies at x = 2 * 300 - 300 = 300 and y = 400 - 400 = 0, so the middle slot is
    // the origin.
    SelectionPath() {
        game->canTap = true;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                auto* slot = game->CreateChild<CardSlotController>();
                slot->x = x;
                slot->y = y;
                slot->localPosition = {static_cast<float>(x) * 300 - 300,
                                       400 - static_cast<float>(y) * 400, 0};
                game->cardSlots.push_back(slot);
            }
        }
        // The board vector follows the snake's order, so an index in these tests is a step along
        // the snake and not a grid position. The four cells off the snake stay empty in the grid.
        for (const Cell& cell : kSnake) {
            Card* card = AddCard(Card::CardClass::Monster, cell.x, cell.y, 5, 0);
            card->localPosition = SlotOf(card)->localPosition;
            game->cardGrid[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)] =
                card;
            board.push_back(card);
        }
    }

    // Callers use the result without a null check, so the card must lie on a cell with a slot; the
    // nine slots cover x and y from 0 to 2.
    CardSlotController* SlotOf(const Card* card) const {
        for (CardSlotController* slot : game->cardSlots) {
            if (slot->x == card->x && slot->y == card->y) {
                return slot;
            }
        }
        return nullptr;
    }

    PathUIController& Path() { return *game->pathUIController; }

    // The slot of the board card, lifted as a selected card is.
    Vector2 Point(std::size_t index) const {
        // Index 3 gives (300, 50): its slot (300, 0) plus the lift of 50. Using the slot makes the
        // expected point independent of where the card itself is at that moment.
        return SlotOf(board[index])->position().xy() + Vector2{0, 50};
    }

    std::vector<Vector2> Points(const std::vector<std::size_t>& indices) const {
        std::vector<Vector2> points;
        for (std::size_t index : indices) {
            points.push_back(Point(index));
        }
        return points;
    }

    // A tap's end: deselects a card of the path, else selects the card; runs to its end.
    void Tap(std::size_t index) {
        Card* card = board[index];
        // The routines take no argument, so the card has to be set here before either one starts.
        interaction->selectedCard = card;
        // Membership is read before the routine starts, as the routine changes that list.
        const bool inPath = std::find(game->selectedCards.begin(), game->selectedCards.end(),
                                      card) != game->selectedCards.end();
        platform::RoutineHandle handle =
            interaction->StartRoutine(inPath ? interaction->CoDeSelect() : interaction->CoSelect());
        // The limit of 1200 frames keeps a routine that never ends from hanging the test; the
        // assertion after the loop then reports it.
        for (int frame = 0; frame < 1200 && handle.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        ASSERT_FALSE(handle.IsRunning());
    }

    // Taps in snake order, so the path is made of neighbouring cells. The cards must not be
    // selected yet, as a second tap would deselect them.
    void SelectFirst(std::size_t count) {
        for (std::size_t n = 0; n < count; ++n) {
            Tap(n);
        }
    }

    int BandOf(std::size_t index) const { return board[index]->cardUI->cardBg->sortingOrder; }

    std::vector<Card*> board;
};

// The orders after the k-th selection: earlier cards 65, 75, ...; the new card 65 + 10k; the
// path's canvas 250 right after the path is made, then its band + 20.
struct BandCase {
    std::string name;
    // Number of taps from the start of the snake; at least 1, as the test reads the card at
    // selected - 1.
    std::size_t selected = 0;
    int newCardBand = 0;
    // -1: no path.
    int canvasOrder = -1;
};

class SelectionBands : public SelectionPath, public ::testing::WithParamInterface<BandCase> {};

TEST_P(SelectionBands, KthSelectionLayersCardsAndPath) {
    const BandCase& c = GetParam();
    SelectFirst(c.selected);
    // After three selections cards 0 and 1 hold 65 and 75, the path has 85 and the new card 95;
    // the canvas at 85 + 20 gives the 105 of that case.
    for (std::size_t n = 0; n + 1 < c.selected; ++n) {
        EXPECT_EQ(BandOf(n), 65 + 10 * static_cast<int>(n)) << "selected card " << n;
    }
    EXPECT_EQ(BandOf(c.selected - 1), c.newCardBand);
    EXPECT_EQ(Path().pathCreated, c.canvasOrder >= 0);
    if (c.canvasOrder >= 0) {
        EXPECT_EQ(Path().canvas->sortingOrder, c.canvasOrder);
    }
    // Card 4 is the fifth of the snake, and no case selects more than four.
    EXPECT_EQ(BandOf(4), 35) << "an unselected card keeps its row's band";
}

INSTANTIATE_TEST_SUITE_P(Selections, SelectionBands,
                         ::testing::Values(BandCase{"First", 1, 75, -1},
                                           BandCase{"SecondMakesThePathAt250", 2, 85, 250},
                                           BandCase{"Third", 3, 95, 105},
                                           BandCase{"Fourth", 4, 105, 115}),
                         [](const auto& param) { return param.param.name; });

TEST_F(SelectionPath, ResetGivesRowBandsSkipsEmptyCellsAndNeverHandsOut55) {
    LayerManager& layers = *game->layerManager;
    // Moves the counter on first, so that the reset has something to undo.
    layers.GetNextHeighestSortingOrder();
    layers.ResetSortingOrder();
    EXPECT_EQ(BandOf(0), 25);
    EXPECT_EQ(BandOf(3), 35) << "row 1 has empty cells before this card";
    EXPECT_EQ(layers.highestSortingOrder, 55);
    EXPECT_EQ(layers.GetNextHeighestSortingOrder(), 65);
    EXPECT_EQ(layers.GetLayerForCard(board[4]), 35);
    // The fixture enters its cards in cardGrid by hand, and this card is left out. The lookup
    // finds no match at (0, 2) and answers 25, the same as for the top row.
    Card* offGrid = AddCard(Card::CardClass::Monster, 0, 2);
    EXPECT_EQ(layers.GetLayerForCard(offGrid), 25) << "the card is not in the grid's cell";
}

TEST_F(SelectionPath, DeselectingTheWholePathPutsEveryCardBackInItsRow) {
    SelectFirst(4);
    // Tapping the first card takes the three after it off the path as well, so one tap empties the
    // selection.
    Tap(0);
    h.Advance(0.5);
    EXPECT_TRUE(game->selectedCards.empty());
    EXPECT_EQ(BandOf(0), 25);
    EXPECT_EQ(BandOf(2), 25);
    EXPECT_EQ(BandOf(3), 35);
    EXPECT_FALSE(Path().pathCreated);
}

struct DeselectCase {
    std::string name;
    std::size_t selected = 0;
    std::size_t deselected = 0;
    // Snake indices whose points should remain, in order. Empty means no path, which is also the
    // result when one card is left, as a line needs two.
    std::vector<std::size_t> remainingPoints;
};

class PathDeselection : public SelectionPath, public ::testing::WithParamInterface<DeselectCase> {};

TEST_P(PathDeselection, PathShrinksOrIsRebuiltThroughTheCardsLeft) {
    const DeselectCase& c = GetParam();
    SelectFirst(c.selected);
    // Waits out the growth of the line, so that the deselection starts from a path at rest.
    h.Advance(1);
    ASSERT_EQ(Path().PathPoints().size(), c.selected);
    Tap(c.deselected);
    h.Advance(0.5);
    const std::vector<Vector2> expected = Points(c.remainingPoints);
    EXPECT_EQ(Path().PathPoints(), expected);
    EXPECT_EQ(Path().pathCreated, !expected.empty());
    if (Path().path) {
        EXPECT_EQ(Path().DrawnPathPoints(), expected) << "the line on screen is the new one";
        // m cards left: the path band is 65 + 10m, its canvas 20 above.
        EXPECT_EQ(Path().canvas->sortingOrder, 85 + 10 * static_cast<int>(expected.size()));
    }
    // The canvas outlives its line. After a rebuild it must hold exactly one, so the old line has
    // to be gone from it.
    EXPECT_EQ(Path().canvas->Lines().size(), expected.empty() ? 0u : 1u);
}

// Deselecting a card in the middle drops the cards after it too: the third of five keeps 0 and 1,
// while the second of four leaves a single card and so no path.
INSTANTIATE_TEST_SUITE_P(
    Deselections, PathDeselection,
    ::testing::Values(DeselectCase{"LastOfThreeSlidesBackToTheSecond", 3, 2, {0, 1}},
                      DeselectCase{"LastOfTwoSlidesBackAndTheLineGoes", 2, 1, {}},
                      DeselectCase{"SecondOfFourLeavesNoPath", 4, 1, {}},
                      DeselectCase{"ThirdOfFiveRebuildsThroughTheFirstTwo", 5, 2, {0, 1}},
                      DeselectCase{"FourthOfFiveRebuildsThroughTheFirstThree", 5, 3, {0, 1, 2}}),
    [](const auto& param) { return param.param.name; });

// The path's own timeline, driven directly: the input's routines take frames of their own.
class PathTimeline : public SelectionPath {
protected:
    void Select(const std::vector<std::size_t>& indices) {
        game->selectedCards.clear();
        for (std::size_t index : indices) {
            game->selectedCards.push_back(board[index]);
        }
    }

    // How far the line's end has come from one point towards another, 0 to 1.
    float Share(Vector2 from, Vector2 to) {
        // Compares lengths only, so the end must lie on the straight line between the two points,
        // and these must differ. An end 150 units along a stretch of 300 gives 0.5.
        const Vector2 end = Path().DrawnPathPoints().back();
        return (end - from).Length() / (to - from).Length();
    }
};

TEST_F(PathTimeline, NewPathGrowsOutOfTheFirstCardIn035Seconds) {
    Select({0, 1});
    Path().CreatePath(board[1]);
    ASSERT_TRUE(Path().pathCreated);
    EXPECT_EQ(Path().canvas->sortingOrder, 250);
    EXPECT_FALSE(Path().path->IsDrawn()) << "the first tween update draws the line";
    h.StepFrames(1);
    ASSERT_TRUE(Path().path->IsDrawn());
    const float early = Share(Point(0), Point(1));
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1.0f);
    // One frame plus 0.36 seconds is past the 0.35 seconds of growth, so the end must be exactly
    // on the second card.
    h.Advance(0.36);
    EXPECT_EQ(Path().DrawnPathPoints(), Points({0, 1}));
}

TEST_F(PathTimeline, DeselectedLastCardSlidesBackIn02Seconds) {
    Select({0, 1, 2});
    Path().CreatePath(board[1]);
    h.Advance(0.5);
    Path().StartRoutine(Path().CoAddCardToPath(board[2]));
    h.Advance(0.5);
    ASSERT_EQ(Path().PathPoints(), Points({0, 1, 2}));
    Path().StartRoutine(Path().CoRemoveCardFromPath(board[2]));
    h.Advance(0.1);
    const float midway = Share(Point(2), Point(1));
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    // The point is kept until the slide is over: at 0.1 seconds there are still three, and at
    // 0.25, past the 0.2 seconds, the last one is gone.
    EXPECT_EQ(Path().PathPoints().size(), 3u);
    h.Advance(0.15);
    EXPECT_EQ(Path().PathPoints(), Points({0, 1}));
}

TEST_F(PathTimeline, CardAddedWhileGrowingStartsWhereTheEndHasReachedAndEveryPointLands) {
    Select({0, 1});
    Path().CreatePath(board[1]);
    h.StepFrames(3);
    const Vector2 reached = Path().PathPoints().back();
    // The first growth must still be running here, or this would merely test adding to a path at
    // rest.
    ASSERT_NE(reached, Point(1));
    Select({0, 1, 2});
    Path().StartRoutine(Path().CoAddCardToPath(board[2]));
    // The added point starts on top of the moving end, before another frame has passed. Both then
    // have to travel, one on to card 1 and the other to card 2.
    EXPECT_EQ(Path().PathPoints(), (std::vector<Vector2>{Point(0), reached, reached}));
    h.Advance(1);
    EXPECT_EQ(Path().DrawnPathPoints(), Points({0, 1, 2}))
        << "the line runs through every selected card";
}

TEST_F(PathTimeline, TweenOfARemovedPathTouchesNeitherItNorTheNextOne) {
    Select({0, 1});
    Path().CreatePath(board[1]);
    h.Advance(0.5);
    Select({0, 1, 2});
    Path().StartRoutine(Path().CoAddCardToPath(board[2]));
    h.StepFrames(2);
    // The growth towards card 2 is unfinished here, so its tween outlives the line it was drawing.
    Path().ResetPath();
    EXPECT_TRUE(Path().canvas->Lines().empty());
    h.StepFrames(2);
    EXPECT_FALSE(Path().pathCreated) << "a running tween makes no new line";
    // A new path of other cards, made at once, while the old growth still runs.
    Select({4, 3, 0});
    Path().CreatePathHighlight("");
    h.Advance(1);
    EXPECT_EQ(Path().DrawnPathPoints(), Points({4, 3, 0}));
    EXPECT_EQ(Path().canvas->Lines().size(), 1u);
}

TEST_F(PathTimeline, ShrinkOfARemovedPathDropsNoPointOfTheNextOne) {
    Select({0, 1, 2});
    Path().CreatePathHighlight("");
    // This slide is left running while a second path of the same length replaces the first. If its
    // end still dropped a point, the new path would have two points instead of three.
    Path().StartRoutine(Path().CoRemoveCardFromPath(board[2]));
    h.StepFrames(2);
    Select({3, 4, 1});
    Path().CreatePathHighlight("");
    h.Advance(1);
    EXPECT_EQ(Path().PathPoints(), Points({3, 4, 1}));
}

TEST_F(SelectionPath, SelectedPathOfThreeCardsDrawsItsLineAndArrow) {
    // Along the top row, then down: one bend.
    Tap(1);
    Tap(2);
    Tap(3);
    h.Advance(1);
    const auto file = testing_support::Harness::OutputFolder() / "selected-path.png";
    ASSERT_TRUE(h.app().SaveScreenshot(file.string()));
    const platform::Renderer& screen = *h.app().GetRenderer();
    const platform::Camera& camera = h.app().camera();
    auto reddish = [&](Vector2 world) {
        const Vector2 at = camera.WorldToScreen({world.x, world.y, 0});
        const platform::Pixel pixel =
            screen.ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y));
        return pixel.r > pixel.g + 40 && pixel.r > pixel.b + 40;
    };
    // Along both segments, on the welded bend, in the arrow head before the last card, and
    // not beside the line.
    EXPECT_TRUE(reddish((Point(1) + Point(2)) * 0.5f));
    // The lifted points are (0, 450), (300, 450) and (300, 50), so the samples on the two segments
    // are (150, 450) and (300, 250).
    EXPECT_TRUE(reddish((Point(2) + Point(3)) * 0.5f));
    // The sample (320, 470) is on the outer side of the bend, which would stay bare if the
    // segments merely met end to end.
    EXPECT_TRUE(reddish(Point(2) + Vector2{20, 20}));
    EXPECT_TRUE(reddish(Point(3) + Vector2{0, 30}));
    // A sample 60 units above the first segment shows that the red comes from the line and not
    // from what lies behind it.
    EXPECT_FALSE(reddish((Point(1) + Point(2)) * 0.5f + Vector2{0, 60}));
}

}  // namespace
