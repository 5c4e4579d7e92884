// The class items and charms that make new cards: BoneSigil1's summons at a tavern's first
// deal, AddRandomFriendly at a reshuffle and DuplicateCard after a draft, on a real board with
// the pool's cards and a small database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/DealTestBoard.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/CharmRules.h"
#include "run/GameController.h"

namespace {

using deal_test::CardClass;
using deal_test::CardName;
using Item = Equipment::EquipmentItem;

// The names that the fixture puts into the database and that Summons counts; the two must agree,
// or a summon made from the database would go uncounted.
constexpr CardName kSummons[] = {CardName::Summon1, CardName::Summon2, CardName::Summon3,
                                 CardName::Summon4, CardName::Summon5};

class ClassItemDeal : public deal_test::DealTestBoard {
protected:
    // Puts the five summons into the database for each test, but only prepares the scored cards:
    // AddRandomFriendly's test adds those itself, so the other tests do not see them.
    ClassItemDeal() {
        for (CardName name : kSummons) {
            database->cardDatabase.push_back(deal_test::MakeCardData(name, CardClass::Ally));
        }
        for (auto [name, cardClass] : {std::pair{CardName::Sword, CardClass::Attack},
                                       std::pair{CardName::Potion, CardClass::Utility},
                                       std::pair{CardName::Summon1, CardClass::Ally}}) {
            // One scored card for each class, so that the kind drawn decides which card name is
            // added.
            CardData scored = deal_test::MakeCardData(name, cardClass);
            scored.score = 1;
            scoredByClass.push_back(scored);
        }
    }

    // Adds up the exact names wherever CountEverywhere finds them, so comparing it with SummonsIn
    // for one list tells whether all summons went to that list.
    int Summons() const {
        int count = 0;
        for (CardName name : kSummons) {
            count += CountEverywhere(name);
        }
        return count;
    }
    static int SummonsIn(const std::vector<DeckData>& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](const DeckData& e) {
            return NameContains(e.currentCardData.cardName, "Summon");
        }));
    }
    // The turn whose seeded first draw Next(1, bound) is below 50, and whose second draw
    // satisfies the test.
    template <typename Second>
    static std::int32_t TurnWhere(std::int32_t bound, Second&& second) {
        // Both draws come from one generator seeded with the turn, and && keeps their order: the
        // second is drawn only after the first has won. The bound must be the one the item itself
        // rolls with, 100 for AddRandomFriendly and 101 for DuplicateCard and EnemyRemove, or the
        // turn found here need not win there.
        for (std::int32_t turn = 0; turn < 500; ++turn) {
            SubtractiveRandom seeded(turn);
            if (seeded.Next(1, bound) < 50 && second(seeded.Next(1, 100))) {
                return turn;
            }
        }
        // Fails the test at the search itself, so that a missing turn is not mistaken for an item
        // that did nothing; the 0 only lets the caller go on.
        ADD_FAILURE() << "no turn found";
        return 0;
    }

    std::vector<CardData> scoredByClass;
};

TEST_F(ClassItemDeal, BoneSigil1AtATavernsFirstDealSummonsThreeIntoTheDrawPile) {
    Wear(Item::BoneSigil1);
    for (int n = 0; n < 12; ++n) {
        game->deck.push_back(Entry(CardName::Dagger, CardClass::Attack));
    }
    // Turn 0 makes this the tavern's first deal, which is what sets the sigil off; the later test
    // differs in this value.
    game->turnCounter = 0;

    Deal();

    // Three in total and three in the draw pile together prove that none was dealt to the board or
    // discarded.
    EXPECT_EQ(Summons(), 3);
    EXPECT_EQ(SummonsIn(game->deck), 3);
    EXPECT_EQ(SummonsIn(game->discard), 0);
    const auto& effects = equipment->activeEquipmentEffects;
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].cardID, 999);
    EXPECT_EQ(effects[0].itemType, Item::BoneSigil1);
    EXPECT_TRUE(game->canTap);

    // Once per turn: asked again, it makes none.
    RunOnGame(equipment->CoBoneSigil1(true));
    EXPECT_EQ(Summons(), 3);
}

