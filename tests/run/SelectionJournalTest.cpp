#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "run/BoardSnapshot.h"
#include "run/SelectionJournal.h"

namespace {

using namespace ability_test;
using F = card_test::Filter;

// The notes a selection leaves and their playback: what comes back, what stays, and the cards
// a selection put on or took off the board.
class SelectionJournalTest : public AbilityTestBoard {
protected:
    std::string Snapshot() const { return board_snapshot::DescribeBoard(*controller); }
    SelectionJournal& Journal() { return controller->selectionJournal; }
};

// A card that shocks the monsters is selected and taken back: the shock goes, the count of
// shocks given stays, as a shock given and taken back is still a shock given.
TEST_F(SelectionJournalTest, AShockTakenBackGoesButStillCountsAsGiven) {
    Card* monster = Place(Name::DamageDealer1, Class::Monster, Type::Minion, 1, 0, 4);
    Card* wand = Place(Name::Dagger, Class::Attack, Type::Item, 0, 0, 1);
    wand->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::ShockWithAmount, 1, {F::Class_Monster})};
    const std::string before = Snapshot();
    const std::int32_t shocksBefore = tasks->amountOfShockedCards;

    Select(wand);
    ASSERT_TRUE(monster->isShocked);
    ASSERT_GT(tasks->amountOfShockedCards, shocksBefore);
    const std::int32_t shocksGiven = tasks->amountOfShockedCards;

    Deselect(wand);
    EXPECT_FALSE(monster->isShocked);
    EXPECT_EQ(tasks->amountOfShockedCards, shocksGiven);
    EXPECT_EQ(Snapshot(), before);
}

// Each selection of a path keeps its own notes: taking back the newest gives the board as the
// earlier selections left it, and only the newest selection can be played back.
TEST_F(SelectionJournalTest, SelectionsArePlayedBackNewestFirst) {
    Card* monster = Place(Name::DamageDealer1, Class::Monster, Type::Minion, 2, 0, 6);
    Card* first = Place(Name::Dagger, Class::Attack, Type::Item, 0, 0, 1);
    first->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 2, {F::Class_Monster})};
    Card* second = Place(Name::Dagger, Class::Attack, Type::Item, 1, 0, 1);
    second->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 3, {F::Class_Monster})};
    const std::string atStart = Snapshot();

    Select(first);
    const std::string afterFirst = Snapshot();
    const std::int32_t healthAfterFirst = monster->currentHealth();
    Select(second);
    ASSERT_LT(monster->currentHealth(), healthAfterFirst);
    ASSERT_EQ(Journal().Depth(), 2u);
    EXPECT_FALSE(Journal().HasNotesFor(first));
    EXPECT_FALSE(Journal().PlayBack(*controller, first)) << "an older selection was played back";
    EXPECT_EQ(Journal().Depth(), 2u);

    Deselect(second);
    EXPECT_EQ(monster->currentHealth(), healthAfterFirst);
    EXPECT_EQ(Snapshot(), afterFirst);
    Deselect(first);
    EXPECT_EQ(Snapshot(), atStart);
    EXPECT_EQ(Journal().Depth(), 0u);
}

// A record that a selection changed in place (both cards share it) gets its values back in
// the very same object, so every list that holds it sees the effect as it was.
TEST_F(SelectionJournalTest, ARecordChangedInPlaceComesBackInTheSameObject) {
    Card* target = Place(Name::DamageDealer1, Class::Monster, Type::Minion, 1, 0, 4);
    Card* source = Place(Name::Dagger, Class::Attack, Type::Item, 0, 0, 1);
    auto record = std::make_shared<AffectedCardData>(source, target, Trigger::OnSelect,
                                                     Action::ChangeValue, 0, true);
    record->healthChange = 2;
    source->affectedCards.push_back(record);
    target->affectedByCards.push_back(record);

    Journal().Open(*controller, source);
    record->healthChange = 7;
    std::erase(target->affectedByCards, record);
    ASSERT_TRUE(Journal().PlayBack(*controller, source));

    EXPECT_EQ(record->healthChange, 2);
    ASSERT_EQ(target->affectedByCards.size(), 1u);
    EXPECT_EQ(target->affectedByCards.front(), record);
    EXPECT_EQ(source->affectedCards.front(), record);
}

// A card the selection put on the board leaves it with the playback; a card the selection took
// off the grid comes back to its cell, the same object, so handles to it still hold.
TEST_F(SelectionJournalTest, CardsPutOnOrTakenOffTheBoardGoBack) {
    Card* selected = Place(Name::Dagger, Class::Attack, Type::Item, 0, 0, 1);
    Card* removed = Place(Name::DamageDealer1, Class::Monster, Type::Minion, 1, 0, 4);
    game->cardGrid[1][0] = removed;
    const platform::ObjectRef<Card> removedRef(removed);

    Journal().Open(*controller, selected);
    std::erase(game->cards, removed);
    game->cardGrid[1][0] = nullptr;
    removed->health = 0;
    Card* spawned = AddCard(Card::CardClass::Monster, 2, 2);
    const platform::ObjectRef<Card> spawnedRef(spawned);
    ASSERT_TRUE(Journal().PlayBack(*controller, selected));
    h.StepFrames(1);

    EXPECT_EQ(game->cards, (std::vector<Card*>{selected, removed}));
    EXPECT_EQ(game->cardGrid[1][0], removed);
    ASSERT_TRUE(removedRef.Get());
    EXPECT_EQ(removed->health, 4);
    EXPECT_FALSE(spawnedRef.Get()) << "the card the selection spawned is still in play";
}

}  // namespace
