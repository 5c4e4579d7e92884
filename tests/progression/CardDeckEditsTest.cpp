/*
 * Checks the functions of card_deck_edits by applying one edit to a small deck and comparing what
 * is left, in order. Most tests fill the deck first, address an entry by its number in the deck,
 * and then read back names and numbers through the shared fixture. Where an edit needs a random
 * choice, the test passes in a function that gets the number of options and returns an index, so
 * the draw is fixed and the count can be checked. The forge tests cover which cards are offered
 * and how an upgrade reaches the copies of a running tavern.
 */
#include <gtest/gtest.h>

#include <functional>

#include "board/BoardController.h"
#include "data/DeckData.h"
#include "progression/CardDeckEdits.h"
#include "progression/CardDraftTable.h"

namespace {

using namespace card_draft_test;
namespace edits = card_deck_edits;
using RewardType = BountyReward::BountyRewardType;

class DeckEdits : public CardDraftTable {
protected:
    // Follows the pointer anew on each call and returns a reference, so edits and later checks
    // work on the same live deck, not on a copy.
    PlayerDeck& Deck() { return *progress->currentPlayerDeck; }

    std::vector<std::string> DeckNames() {
        std::vector<CardData> cards;
        for (const auto& entry : Deck().cards) {
            cards.push_back(entry.card);
        }
        return Names(cards);
    }

    // The numbers show what the names can't: whether an entry stayed in place or was taken out and
    // added again, since an added entry gets a new number.
    std::vector<std::int32_t> DeckIDs() {
        std::vector<std::int32_t> ids;
        for (const auto& entry : Deck().cards) {
            ids.push_back(entry.playerDeckCardID);
        }
        return ids;
    }