TEST_F(ClassItemDeal, BoneSigil1SummonsNothingAtALaterDealWithoutAReshuffle) {
    Wear(Item::BoneSigil1);
    for (int n = 0; n < 12; ++n) {
        game->deck.push_back(Entry(CardName::Dagger, CardClass::Attack));
    }
    // The twelve cards are enough to fill the board, so the deal needs no reshuffle, and turn 2 is
    // not a first deal: neither occasion for summons arises.
    game->turnCounter = 2;
    Deal();
    EXPECT_EQ(Summons(), 0);
}

TEST_F(ClassItemDeal, AddRandomFriendlyAddsACardOfTheDrawnKindToTheDrawList) {
    Wear(Item::AddRandomFriendly);
    database->cardDatabase.insert(database->cardDatabase.end(), scoredByClass.begin(),
                                  scoredByClass.end());
    struct Kind {
        class_items::FriendlyKind kind;
        CardName added;
    };
    for (const Kind& k : {Kind{class_items::FriendlyKind::Attack, CardName::Sword},
                          Kind{class_items::FriendlyKind::Utility, CardName::Potion},
                          Kind{class_items::FriendlyKind::Ally, CardName::Summon1}}) {
        // Emptied for each kind, since the card added in the previous round would break the check
        // for exactly one entry.
        game->deck.clear();
        // The first draw decides whether a card is added and the second which kind, so the turn is
        // searched for both at once.
        game->turnCounter = TurnWhere(
            100, [&](std::int32_t draw) { return class_items::FriendlyKindFor(draw) == k.kind; });
        RunOnGame(controller->CoCheckForEquipmentOnShuffle());
        ASSERT_EQ(game->deck.size(), 1u) << platform::EnumName(k.added);
        EXPECT_EQ(game->deck[0].currentCardData.cardName, k.added);
    }
}

TEST_F(ClassItemDeal, DuplicateCardAddsTheDraftedCardToTheRunDeckAndTheDiscardList) {
    Wear(Item::DuplicateCard);
    // DuplicateCard needs only the first roll to win, so whatever the second draw gives is
    // accepted.
    game->turnCounter = TurnWhere(101, [](std::int32_t) { return true; });
    // The run deck may already hold cards, so the test checks that it grew by one, not its size.
    const std::size_t before = progress->currentPlayerDeck->cards.size();

    RunOnGame(equipment->CoDuplicateCard(CardName::Sword));

    EXPECT_EQ(progress->currentPlayerDeck->cards.size(), before + 1);
    ASSERT_EQ(game->discard.size(), 1u);
    EXPECT_EQ(game->discard[0].currentCardData.cardName, CardName::Sword);
}

TEST_F(ClassItemDeal, EnemyRemoveAtTheTurnStartTakesAMonsterThatTheSweepThenRemoves) {
    Wear(Item::EnemyRemove);
    progress->currentPlayerDeck->playerEnergy = 3;
    player->energy = 2;
    // Every card is the same monster, so whichever one the item takes, the count falls from twelve
    // to eleven. The energy falls from 2 to 1 as its price.
    for (int n = 0; n < 12; ++n) {
        game->deck.push_back(Entry(CardName::Mimic));
    }
    game->turnCounter = TurnWhere(101, [](std::int32_t) { return true; });

    Deal();

    // One of the twelve is gone, and the deal filled its cell from the draw pile.
    EXPECT_EQ(CountEverywhere(CardName::Mimic), 11);
    EXPECT_EQ(player->energy, 1);
    EXPECT_TRUE(BoardIsFull());
}

TEST_F(ClassItemDeal, FrostMatrix3AtTheTurnStartThawsAFrozenMonsterForItsEnergy) {
    Wear(Item::FrostMatrix3);
    // A maximum of 3 leaves room for the 2 energy of the frozen card; a lower one could cap the
    // gain and hide the amount.
    progress->currentPlayerDeck->playerEnergy = 3;
    player->energy = 0;
    for (int n = 0; n < 12; ++n) {
        game->deck.push_back(Entry(CardName::Dagger, CardClass::Attack));
    }
    DeckData frozenEntry = Entry(CardName::Mimic);
    frozenEntry.currentCardData.energy = 2;
    // Laid before the deal, so that a frozen card is already on the board when the turn starts.
    // Its energy of 2 is set on the entry and on the card alike.
    Card* frozen = Lay(frozenEntry, 1, 1);
    frozen->energy = 2;
    frozen->isFrozen = true;

    Deal();

    EXPECT_FALSE(frozen->isFrozen);
    EXPECT_EQ(player->currentEnergy(), 2);
}

}  // namespace
