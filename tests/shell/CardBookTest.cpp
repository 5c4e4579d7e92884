/*
 * Drives the animated card book inside a running game. Each test starts from the main screen with
 * a BookAnimationController added under the scene root, calls NextPage and advances the harness
 * until isTurning drops, or works on the page's animation tracks directly. The checks read the
 * book's public state: the cards on show, the leaf's sorting order, its track, and where its front
 * and back slots lie relative to the spine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "platform/EngineRandom.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "shell/BookAnimationController.h"
#include "shell/FrontDoor.h"
#include "view/CardUI.h"

namespace {

using namespace front_door;

// The scene root owns the book, so the fixture only borrows the pointer. It stays good as long as
// the test does not change the scene.
class CardBook : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchToMainScreen(h);
        book = platform::SceneManager::Get().sceneRoot().CreateChild<BookAnimationController>();
        // Two frames pass before a test reads the slots and cards.
        h.StepFrames(2);
    }
    Harness h;
    BookAnimationController* book = nullptr;
};

TEST_F(CardBook, StartsWithEmptyCardsInItsSlotsAndLeavesTheExcludedCardsOut) {
    ASSERT_EQ(book->currentDisplayedCards.size(), book->cardSlots.size());
    const auto& excluded = BookAnimationController::ExcludedCards();
    EXPECT_EQ(excluded.size(), 16u);
    for (const CardData& card : book->allCards) {
        EXPECT_EQ(std::find(excluded.begin(), excluded.end(), card.cardName), excluded.end());
    }
    const auto& database = GameDataManager::Instance()->cardDatabase;
    // Counts the excluded cards the database really holds instead of taking 16, so the sum below
    // stays right if a listed name is missing from the database or stands in it twice.
    const auto left = std::count_if(database.begin(), database.end(), [&](const CardData& c) {
        return std::find(excluded.begin(), excluded.end(), c.cardName) != excluded.end();
    });
    EXPECT_EQ(book->allCards.size(), database.size() - static_cast<std::size_t>(left));
}

TEST_F(CardBook, TwoQuickTapsTurnOnePageAndItsCardsComeFromTheBook) {
    book->NextPage();
    // This call comes while the first turn is running. It has to be dropped and not queued, which
    // is why pagesTurned is 1 after the wait and not 2.
    book->NextPage();
    EXPECT_TRUE(book->isTurning);
    EXPECT_EQ(book->pageAnimation->sortingOrder, 25) << "the page turns over the cards";
    ASSERT_TRUE(AdvanceUntil(
        h, [this] { return !book->isTurning; }, 5));
    EXPECT_EQ(book->pagesTurned, 1);
    EXPECT_EQ(book->pageAnimation->sortingOrder, 5);
    for (const Card* card : book->currentDisplayedCards) {
        EXPECT_TRUE(card->cardUI->frontIsVisible);
        EXPECT_TRUE(std::any_of(book->allCards.begin(), book->allCards.end(),
                                [&](const CardData& c) { return c.cardName == card->cardName; }));
    }
    // Once a turn has ended the book takes a new one, so the count goes on from 1 to 2.
    book->NextPage();
    ASSERT_TRUE(AdvanceUntil(
        h, [this] { return !book->isTurning; }, 5));
    EXPECT_EQ(book->pagesTurned, 2);
}

TEST_F(CardBook, TheLeafTurnsFromTheRightPageOverTheSpineToTheLeftAndRestsOnTheRightAgain) {
    platform::SkeletonAnimation& page = *book->pageAnimation;
    const float spine = book->position().x;
    EXPECT_GT(page.SlotWorldPosition("front").x, spine) << "at rest the leaf is the right page";
    book->NextPage();
    // The animation is not yet on track 0 when NextPage returns. Waiting for it makes the
    // fractions below count from the start of the movement.
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return page.state().GetCurrent(0) != nullptr; }, 1));
    EXPECT_EQ(page.state().GetCurrent(0)->animationName(), "animation");
    EXPECT_FALSE(page.state().GetCurrent(0)->loop);
    EXPECT_EQ(page.sortingOrder, 25);
    for (const Card* card : book->currentDisplayedCards) {
        EXPECT_EQ(card->cardUI->layer, 4) << "the cards are under the turning leaf";
    }
    // Its written side shows while it faces right, its back once it is past the spine.
    h.Advance(BookAnimationController::pageTurnSeconds * 0.2f);
    EXPECT_GT(page.SlotWorldPosition("front").x, spine);
    EXPECT_GT(page.skeleton().slotAlpha[static_cast<std::size_t>(page.data().FindSlot("front"))],
              0.5f);
    // With the 0.2 from above, 0.8 of the turn is now over: the leaf is past the spine, but
    // isTurning must still hold.
    h.Advance(BookAnimationController::pageTurnSeconds * 0.6f);
    ASSERT_TRUE(book->isTurning);
    EXPECT_LT(page.SlotWorldPosition("back").x, spine);
    EXPECT_LT(page.skeleton().slotAlpha[static_cast<std::size_t>(page.data().FindSlot("front"))],
              0.5f);
    ASSERT_TRUE(AdvanceUntil(
        h, [this] { return !book->isTurning; }, 2));
    EXPECT_EQ(page.state().GetCurrent(0), nullptr) << "the track is emptied after the turn";
    // The leaf gets one more frame after its track is emptied, and only then is its resting place
    // on the right checked.
    h.StepFrames(1);
    EXPECT_GT(page.SlotWorldPosition("front").x, spine);
    EXPECT_EQ(page.sortingOrder, 5);
}

// Pictures of one page turn in the test output, a fifth of the turn apart.
TEST_F(CardBook, APageTurnInPictures) {
    book->localScale = {1.2f, 1.2f, 1};
    book->NextPage();
    ASSERT_TRUE(AdvanceUntil(
        h, [this] { return book->pageAnimation->state().GetCurrent(0) != nullptr; }, 1));
    for (int shot = 0; shot < 5; ++shot) {
        // The five pictures fall at 0.2, 0.4, 0.6, 0.8 and 1.0 of the turn, counted from the frame
        // in which the track was seen.
        h.Advance(BookAnimationController::pageTurnSeconds / 5);
        h.app().RenderNow();
        EXPECT_TRUE(h.app().SaveScreenshot(
            (Harness::OutputFolder() / ("card-book-turn-" + std::to_string(shot) + ".png"))
                .string()));
    }
}

TEST_F(CardBook, ClearAnimationEndsEveryTrack) {
    platform::SkeletonAnimation& page = *book->pageAnimation;
    page.state().SetAnimation(0, "animation", true);
    // Track 1 is left out on purpose, so a clear that stopped at the first empty track would leave
    // track 2 playing and fail.
    page.state().SetAnimation(2, "animation", true);
    BookAnimationController::ClearAnimation(page);
    h.StepFrames(1);
    EXPECT_EQ(page.state().GetCurrent(0), nullptr);
    EXPECT_EQ(page.state().GetCurrent(2), nullptr);
}

TEST_F(CardBook, APageMayShowTheSameCardTwice) {
    // A book of one card: every slot shows it.
    book->allCards.resize(1);
    // The shortened list reaches the slots through a turn, so the cards are read only after one
    // has ended.
    book->NextPage();
    ASSERT_TRUE(AdvanceUntil(
        h, [this] { return !book->isTurning; }, 5));
    // A set drops repeated names, so a size of 1 means that every slot shows the same card.
    std::set<CardEnumerations::CardName> shown;
    for (const Card* card : book->currentDisplayedCards) {
        shown.insert(card->cardName);
    }
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(*shown.begin(), book->allCards.front().cardName);
}

}  // namespace
