#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "board/DealTestBoard.h"
#include "data/ExtensionMethods.h"
#include "data/SubtractiveRandom.h"
#include "platform/EngineRandom.h"
#include "platform/Time.h"

namespace {

using deal_test::CardClass;
using deal_test::CardName;
using deal_test::Log;
using deal_test::Trigger;

class DealTest : public deal_test::DealTestBoard {};

// The cells in the order a deal fills them, as (x, y).
const std::vector<std::pair<int, int>> kFillOrder{{2, 2}, {1, 2}, {0, 2}, {2, 1}, {1, 1},
                                                  {0, 1}, {2, 0}, {1, 0}, {0, 0}};

TEST_F(DealTest, FillsTheEmptyCellsBottomRowFirstAndRightToLeft) {
    // Two cells are taken already; the seven others take the deck's entries front first.
    Lay(Entry(CardName::Mimic), 1, 2);
    Lay(Entry(CardName::Mimic), 0, 0);
    std::vector<std::int32_t> deckIDs;
    for (int n = 0; n < 10; ++n) {
        game->deck.push_back(Entry(CardName::FireBomb));
        deckIDs.push_back(game->deck.back().cardID);
    }

    Deal();

    std::size_t next = 0;
    for (const auto& [x, y] : kFillOrder) {
        if ((x == 1 && y == 2) || (x == 0 && y == 0)) {
            continue;
        }
        ASSERT_NE(game->cardGrid[x][y], nullptr) << x << "," << y;
        EXPECT_EQ(game->cardGrid[x][y]->cardID, deckIDs[next++]) << x << "," << y;
    }
    EXPECT_EQ(game->deck.size(), 3u);
    EXPECT_EQ(game->cards.size(), 9u);
}

TEST_F(DealTest, AFinishedDealLeavesEveryCardFaceUpAndOpensInput) {
    for (int n = 0; n < 9; ++n) {
        game->deck.push_back(Entry(CardName::FireBomb));
    }
    player->healthIncreasedThisTurn = 2;
    const std::int32_t dealsBefore = board->dealCounter;

    StartDeal();
    h.Advance(0.5);
    EXPECT_FALSE(game->canTap) << "input opens only when the deal has ended";
    FinishDeal();

    EXPECT_TRUE(game->canTap);
    EXPECT_TRUE(BoardIsFull());
    for (Card* card : game->cards) {
        EXPECT_TRUE(card->cardUI->frontIsVisible) << card->name;
        EXPECT_EQ(card->name, "FireBomb / " + std::to_string(card->cardID));
    }
    EXPECT_TRUE(board->drawnCards.empty());
    // The player's values of the turn are committed.
    EXPECT_EQ(player->health, 12);
    EXPECT_EQ(player->healthIncreasedThisTurn, 0);
    EXPECT_EQ(game->playerHealthOnTurnStart, 12);
    EXPECT_EQ(board->dealCounter, dealsBefore + 1);
}

TEST_F(DealTest, TurnStartRunsDrawThenAurasThenTurnStartThenSoulChestsOnTheClock) {
    // Dealt in fill order: the drawing card first, the soul chest last.
    game->deck.push_back(Entry(CardName::FireBomb, CardClass::Monster, {Trigger::OnDraw}));
    game->deck.push_back(Entry(CardName::Mimic, CardClass::Monster, {Trigger::OnTurnStart}));
    game->deck.push_back(Entry(CardName::SturdyDoor, CardClass::Obstacle, {Trigger::Aura}));
    for (int n = 0; n < 5; ++n) {
        game->deck.push_back(Entry(CardName::FireBomb));
    }
    game->deck.push_back(Entry(CardName::SoulChest, CardClass::Treasure, {Trigger::OnTurnStart}));
    const std::int32_t drawer = game->deck[0].cardID;
    const std::int32_t starter = game->deck[1].cardID;
    const std::int32_t aura = game->deck[2].cardID;
    const std::int32_t chest = game->deck[8].cardID;
    const double start = platform::Time::time();

    Deal();

    const std::vector<std::pair<Trigger, std::int32_t>> expected{{Trigger::OnDraw, drawer},
                                                                 {Trigger::Aura, aura},
                                                                 {Trigger::OnTurnStart, starter},
                                                                 {Trigger::OnTurnStart, chest},
                                                                 {Trigger::OnTurnStart, chest}};
    ASSERT_EQ(Log().calls.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(Log().calls[n].trigger, expected[n].first) << n;
        EXPECT_EQ(Log().calls[n].cardID, expected[n].second) << n;
        if (n > 0) {
            EXPECT_GT(Log().calls[n].time, Log().calls[n - 1].time) << "one frame per ability";
        }
    }
    // Eight cards start their flight 0.15 s apart and eight flips 0.05 s apart before the
    // first ability runs.
    EXPECT_GE(Log().calls.front().time - start, 8 * 0.15 + 8 * 0.05 - 1e-6);
}

TEST_F(DealTest, ShocksAndCursesAreLiftedBeforeTheDrawAbilities) {
    Card* shocked = Lay(Entry(CardName::Mimic), 2, 2);
    shocked->isShocked = true;
    shocked->currentCardData->isShocked = true;
    Card* cursed = Lay(Entry(CardName::Mimic), 1, 2);
    cursed->hasCurse = true;
    cursed->currentCardData->hasCurse = true;
    for (int n = 0; n < 7; ++n) {
        game->deck.push_back(Entry(CardName::FireBomb, CardClass::Monster, {Trigger::OnDraw}));
    }
    bool liftedBeforeDraw = false;
    Log().onTrigger = [&](Card&, Trigger trigger) {
        if (trigger == Trigger::OnDraw && Log().calls.size() == 1) {
            liftedBeforeDraw = !shocked->isShocked && !cursed->hasCurse;
        }
    };

    Deal();

    EXPECT_TRUE(liftedBeforeDraw);
}

// A card that leaves the board during the turn start leaves a cell empty: the deal ends by
// starting a second deal, never running two at once, and the turn-start effects act once.
struct RedealCase {
    const char* name;
    Trigger leavesOn;
    // A second deal started before the turn start runs it; one started after skips it.
    int newcomerTurnStarts;
};

class DealAgainTest : public DealTest, public ::testing::WithParamInterface<RedealCase> {};

TEST_P(DealAgainTest, ASecondDealFillsTheCellAndTurnStartActsOnce) {
    for (int n = 0; n < 8; ++n) {
        game->deck.push_back(Entry(CardName::FireBomb, CardClass::Monster, {Trigger::OnTurnStart}));
    }
    // The last card dealt (top left) pushes the first one (bottom right) off the board.
    game->deck.push_back(
        Entry(CardName::Mimic, CardClass::Monster, {Trigger::OnDraw, Trigger::OnTurnStart}));
    game->deck.push_back(Entry(CardName::SturdyDoor, CardClass::Obstacle, {Trigger::OnTurnStart}));
    const std::int32_t pusher = game->deck[8].cardID;
    const std::int32_t newcomer = game->deck[9].cardID;
    bool pushed = false;
    Log().onTrigger = [&](Card& card, Trigger trigger) {
        if (!pushed && card.cardID == pusher && trigger == GetParam().leavesOn) {
            pushed = true;
            DiscardFromBoard(game->cardGrid[2][2]);
        }
    };
    const std::int32_t dealsBefore = board->dealCounter;

    Deal();

    EXPECT_TRUE(BoardIsFull());
    EXPECT_EQ(board->dealCounter, dealsBefore + 2);
    EXPECT_TRUE(game->canTap);
    EXPECT_EQ(game->cardGrid[2][2]->cardID, newcomer);
    for (Card* card : game->cards) {
        const int expected = card->cardID == newcomer ? GetParam().newcomerTurnStarts : 1;
        EXPECT_EQ(Log().Count(Trigger::OnTurnStart, card->cardID), expected) << card->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Deal, DealAgainTest,
                         ::testing::Values(RedealCase{"LeavesOnDraw", Trigger::OnDraw, 1},
                                           RedealCase{"LeavesOnTurnStart", Trigger::OnTurnStart,
                                                      0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DealTest, TheLastCycleBringsTheBarkeeperAndThenTheExit) {
    game->cycle = 4;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
            Lay(Entry(CardName::Mimic), x, y);
        }
    }
    // Three cells in the bottom row and two deck cards.
    game->deck.push_back(Entry(CardName::FireBomb));
    game->deck.push_back(Entry(CardName::FireBomb));

    Deal();

    EXPECT_EQ(game->cardGrid[0][2]->cardName, CardName::Barkeeper1);
    EXPECT_TRUE(board->barkeeperSpawned);
    // No cell was left for the exit.
    EXPECT_EQ(CountOnBoard(CardName::Exit), 0);

    // A barkeeper comes once a tavern, even when the first one has left the board.
    DiscardFromBoard(game->cardGrid[0][2]);
    DiscardFromBoard(game->cardGrid[1][2]);
    game->discard.clear();
    game->deck.push_back(Entry(CardName::FireBomb));
    Deal();
    EXPECT_EQ(CountOnBoard(CardName::Barkeeper1), 0);
    EXPECT_EQ(game->cardGrid[1][2]->cardName, CardName::FireBomb);
    EXPECT_EQ(game->cardGrid[0][2]->cardName, CardName::Exit);
}

// In the last cycle the discard pile refills the board. Where no round could ever pick a card
// (no exit anywhere, or only annoying flies with the exit out), any entry is taken instead.
struct RefillCase {
    const char* name;
    bool exitOnBoard;
    CardName discarded;
    CardClass discardedClass;
};

class LastCycleRefillTest : public DealTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(LastCycleRefillTest, EndsWithAFullBoard) {
    const RefillCase& refill = GetParam();
    game->cycle = 4;
    board->barkeeperSpawned = true;
    // Without an exit in the database nothing can bring one back.
    std::erase_if(database->cardDatabase,
                  [](const CardData& data) { return data.cardName == CardName::Exit; });
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
            Lay(Entry(refill.exitOnBoard && x == 0 && y == 0 ? CardName::Exit : CardName::Mimic), x,
                y);
        }
    }
    for (int n = 0; n < 5; ++n) {
        game->discard.push_back(Entry(refill.discarded, refill.discardedClass));
    }

