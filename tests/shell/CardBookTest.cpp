#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/Card.h"
#include "data/GameDataManager.h"
#include "platform/EngineRandom.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "shell/BookAnimationController.h"
#include "shell/FrontDoor.h"
#include "view/CardUI.h"

namespace {

using namespace front_door;

class CardBook : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchToMainScreen(h);
        book = platform::SceneManager::Get().sceneRoot().CreateChild<BookAnimationController>();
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
    const auto left = std::count_if(database.begin(), database.end(), [&](const CardData& c) {
        return std::find(excluded.begin(), excluded.end(), c.cardName) != excluded.end();
    });
    EXPECT_EQ(book->allCards.size(), database.size() - static_cast<std::size_t>(left));
}

TEST_F(CardBook, TwoQuickTapsTurnOnePageAndItsCardsComeFromTheBook) {
    book->NextPage();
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
    book->NextPage();
    ASSERT_TRUE(AdvanceUntil(
        h, [this] { return !book->isTurning; }, 5));
    EXPECT_EQ(book->pagesTurned, 2);
}

TEST_F(CardBook, APageMayShowTheSameCardTwice) {
    // A book of one card: every slot shows it.
    book->allCards.resize(1);
    book->NextPage();
    ASSERT_TRUE(AdvanceUntil(
        h, [this] { return !book->isTurning; }, 5));
    std::set<CardEnumerations::CardName> shown;
    for (const Card* card : book->currentDisplayedCards) {
        shown.insert(card->cardName);
    }
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(*shown.begin(), book->allCards.front().cardName);
}

}  // namespace
