#include <gtest/gtest.h>

#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "run/StoredRun.h"
#include "view/PathUIController.h"
#include "view/TurnConfirmIconController.h"

namespace {

// Frames of the two waits of a hold at 60 frames a second.
constexpr int kIconFrames = 36;
constexpr int kConfirmFrames = 54;

// A player at the window: clicks two cards of a dealt tavern, sees the arrow over them, holds
// the mouse on the last one until the confirm icon shows, and keeps holding until the turn
// plays.
class ClickAndHold : public stored_run::StoredTavern {};

TEST_P(ClickAndHold, ClickedPathShowsItsArrowAndAHoldPlaysTheTurn) {
    ASSERT_TRUE(WaitForInput(game->boardController->dealCounter));
    Card* first = PickCard();
    ASSERT_NE(first, nullptr);
    Card* second = PickNeighbour(first);
    ASSERT_NE(second, nullptr);
    Tap(first);
    Tap(second);
    ASSERT_EQ(game->selectedCards, (std::vector<Card*>{first, second}));
    h.Advance(0.5);  // the arrow has grown
    const PathUIController& arrow = *game->pathUIController;
    EXPECT_TRUE(arrow.pathCreated);
    EXPECT_EQ(arrow.PathPoints().size(), 2u);
    // Grown onto the second card, and on it still though the board has moved since.
    EXPECT_NEAR(arrow.PathPoints().back().x, arrow.GetPathPointFromCard(second).x, 1e-3);
    EXPECT_NEAR(arrow.PathPoints().back().y, arrow.GetPathPointFromCard(second).y, 1e-3);

    const std::int32_t turnBefore = game->turnCounter;
    platform::Input::Get().InjectMouseDown(h.app().camera().WorldToScreen(second->position()));
    h.StepFrames(1 + kIconFrames);
    const auto& icons = game->interactionController->turnConfirmIconControllers;
    ASSERT_FALSE(icons.empty()) << "the confirm icon shows after 0.6 s";
    EXPECT_EQ(icons.front()->shownType, TurnConfirmIconController::ToolTipType::sword);
    const auto file = testing_support::Harness::OutputFolder() / "held-path.png";
    EXPECT_TRUE(h.app().SaveScreenshot(file.string()));

    h.StepFrames(kConfirmFrames);
    platform::Input::Get().InjectMouseUp(h.app().camera().WorldToScreen(second->position()));
    for (int frame = 0; frame < 3600 && game->turnCounter == turnBefore; ++frame) {
        h.StepFrames(1);
    }
    EXPECT_EQ(game->turnCounter, turnBefore + 1) << "the held path played as the turn";
}

// A quick player presses the next card while the board still works out the card just taken.
// The board never saw that press, so its lift must leave the path alone: it used to act on the
// card of the earlier press and take it off the path again.
TEST_P(ClickAndHold, ALiftWhosePressCameWhileTheBoardWasBusyLeavesThePath) {
    ASSERT_TRUE(WaitForInput(game->boardController->dealCounter));
    Card* first = PickCard();
    ASSERT_NE(first, nullptr);
    Card* second = PickNeighbour(first);
    ASSERT_NE(second, nullptr);
    const auto at = [&](const Card* card) {
        return h.app().camera().WorldToScreen(card->position());
    };
    platform::Input::Get().InjectMouseDown(at(first));
    h.StepFrames(1);
    platform::Input::Get().InjectMouseUp(at(first));
    h.StepFrames(1);
    ASSERT_FALSE(game->canTap) << "the first card's preview keeps the board busy";
    platform::Input::Get().InjectMouseDown(at(second));
    h.StepFrames(1);
    for (int frame = 0; frame < 600 && !game->canTap; ++frame) {
        h.StepFrames(1);
    }
    ASSERT_TRUE(game->canTap);
    platform::Input::Get().InjectMouseUp(at(second));
    h.StepFrames(30);
    EXPECT_EQ(game->selectedCards, (std::vector<Card*>{first}));

    // The next whole tap is the board's again.
    Tap(second);
    EXPECT_EQ(game->selectedCards, (std::vector<Card*>{first, second}));
}

INSTANTIATE_TEST_SUITE_P(Seed, ClickAndHold, ::testing::Values(100));

}  // namespace