    Deal();

    EXPECT_TRUE(BoardIsFull());
    EXPECT_EQ(game->discard.size(), 2u);
    EXPECT_EQ(CountOnBoard(refill.discarded), 3);
    EXPECT_TRUE(game->canTap);
}

INSTANTIATE_TEST_SUITE_P(Deal, LastCycleRefillTest,
                         ::testing::Values(RefillCase{"NoExitAnywhere", false, CardName::FireBomb,
                                                      CardClass::Monster},
                                           RefillCase{"OnlyAnnoyingFlies", true,
                                                      CardName::AnnoyingFly, CardClass::Monster}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DealTest, TheLastCycleTakesTheExitBackFromTheDiscardPileFirst) {
    game->cycle = 4;
    board->barkeeperSpawned = true;
    std::erase_if(database->cardDatabase,
                  [](const CardData& data) { return data.cardName == CardName::Exit; });
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (x != 2 || y != 2) {
                Lay(Entry(CardName::Mimic), x, y);
            }
        }
    }
    for (int n = 0; n < 4; ++n) {
        game->discard.push_back(Entry(CardName::FireBomb));
    }
    game->discard.push_back(Entry(CardName::Exit, CardClass::Treasure));

    Deal();

    EXPECT_EQ(game->cardGrid[2][2]->cardName, CardName::Exit);
    EXPECT_EQ(game->discard.size(), 4u);
}

