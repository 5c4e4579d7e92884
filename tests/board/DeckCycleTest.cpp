/*
 * Checks what happens when the draw deck runs out and the discard pile is turned into a new deck:
 * which cards join, which ids they get, and how the bonfire menu holds up the deal. The fixture
 * registers one tavern in progress, and each test then fills game->deck or game->discard, runs a
 * deal and counts cards across deck, discard pile and board. Progress and tavern settings have to
 * be in place before the deal, because the reshuffle inside it depends on them. Most tests leave
 * the deck empty and put twelve cards in the discard pile, so a single deal reaches the reshuffle
 * at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/DealTestBoard.h"
#include "data/Tavern.h"
#include "data/TavernTrait.h"

namespace {

using deal_test::CardClass;
using deal_test::CardName;
using deal_test::kEndlessExtraMonsters;
using GameMode = GameFeedbackHooks::GameMode;
using Reward = BonfireMenuController::BonfireRewardType;

// A tavern whose three reshuffles each bring one unique card.
class DeckCycleTest : public deal_test::DealTestBoard {
protected:
    DeckCycleTest() {
        Tavern tavern;
        tavern.tavernName = progress->currentTaverns->currentTavernName;
        // The order matters: the reshuffle from cycle 1 brings the first entry, from cycle 2 the
        // second and from cycle 3 the third.
        tavern.tavernUniques =
            std::vector<CardName>{CardName::MonsterHealer1, CardName::Sword, CardName::Fireball};
        progress->currentTaverns->taverns.push_back(tavern);
        // With this flag false a reshuffle adds no unique, as the BeforeTheFirstCompletedGame case
        // expects, so the other tests need it set.
        progress->generalSaveData.hasCompletedFirstGame = true;
    }

    // front() is the tavern pushed by the constructor only as long as the list was empty before
    // that. The reference lets a test change the tavern before it deals.
    Tavern& CurrentTavern() { return progress->currentTaverns->taverns.front(); }

    // The entry or board card of that name, wherever it is.
    const CardData* FindData(CardName name) const {
        // The discard pile is not searched, and the first match wins, so this suits cards that
        // exist once. The result points into the game's own data: read it right after the deal and
        // don't keep it across another one. Callers must check for nullptr first.
        for (const DeckData& entry : game->deck) {
            if (entry.currentCardData.cardName == name) {
                return &entry.currentCardData;
            }
        }
        for (const Card* card : game->cards) {
            if (card->cardName == name) {
                return &*card->currentCardData;
            }
        }
        return nullptr;
    }
};

TEST_F(DeckCycleTest, FourCyclesAddTheirCardsAndTheLastBringsTheBarkeeperAndTheExit) {
    for (int n = 0; n < 9; ++n) {
        game->deck.push_back(Entry(CardName::Dagger, CardClass::Attack));
    }
    Deal();
    ASSERT_TRUE(BoardIsFull());
    // The opening deal must not reshuffle, or every row of the table below would be one cycle off.
    ASSERT_EQ(game->cycle, 1);

    // After each turn the whole board goes to the discard pile.
    struct Step {
        int cycle;
        int bonfires;
        int merchants;
        int firstUnique;
        int secondUnique;
        int thirdUnique;
        int barkeepers;
        int exits;
    };
    // Counts build up because discarded cards come back with the next reshuffle: the healer from
    // turn 1 is still counted in turn 4. The last row keeps cycle 4 and three bonfires, so that
    // turn opens no further menu and only adds the barkeeper and the exit.
    const std::vector<Step> steps{
        {2, 1, 1, 1, 0, 0, 0, 0},
        {3, 2, 1, 1, 1, 0, 0, 0},
        {4, 3, 1, 1, 1, 1, 0, 0},
        {4, 3, 1, 1, 1, 1, 1, 1},
    };
    for (std::size_t turn = 0; turn < steps.size(); ++turn) {
        SCOPED_TRACE("turn " + std::to_string(turn + 1));
        DiscardWholeBoard();
        Deal();
        const Step& step = steps[turn];
        EXPECT_TRUE(BoardIsFull());
        EXPECT_TRUE(game->canTap);
        EXPECT_EQ(game->cycle, step.cycle);
        EXPECT_EQ(bonfiresOpened, step.bonfires);
        EXPECT_EQ(CountEverywhere(CardName::Merchant), step.merchants);
        EXPECT_EQ(CountEverywhere(CardName::MonsterHealer1), step.firstUnique);
        EXPECT_EQ(CountEverywhere(CardName::Sword), step.secondUnique);
        EXPECT_EQ(CountEverywhere(CardName::Fireball), step.thirdUnique);
        // The barkeeper and the exit are counted on the board alone, since they must have been
        // dealt and not merely be waiting in the deck.
        EXPECT_EQ(CountOnBoard(CardName::Barkeeper1), step.barkeepers);
        EXPECT_EQ(CountOnBoard(CardName::Exit), step.exits);
    }
    // Nine cards, the merchant, three uniques, the barkeeper and the exit; nothing lost.
    EXPECT_EQ(game->deck.size() + game->discard.size() + game->cards.size(), 15u);
    // With the deck empty, the fifteen cards are split between the board and the discard pile.
    EXPECT_TRUE(game->deck.empty());
}

TEST_F(DeckCycleTest, TheReshuffledDeckIsTheWholeDiscardPileWithFreshIds) {
    for (int n = 0; n < 12; ++n) {
        game->discard.push_back(Entry(CardName::Dagger, CardClass::Attack));
    }
    // Read before the deal, because the deal itself moves the counter on.
    const std::int32_t firstNewID = board->id;

    Deal();

    EXPECT_EQ(game->cycle, 2);
    EXPECT_TRUE(game->discard.empty());
    // 12 discarded cards plus the merchant and the first unique make 14.
    EXPECT_EQ(game->deck.size() + game->cards.size(), 14u);
    const CardData* merchant = FindData(CardName::Merchant);
    ASSERT_NE(merchant, nullptr);
    EXPECT_GE(merchant->cardID, firstNewID);
}

// Each card a reshuffle adds takes an id when it is made and a fresh one when it is shown, in
// the order the cards were made.
TEST_F(DeckCycleTest, EachAddedCardTakesAnIdWhenMadeAndAnotherWhenShown) {
    for (int n = 0; n < 12; ++n) {
        game->discard.push_back(Entry(CardName::Dagger, CardClass::Attack));
    }
    const std::int32_t firstNewID = board->id;

    Deal();

    const CardData* merchant = FindData(CardName::Merchant);
    const CardData* unique = FindData(CardName::MonsterHealer1);
    ASSERT_NE(merchant, nullptr);
    ASSERT_NE(unique, nullptr);
    // With firstNewID at 100, the merchant is made as 100 and the unique as 101; when shown they
    // become 102 and 103, and the counter stops at 104. The twelve old cards take no ids from this
    // counter, or the sums would be higher.
    EXPECT_EQ(merchant->cardID, firstNewID + 2);
    EXPECT_EQ(unique->cardID, firstNewID + 3);
    EXPECT_EQ(board->id, firstNewID + 4);
}

// What one reshuffle adds, by mode, tavern level and cycle.
struct ReshuffleCase {
    const char* name;
    GameMode mode;
    std::int32_t level;
    std::int32_t cycle;
    bool hasCompletedFirstGame;
    int merchants;
    CardName unique;
    int uniques;
    int endlessExtras;
};

// The fixture already derives from the googletest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class ReshuffleTest : public DeckCycleTest, public ::testing::WithParamInterface<ReshuffleCase> {};

TEST_P(ReshuffleTest, AddsTheCardsOfItsCycle) {
    const ReshuffleCase& reshuffle = GetParam();
    progress->currentGameMode = reshuffle.mode;
    progress->currentTaverns->currentTavernLevel = reshuffle.level;
    progress->generalSaveData.hasCompletedFirstGame = reshuffle.hasCompletedFirstGame;
    // Presetting the cycle reaches a later reshuffle with one deal. The added cards follow the
    // value before the increase: starting at 2 brings the Sword and ends at 3.
    game->cycle = reshuffle.cycle;
    for (int n = 0; n < 12; ++n) {
        game->discard.push_back(Entry(CardName::Dagger, CardClass::Attack));
    }

    Deal();

    EXPECT_EQ(game->cycle, reshuffle.cycle + 1);
    EXPECT_EQ(CountEverywhere(CardName::Merchant), reshuffle.merchants);
    EXPECT_EQ(CountEverywhere(reshuffle.unique), reshuffle.uniques);
    std::vector<CardName> extras;
    for (CardName name : kEndlessExtraMonsters) {
        // A name is pushed once per copy, so a monster added twice shows up twice in the list.
        for (int n = 0; n < CountEverywhere(name); ++n) {
            extras.push_back(name);
        }
    }
    EXPECT_EQ(static_cast<int>(extras.size()), reshuffle.endlessExtras);
    // adjacent_find sees only neighbouring duplicates, so equal names must first be sorted
    // together. An empty list passes, which covers the cases without extras.
    std::sort(extras.begin(), extras.end());
    EXPECT_EQ(std::adjacent_find(extras.begin(), extras.end()), extras.end())
        << "the extra monsters have different names";
}

// The merchant comes only with the reshuffle from cycle 1, and in endless mode level 5 still gets
// it while level 7 gets two extra monsters instead. The names become test name suffixes, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    DeckCycle, ReshuffleTest,
    ::testing::Values(
        ReshuffleCase{"FirstReshuffle", GameMode::normal, 1, 1, true, 1, CardName::MonsterHealer1,
                      1, 0},
        ReshuffleCase{"SecondReshuffle", GameMode::normal, 2, 2, true, 0, CardName::Sword, 1, 0},
        ReshuffleCase{"ThirdReshuffle", GameMode::weekly, 3, 3, true, 0, CardName::Fireball, 1, 0},
        ReshuffleCase{"BeforeTheFirstCompletedGame", GameMode::normal, 1, 1, false, 1,
                      CardName::MonsterHealer1, 0, 0},
        ReshuffleCase{"EndlessLevel5", GameMode::endless, 5, 1, true, 1, CardName::MonsterHealer1,
                      1, 0},
        ReshuffleCase{"EndlessLevel5SecondReshuffle", GameMode::endless, 5, 2, true, 0,
                      CardName::Sword, 1, 0},
        ReshuffleCase{"EndlessLevel7", GameMode::endless, 7, 1, true, 0, CardName::MonsterHealer1,
                      1, 2},
        ReshuffleCase{"EndlessLevel9", GameMode::endless, 9, 2, true, 0, CardName::Sword, 1, 3}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DeckCycleTest, ATavernWithoutUniquesAddsOnlyTheMerchant) {
    // The completed-game flag stays true, so the empty list alone accounts for the missing unique:
    // 12 cards plus the merchant make 13.
    CurrentTavern().tavernUniques = std::vector<CardName>{};
    for (int n = 0; n < 12; ++n) {
        game->discard.push_back(Entry(CardName::Dagger, CardClass::Attack));
    }

    Deal();

    EXPECT_EQ(game->deck.size() + game->cards.size(), 13u);
    EXPECT_EQ(CountEverywhere(CardName::Merchant), 1);
}

// With the bonfire trait, a bonfire reward other than a card strengthens the cycle's new
// monsters and obstacles by 1 health, in both their current and their original values.
struct BonfireCase {
    const char* name;
    Reward reward;
    std::int32_t uniqueHealth;
};

class BonfireRewardTest : public DeckCycleTest,
                          public ::testing::WithParamInterface<BonfireCase> {};

TEST_P(BonfireRewardTest, DecidesTheHealthOfTheNewMonsters) {
    TavernTrait trait;
    trait.tavernTraitType = TavernTrait::TavernTraitType::EnemyHealthIncreaseFromBonfireEvent;
    // Set before the deal, since the new monster's health is settled during the reshuffle.
    CurrentTavern().tavernTrait = trait;
    for (int n = 0; n < 12; ++n) {
        game->discard.push_back(Entry(CardName::Dagger, CardClass::Attack));
    }

    Deal(true, GetParam().reward);

    const CardData* unique = FindData(CardName::MonsterHealer1);
    ASSERT_NE(unique, nullptr);
    EXPECT_EQ(unique->health, GetParam().uniqueHealth);
    EXPECT_EQ(unique->maxHealth, GetParam().uniqueHealth);
    const CardData* merchant = FindData(CardName::Merchant);
    ASSERT_NE(merchant, nullptr);
    EXPECT_EQ(merchant->health, 3) << "only monsters and obstacles grow";
}

// The healer has 3 health when a card was taken and 3 + 1 = 4 after the other rewards.
INSTANTIATE_TEST_SUITE_P(DeckCycle, BonfireRewardTest,
                         ::testing::Values(BonfireCase{"TookACard", Reward::GainCard, 3},
                                           BonfireCase{"TookHealth", Reward::ReplenishHealth, 4},
                                           BonfireCase{"TookEnergy", Reward::ReplenishEnergy, 4},
                                           BonfireCase{"TookGold", Reward::GainGold, 4}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DeckCycleTest, TheDealWaitsForTheBonfireMenu) {
    for (int n = 0; n < 12; ++n) {
        game->discard.push_back(Entry(CardName::Dagger, CardClass::Attack));
    }

    // The deal is started and finished in separate steps here so that the state can be examined
    // while the menu is still open.
    StartDeal();
    h.Advance(5.0);

    ASSERT_NE(board->bonfireMenu, nullptr);
    EXPECT_TRUE(board->bonfireMenu->isOpen);
    // Cycle and discard pile are unchanged while the menu is open, which shows that the reshuffle
    // comes after the player's choice and not before it.
    EXPECT_EQ(game->cycle, 1);
    EXPECT_EQ(game->discard.size(), 12u);
    EXPECT_FALSE(game->canTap);

    // Closing the menu is what lets the deal go on, so it must come before FinishDeal. Afterwards
    // the board no longer holds the menu, so its pointer must not be used again.
    board->bonfireMenu->Close();
    FinishDeal();

    EXPECT_EQ(game->cycle, 2);
    EXPECT_TRUE(BoardIsFull());
    EXPECT_TRUE(game->canTap);
    EXPECT_EQ(board->bonfireMenu, nullptr);
}

}  // namespace
