/*
 * Drives a finger hold through injected mouse input and counted frames, and checks what each stage
 * of the hold does. After the first wait an icon appears, a sword on the last card of a longer
 * path and a book in the other cases tried; after the second wait the turn is handed on or the
 * card's details open. An early lift is a plain tap, and movement or closed input cancels the
 * hold. The tests set the path directly and read the outcome from the interaction controller and
 * from the number of spawned pool objects. The last tests add a tutorial, which limits when a hold
 * may run.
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
#include "shell/GameOverWarningMenuController.h"
#include "tutorial/TutorialController.h"
#include "view/CardUI.h"
#include "view/LayerManager.h"
#include "view/PathUIController.h"
#include "view/ToolTipMenuController.h"
#include "view/TurnConfirmIconController.h"

namespace {

using CardClass = Card::CardClass;
using IconType = TurnConfirmIconController::ToolTipType;
using TutorialType = TutorialController::TutorialType;

// Frames of the two waits of a hold at 60 frames a second.
constexpr int kIconFrames = 36;
// Counted from the moment the icon appears: 36 frames are 0.6 seconds, 54 more are 0.9, so the
// hold completes after 90 frames or 1.5 seconds.
constexpr int kConfirmFrames = 54;

// Three cards in a row on screen with input open. The player is at 0 health, so a confirmed
// turn always stops at the lethal-turn warning, which shows that the turn was handed on.
class HoldToConfirm : public card_test::InputTestBoard {
protected:
    HoldToConfirm() {
        player->health = 0;
        for (int x = 0; x < 3; ++x) {
            Card* card = AddCard(CardClass::Monster, x, 0);
            // Puts the cards at -300, 0 and 300, so that a press at one card's centre is well
            // apart from the others.
            card->localPosition = {static_cast<float>(x) * 300.0f - 300.0f, 0, 0};
            card->cardUI->col.enabled = true;
            board.push_back(card);
        }
        game->canTap = true;
        h.StepFrames(1);
    }

    // Injected input is in screen pixels while cards stand in world units, so the camera has to
    // convert.
    platform::Vector2 ScreenOf(const Card* card) {
        return h.app().camera().WorldToScreen(card->position());
    }
    // The finger goes down on the card; the frame it is seen in has run.
    void Press(const Card* card) {
        platform::Input::Get().InjectMouseDown(ScreenOf(card));
        h.StepFrames(1);
    }
    // Shifts the finger to the right from where it is now, in pixels, without lifting it.
    void MoveBy(float pixels) {
        platform::Vector2 at = platform::Input::Get().mousePosition();
        at.x += pixels;
        platform::Input::Get().InjectMouseMove(at);
        h.StepFrames(1);
    }
    // Lifts the finger where it currently is, so an earlier move decides whether it is still over
    // the card. The extra frames let the lift take effect before the checks.
    void Release() {
        platform::Input::Get().InjectMouseUp(platform::Input::Get().mousePosition());
        h.StepFrames(3);
    }

    // Counts the objects that are out of the pool now, so 0 after a close means the object went
    // back.
    int Spawned(const char* templateName) {
        return platform::ObjectPool::Get("Game").CountSpawned(templateName);
    }
    // Gives the first icon, or null when there is none, which is how the tests see that no icon is
    // showing.
    TurnConfirmIconController* Icon() const {
        return interaction->turnConfirmIconControllers.empty()
                   ? nullptr
                   : interaction->turnConfirmIconControllers.front();
    }

    // In order from left to right, so board[0] is the leftmost card.
    std::vector<Card*> board;
};

TEST_F(HoldToConfirm, SwordAtSixTenthsThenTheTurnAtOneAndAHalfSeconds) {
    game->selectedCards = {board[0], board[1]};
    Press(board[1]);
    // The frame run by the press is not part of the wait: 35 more frames show nothing yet, and the
    // 36th brings the icon.
    h.StepFrames(kIconFrames - 1);
    EXPECT_EQ(Icon(), nullptr);
    h.StepFrames(1);
    ASSERT_NE(Icon(), nullptr);
    EXPECT_EQ(Icon()->shownType, IconType::sword);
    EXPECT_TRUE(interaction->longPressActive);
    h.StepFrames(kConfirmFrames - 1);
    EXPECT_EQ(Spawned("GameOverWarningMenu"), 0);
    h.StepFrames(1);
    EXPECT_EQ(Spawned("GameOverWarningMenu"), 1);
    // The finished hold forgets the pressed card while the finger is still down. Otherwise the
    // later lift would toggle that card and shorten the path.
    EXPECT_EQ(interaction->lastSelectedCard, nullptr);
    EXPECT_FALSE(game->canTap);
    EXPECT_EQ(Icon(), nullptr);
    EXPECT_EQ(Spawned("TurnConfirmIcon"), 0);
    EXPECT_FALSE(interaction->longPressActive);
    EXPECT_FALSE(interaction->longPressCompleted);
    EXPECT_TRUE(interaction->hasCancledLongPress);
    Release();
    EXPECT_EQ(game->selectedCards.size(), 2u) << "the finger's lift is no tap";
}

TEST_F(HoldToConfirm, IconStandsAboveTheTouchPointOverTheBoard) {
    game->selectedCards = {board[0], board[1]};
    Press(board[1]);
    h.StepFrames(kIconFrames);
    ASSERT_NE(Icon(), nullptr);
    // The press was at the card's centre, so the touch point equals the card's position and only
    // the icon's height is added.
    const platform::Vector3 expected =
        board[1]->position() + platform::Vector3{0, InteractionController::confirmIconHeight, 0};
    EXPECT_NEAR(Icon()->position().x, expected.x, 1e-3);
    EXPECT_NEAR(Icon()->position().y, expected.y, 1e-3);
    EXPECT_EQ(Icon()->parent(), game->BoardAnchor);
    EXPECT_EQ(Icon()->dot->sortingOrder, 301);
    EXPECT_EQ(Icon()->tooltipSword->sortingOrder, 301);
    EXPECT_EQ(Icon()->swordParticles->sortingOrder, 302);
}

// The numbers are indexes into the row of cards: path {0, 1} with held 2 selects the first two
// cards and holds the third.
struct DetailsCase {
    std::string name;
    std::vector<int> path;
    int held = 0;
};

class HoldOpensDetails : public HoldToConfirm, public ::testing::WithParamInterface<DetailsCase> {};

TEST_P(HoldOpensDetails, BookThenTheCardsDetailsAndThePathStays) {
    for (int n : GetParam().path) {
        game->selectedCards.push_back(board[static_cast<std::size_t>(n)]);
    }
    // Kept to show after the lift that opening the details neither added nor removed a card.
    const std::vector<Card*> path = game->selectedCards;
    Card* held = board[static_cast<std::size_t>(GetParam().held)];
    Press(held);
    h.StepFrames(kIconFrames);
    ASSERT_NE(Icon(), nullptr);
    EXPECT_EQ(Icon()->shownType, IconType::book);
    h.StepFrames(kConfirmFrames);
    ASSERT_NE(interaction->tooltipMenu, nullptr);
    EXPECT_EQ(interaction->tooltipMenu->cardToDisplay, held);
    EXPECT_TRUE(interaction->tooltipMenu->isCardFromBoardTooltip);
    EXPECT_EQ(interaction->selectedCard, nullptr);
    EXPECT_FALSE(game->canTap);
    EXPECT_EQ(Spawned("GameOverWarningMenu"), 0);
    Release();
    EXPECT_EQ(game->selectedCards, path);

    // Closing must undo what the opening did: the menu returns to the pool and input opens again.
    interaction->tooltipMenu->Close();
    EXPECT_EQ(interaction->tooltipMenu, nullptr);
    EXPECT_EQ(Spawned("ToolTipMenu"), 0);
    EXPECT_TRUE(game->canTap);
    EXPECT_TRUE(interaction->interfaceButtonsEnabled);
}

INSTANTIATE_TEST_SUITE_P(Holds, HoldOpensDetails,
                         ::testing::Values(DetailsCase{"OnlyCardOfAOneCardPath", {0}, 0},
                                           DetailsCase{"UnselectedCardBesideAPath", {0, 1}, 2},
                                           DetailsCase{"AnyCardWithoutAPath", {}, 1}),
                         [](const ::testing::TestParamInfo<DetailsCase>& param) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits or underscores.
                             return param.param.name;
                         });

TEST_F(HoldToConfirm, LiftAtOneSecondIsATap) {
    Press(board[0]);
    // 60 frames lie between the icon at 36 and the completion at 90, so the lift comes while the
    // icon is showing.
    h.StepFrames(60);
    EXPECT_NE(Icon(), nullptr);
    Release();
    EXPECT_EQ(game->selectedCards, std::vector<Card*>{board[0]});
    EXPECT_EQ(Spawned("TurnConfirmIcon"), 0);
    EXPECT_EQ(interaction->tooltipMenu, nullptr);

    // The same short hold on the card now selected takes it off the path again. The two seconds
    // after it would reveal a timer that outlived the lift.
    Press(board[0]);
    h.StepFrames(60);
    Release();
    EXPECT_TRUE(game->selectedCards.empty());
    h.Advance(2);
    EXPECT_EQ(interaction->tooltipMenu, nullptr);
    EXPECT_EQ(Spawned("GameOverWarningMenu"), 0);
}

TEST_F(HoldToConfirm, FingerMovedPastFortyPixelsNeverConfirmsButStillToggles) {
    game->selectedCards = {board[0], board[1]};
    Press(board[1]);
    h.StepFrames(kIconFrames);
    ASSERT_NE(Icon(), nullptr);
    // One pixel beyond the tolerance ends the hold, yet the finger is still over the card, so the
    // lift takes board[1] off the path.
    MoveBy(InteractionController::holdMoveTolerance + 1);
    EXPECT_EQ(Icon(), nullptr);
    EXPECT_EQ(Spawned("TurnConfirmIcon"), 0);
    h.Advance(2);
    EXPECT_EQ(Spawned("GameOverWarningMenu"), 0);
    Release();
    EXPECT_EQ(game->selectedCards, std::vector<Card*>{board[0]});
}

TEST_F(HoldToConfirm, SmallWanderKeepsTheHold) {
    game->selectedCards = {board[0], board[1]};
    Press(board[1]);
    MoveBy(InteractionController::holdMoveTolerance - 10);
    // Longer than the full 1.5 seconds, so a hold that survived the move has completed.
    h.Advance(1.6);
    EXPECT_EQ(Spawned("GameOverWarningMenu"), 1);
}

TEST_F(HoldToConfirm, HoldCompletedWhileInputIsClosedDoesNothing) {
    game->selectedCards = {board[0], board[1]};
    Press(board[1]);
    // Input closes 40 frames into the hold, with the icon already out. The next 54 frames pass the
    // completion at 90, which must then have no effect.
    h.StepFrames(kIconFrames + 4);
    game->canTap = false;
    h.StepFrames(kConfirmFrames);
    EXPECT_EQ(Spawned("GameOverWarningMenu"), 0);
    EXPECT_EQ(interaction->tooltipMenu, nullptr);
    EXPECT_EQ(interaction->lastSelectedCard, nullptr);
    EXPECT_EQ(Spawned("TurnConfirmIcon"), 0);
}

TEST_F(HoldToConfirm, HoldOnEmptySpaceStartsNoTimer) {
    // Well below the row of cards, which stands at height 0.
    platform::Input::Get().InjectMouseDown(h.app().camera().WorldToScreen({0, -600, 0}));
    h.StepFrames(kIconFrames + kConfirmFrames + 5);
    EXPECT_EQ(Spawned("TurnConfirmIcon"), 0);
    EXPECT_EQ(interaction->tooltipMenu, nullptr);
}

// The tutorial lets a hold run only in its scripted states, and never at 0 health.
class TutorialHold : public HoldToConfirm {
protected:
    // Raises the health from the base fixture's 0 to 1, because at 0 no hold would run in any
    // tutorial state.
    TutorialHold() {
        tutorial = game->CreateChild<TutorialController>();
        game->tutorialController = tutorial;
        game->isTutorial = true;
        player->health = 1;
    }
    void At(TutorialType type, std::int32_t step) {
        tutorial->currentTutorialType = type;
        tutorial->currentTutorialStep = step;
    }
    TutorialController* tutorial = nullptr;
};

TEST_F(TutorialHold, OnlyTheScriptedStatesLetAHoldRun) {
    struct Case {
        TutorialType type;
        std::int32_t step;
        std::int32_t health;
        bool holds;
    };
    // The last case repeats the first with health 0, so the health alone makes the difference.
    const Case cases[] = {
        {TutorialType::basics, 9, 1, true},        {TutorialType::basics, 8, 1, false},
        {TutorialType::cards, 6, 1, true},         {TutorialType::goals, 17, 1, true},
        {TutorialType::introduction, 0, 1, false}, {TutorialType::loop, 2, 1, false},
        {TutorialType::basics, 9, 0, false},
    };
    for (const Case& c : cases) {
        At(c.type, c.step);
        player->health = c.health;
        Press(board[0]);
        h.StepFrames(kIconFrames);
        EXPECT_EQ(Icon() != nullptr, c.holds)
            << platform::EnumName(c.type) << " " << c.step << " health " << c.health;
        // Off the card before the lift, so that the lift only cancels.
        MoveBy(1000);
        // With the lift off the card nothing is selected, and the next case starts again from an
        // empty path.
        Release();
    }
}

TEST_F(TutorialHold, PathKillingFewerThanTwoMonstersMovesTheTutorialOn) {
    // An unselected card that will hit the player at the turn's end makes the turn lethal, so
    // a turn that is handed on opens the warning.
    Card* biter = AddCard(CardClass::Monster, 2, 2);
    // Its 5 damage exceeds the player's 1 health, and it is not on the path, so the turn does not
    // kill it before it strikes.
    biter->cardAbilities = std::vector<CardAbility>{card_test::Ability(
        CardAbility::AbilityTrigger::OnTurnEnd, CardAbility::AbilityActionType::DealDamage, 5,
        {CardAbility::AbilityTargetFilter::Target_Player})};
    struct Case {
        int killed;
        bool advances;
    };
    // The case that opens the warning comes last, because nothing closes the warning and it would
    // still be counted in a case after it.
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        At(TutorialType::cards, 9);
        // A completed hold can leave input closed, so it is opened again for each case.
        game->canTap = true;
        game->selectedCards = {board[0], board[1]};
        board[0]->health = 0;
        // A card at 0 health counts as killed. With 3 health left on the second card only one is
        // killed, so the step goes from 9 to 10 and no turn is handed on.
        board[1]->health = c.killed >= 2 ? 0 : 3;
        Press(board[1]);
        h.StepFrames(kIconFrames + kConfirmFrames);
        EXPECT_EQ(tutorial->currentTutorialStep, c.advances ? 10 : 9) << c.killed;
        EXPECT_EQ(Spawned("GameOverWarningMenu"), c.advances ? 0 : 1) << c.killed;
        Release();
    }
}

}  // namespace