TEST_F(DealTest, AMechanicalChestGoesWhereItsUnlockDirectionLeadsOntoTheBoard) {
    for (int x = 0; x < 3; ++x) {
        Lay(Entry(CardName::Mimic), x, 0);
    }
    // Six cells to fill in rows 2 and 1; the chest's lock opens towards the top (y - 1), so it
    // goes into the last of them that has a cell above: (0, 1).
    DeckData chest = Entry(CardName::MechanicalChest, CardClass::Treasure);
    CardAbility unlock;
    unlock.abilityActionType = CardAbility::AbilityActionType::CheckSelectedDirectionForUnlock;
    unlock.abilityActionAmount = 1;
    chest.currentCardData.cardAbilities = std::vector<CardAbility>{unlock};
    chest.currentCardData.unlockDirectionsForMechanicalChest =
        std::vector<std::int32_t>{2, static_cast<std::int32_t>(Card::MoveDirection::Top)};
    game->deck.push_back(chest);
    for (int n = 0; n < 5; ++n) {
        game->deck.push_back(Entry(CardName::FireBomb));
    }

    Deal();

    EXPECT_EQ(game->cardGrid[0][1]->cardName, CardName::MechanicalChest);
    EXPECT_EQ(game->cardGrid[2][2]->cardName, CardName::FireBomb);
}

TEST_F(DealTest, TheSameSeedsDealTheSameBoard) {
    // A reshuffle (the process-wide shuffle) and, in the last cycle, a refill from the discard
    // pile (the engine's generator) both decide what lies where.
    auto dealWithSeed = [this](std::uint32_t seed) {
        // Both deals start from the same table: the backs a deal leaves on the piles would
        // change how many the next one stacks, and so how many tilts it draws.
        for (std::vector<Card*>* pile : {&board->drawPileCards, &board->discardPileCards}) {
            for (Card* back : *pile) {
                if (platform::ObjectPool::Get("Game").IsSpawned(back)) {
                    platform::ObjectPool::Get("Game").Despawn(back);
                }
            }
            pile->clear();
        }
        platform::EngineRandom::SetSeed(seed);
        ExtensionMethods::rng = SubtractiveRandom(static_cast<std::int32_t>(seed));
        DiscardWholeBoard();
        game->deck.clear();
        game->discard.clear();
        game->cycle = 3;
        board->id = 1;
        board->barkeeperSpawned = true;
        for (int n = 0; n < 7; ++n) {
            game->discard.push_back(Entry(CardName::FireBomb));
            game->discard.push_back(Entry(CardName::Gold, CardClass::Treasure));
        }
        game->discard.push_back(Entry(CardName::Exit, CardClass::Treasure));
        Deal();
        std::vector<std::int32_t> ids = GridIDs();
        // The last cycle: the deck runs out and the discard pile fills the rest.
        for (int x = 0; x < 3; ++x) {
            DiscardFromBoard(game->cardGrid[x][0]);
        }
        game->deck.resize(std::min<std::size_t>(game->deck.size(), 1));
        Deal();
        const std::vector<std::int32_t> refill = GridIDs();
        ids.insert(ids.end(), refill.begin(), refill.end());
        return ids;
    };

    const std::vector<std::int32_t> first = dealWithSeed(7);
    const std::vector<std::int32_t> second = dealWithSeed(7);

    EXPECT_EQ(game->cycle, 4);
    EXPECT_EQ(first, second);
}

}  // namespace