    // Both card records start as the same row, so a test can tell whether a replacement reached
    // the current and the original one. The leading 0 is the same in all entries, so copies can't
    // be told apart by it.
    static DeckData Entry(const CardData& card) { return DeckData{0, card, card, std::nullopt}; }
};

// ---- The modification list and its effects ----

TEST_F(DeckEdits, TheEnergyRemovalListsOnlyCardsThatStillCostEnergy) {
    // The test relies on the Dagger row costing no energy. With a cost it would be listed too, and
    // the first count below would be 2.
    CardData free = RowOf(Name::Dagger);
    CardData costly = RowOf(Name::Sword);
    costly.energy = 2;
    Deck().AddNewCard(free);
    Deck().AddNewCard(costly);
    EXPECT_EQ(edits::ListedEntries(Deck(), RewardType::DecreaseCardEnergy).size(), 1u);
    EXPECT_EQ(edits::ListedEntries(Deck(), RewardType::Duplicate).size(), 2u);
}

struct EditCase {
    std::string name;
    // Returns whether the edit went as expected. Edits with another kind of result are wrapped: a
    // count is compared with 1, and an upgrade simply reports true and is judged by the deck
    // alone.
    std::function<bool(PlayerDeck&)> edit;
    std::vector<std::string> names;
    std::vector<std::int32_t> ids;
};

class DeckEdit : public DeckEdits, public ::testing::WithParamInterface<EditCase> {};

TEST_P(DeckEdit, ChangesTheDeckAsItSays) {
    // The three cards get the numbers 1, 2 and 3, so an edit of number 2 means Sword, and the next
    // free number is 4.
    GiveDeck({Name::Dagger, Name::Sword, Name::Captain});
    EXPECT_TRUE(GetParam().edit(Deck()));
    EXPECT_EQ(DeckNames(), GetParam().names);
    EXPECT_EQ(DeckIDs(), GetParam().ids);
}

// Numbers are never closed up or reused here. Removing Sword leaves 1 and 3, while upgrading
// number 1 drops Dagger and appends Rally as number 4, which gives 2, 3, 4.
INSTANTIATE_TEST_SUITE_P(
    Edits, DeckEdit,
    ::testing::Values(EditCase{"DuplicateAppendsACopyWithTheNextNumber",
                               [](PlayerDeck& deck) { return edits::Duplicate(deck, 2); },
                               {"Dagger", "Sword", "Captain", "Sword"},
                               {1, 2, 3, 4}},
                      EditCase{"ExchangeTakesTheMarkedCardOut",
                               [](PlayerDeck& deck) { return edits::RemoveEntries(deck, 2) == 1; },
                               {"Dagger", "Captain"},
                               {1, 3}},
                      EditCase{"AnUpgradeTakesThePlaceAtTheEnd",
                               [](PlayerDeck& deck) {
                                   // Only the name is set, because the case compares names and
                                   // numbers and nothing else of the card.
                                   CardData upgrade;
                                   upgrade.cardName = Name::Rally;
                                   edits::ApplyUpgrade(deck, 1, upgrade);
                                   return true;
                               },
                               {"Sword", "Captain", "Rally"},
                               {2, 3, 4}}),
    [](const auto& param) { return param.param.name; });

TEST_F(DeckEdits, AnEnergyRemovalMakesTheCardFreeForGood) {
    CardData costly = RowOf(Name::Sword);
    costly.energy = 2;
    Deck().AddNewCard(costly);
    // The cost goes from 2 straight to 0, not down by one. The flag must be set along with it,
    // because a later upgrade relies on it to keep the card free.
    EXPECT_TRUE(edits::DecreaseCardEnergy(Deck(), 1));
    EXPECT_EQ(Deck().cards[0].card.energy, 0);
    EXPECT_TRUE(Deck().cards[0].card.hasEnergyCostRemoved);
}

struct TransformCase {
    std::string name;
    Name marked;
    std::vector<std::string> candidates;
};

class TransformCandidates : public DeckEdits,
                            public ::testing::WithParamInterface<TransformCase> {};

TEST_P(TransformCandidates, AreOfTheSameClassAndTypeAboveTheFloor) {
    // The candidates come as pointers, so they are copied into plain records for the name
    // comparison. The order counts as well: it decides which card a drawn index stands for.
    std::vector<CardData> found;
    for (const CardData* card :
         edits::TransformCandidates(database->cardDatabase, RowOf(GetParam().marked))) {
        found.push_back(*card);
    }
    EXPECT_EQ(Names(found), GetParam().candidates);
}

// At score 2 the floor is 2 as well, so Archer isn't in its own list and only Captain remains.
// Quiver has nothing above that floor, and so the cards at the floor, Quiver included, are taken
// instead.
INSTANTIATE_TEST_SUITE_P(
    Cards, TransformCandidates,
    ::testing::Values(
        // Score 3: the floor is 2, so score-3 cards, the card itself among them.
        TransformCase{
            "ScoreThreeAttackItem", Name::FlamingSword, {"FlamingSword", "ExplosiveArrow"}},
        TransformCase{"ScoreOneAttackItem",
                      Name::Dagger,
                      {"Sword", "CurvedAxe", "JaggedDagger", "PiercingArrow", "FlamingSword",
                       "ExplosiveArrow"}},
        TransformCase{"ScoreTwoAllyFindsTheCaptain", Name::Archer, {"Captain"}},
        // No utility item is above score 2: those at the floor, the card itself among them.
        TransformCase{
            "ScoreTwoUtilityItemFallsBackToItsFloor", Name::Quiver, {"Quiver", "SteadyAim"}}),
    [](const auto& param) { return param.param.name; });

TEST_F(DeckEdits, ATransformationReplacesTheCardByTheDrawnCandidate) {
    GiveDeck({Name::Dagger, Name::FlamingSword});
    int asked = 0;
    // FlamingSword has two candidates, itself at index 0 and ExplosiveArrow at index 1. Returning
    // 1 therefore makes the change visible, and the new card is appended as number 3 while number
    // 2 disappears.
    const auto drawn = edits::Transform(Deck(), 2, database->cardDatabase, [&](int count) {
        asked = count;
        return 1;
    });
    ASSERT_TRUE(drawn);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(DeckNames(), (std::vector<std::string>{"Dagger", "ExplosiveArrow"}));
    EXPECT_EQ(DeckIDs(), (std::vector<std::int32_t>{1, 3}));
}

TEST_F(DeckEdits, ACardWithNothingToBecomeStaysInTheDeck) {
    CardData odd = RowOf(Name::Dagger);
    // No row of the table shares this class and type, so the candidate list is empty. The card
    // must not be removed before that is known, and the 0 from the picker would be no valid index.
    odd.cardType = Type::Boss;
    Deck().AddNewCard(odd);
    EXPECT_FALSE(edits::Transform(Deck(), 1, database->cardDatabase, [](int) { return 0; }));
    EXPECT_EQ(Deck().cards.size(), 1u);
}

// ---- The forge ----

struct UpgradeNameCase {
    std::string name;
    Name from;
    // Empty when there is no next level, either because the digit is already 3 or because the name
    // has none.
    std::optional<Name> to;
};

class UpgradeNames : public ::testing::TestWithParam<UpgradeNameCase> {};

TEST_P(UpgradeNames, RaiseTheLevelDigitByOne) {
    EXPECT_EQ(edits::UpgradeName(GetParam().from), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(
    Names, UpgradeNames,
    ::testing::Values(UpgradeNameCase{"LevelOne", Name::SharpDagger1, Name::SharpDagger2},
                      UpgradeNameCase{"LevelTwo", Name::Leech2, Name::Leech3},
                      UpgradeNameCase{"LevelThree", Name::IceLance3, std::nullopt},
                      UpgradeNameCase{"NoLevel", Name::Sword, std::nullopt}),
    [](const auto& param) { return param.param.name; });

struct ColumnCase {
    std::string name;
    std::vector<Name> deck;
    std::vector<std::string> columns;
    // How many copies the pick chose among, column by column (0: no pick needed).
    std::vector<int> choices;
};

class ForgeColumns : public DeckEdits, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(ForgeColumns, OfferOneDeckCardPerBaseName) {
    GiveDeck(GetParam().deck);
    std::vector<int> choices;
    // Records the count of each request, so the test sees when a choice was needed at all. Index 0
    // takes the first of the copies.
    const auto columns = edits::ForgeColumns(Deck(), [&](int count) {
        choices.push_back(count);
        return 0;
    });
    std::vector<CardData> cards;
    for (const auto& column : columns) {
        cards.push_back(column.card);
    }
    EXPECT_EQ(Names(cards), GetParam().columns);
    EXPECT_EQ(choices, GetParam().choices);
}

// A copy that can still be upgraded beats a finished one, so SharpDagger3 with SharpDagger1 needs
// no pick. Only equals are drawn among: Leech1 and Leech2 can both rise, which asks for one of 2
// and takes Leech1 at index 0.
INSTANTIATE_TEST_SUITE_P(
    Decks, ForgeColumns,
    ::testing::Values(ColumnCase{"OneColumnPerClassCardInCharacterOrder",
                                 {Name::Leech1, Name::Sword, Name::SharpDagger2},
                                 {"SharpDagger2", "Leech1"},
                                 {}},
                      ColumnCase{"TheLevelOneCopyBeforeTheFinishedOne",
                                 {Name::SharpDagger3, Name::SharpDagger1},
                                 {"SharpDagger1"},
                                 {}},
                      ColumnCase{"TwoFinishedCopiesShowOneWithoutUpgrade",
                                 {Name::SharpDagger3, Name::SharpDagger3},
                                 {"SharpDagger3"},
                                 {2}},
                      ColumnCase{"TwoUpgradableCopiesArePickedAmong",
                                 {Name::Leech1, Name::Leech2},
                                 {"Leech1"},
                                 {2}},
                      ColumnCase{"NoClassCardNoColumn", {Name::Sword}, {}, {}}),
    [](const auto& param) { return param.param.name; });

TEST_F(DeckEdits, TheForgeShowsThreeColumnsAtMostAndEachBaseNameOnce) {
    // SharpDagger1 is listed twice and must still give one column. Dagger is a fourth base name,
    // also present in the deck, and falls to the limit of three.
    Deck().character.cards = {RowOf(Name::SharpDagger1), RowOf(Name::SharpDagger1),
                              RowOf(Name::Leech1), RowOf(Name::IceLance1), RowOf(Name::Dagger)};
    // The deck runs against the character's order, so the expected result can only come from the
    // character's list.
    GiveDeck({Name::Dagger, Name::IceLance1, Name::Leech1, Name::SharpDagger1});
    const auto columns = edits::ForgeColumns(Deck(), [](int) { return 0; });
    std::vector<CardData> cards;
    for (const auto& column : columns) {
        cards.push_back(column.card);
    }
    EXPECT_EQ(Names(cards), (std::vector<std::string>{"SharpDagger1", "Leech1", "IceLance1"}));
}

TEST_F(DeckEdits, AnUpgradeKeepsARemovedEnergyCost) {
    CardData current = RowOf(Name::SharpDagger1);
    current.energy = 0;
    current.hasEnergyCostRemoved = true;
    // The upgraded row is given a cost of 2, so the 0 expected below must come from the removal
    // carried over from the current card, not from the table.
    for (CardData& row : database->cardDatabase) {
        if (row.cardName == Name::SharpDagger2) {
            row.energy = 2;
        }
    }
    const auto upgrade = edits::UpgradeFor(current, database->cardDatabase);
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->cardName, Name::SharpDagger2);
    EXPECT_EQ(upgrade->energy, 0);
    EXPECT_TRUE(upgrade->hasEnergyCostRemoved);
    EXPECT_FALSE(edits::UpgradeFor(RowOf(Name::SharpDagger3), database->cardDatabase));
}

TEST_F(DeckEdits, InTheEndlessTavernTheFirstPileCopyAndEveryDeckListCopyAreUpgraded) {
    const CardData old = RowOf(Name::Leech1);
    const CardData upgrade = RowOf(Name::Leech2);
    // Sword comes first so that the match has to be found by name, at index 1. The second old copy
    // shows that the search stops after one replacement.
    game->discard = {Entry(RowOf(Name::Sword)), Entry(old), Entry(old)};
    Card* onBoard = PlaceOnGrid(Name::Leech1, Class::Utility, Type::Spell, 0, 0);
    // This list is treated differently from the pile: both old copies change, at index 0 and 2,
    // and Sword between them stays.
    board->currentPlayerDeckCards = {Entry(old), Entry(RowOf(Name::Sword)), Entry(old)};

    EXPECT_EQ(edits::ReplaceInTavern(*game, Name::Leech1, upgrade), nullptr)
        << "the discard list is searched before the board";
    EXPECT_EQ(game->discard[1].currentCardData.cardName, Name::Leech2);
    EXPECT_EQ(game->discard[1].originalCardData.cardName, Name::Leech2);
    EXPECT_EQ(game->discard[2].currentCardData.cardName, Name::Leech1) << "only the first";
    EXPECT_EQ(onBoard->currentCardData->cardName, Name::Leech1);
    EXPECT_EQ(board->currentPlayerDeckCards[0].currentCardData.cardName, Name::Leech2);
    EXPECT_EQ(board->currentPlayerDeckCards[1].currentCardData.cardName, Name::Sword);
    EXPECT_EQ(board->currentPlayerDeckCards[2].originalCardData.cardName, Name::Leech2);

    // With the pile empty the search reaches the board. The returned pointer tells the caller
    // which card object changed, whereas the null before meant that no board card was touched.
    game->discard.clear();
    EXPECT_EQ(edits::ReplaceInTavern(*game, Name::Leech1, upgrade), onBoard)
        << "then the board card, for its new set-up";
    EXPECT_EQ(onBoard->currentCardData->cardName, Name::Leech2);
}

}  // namespace
