#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "run/BoardSnapshot.h"
#include "run/TavernQuestController.h"

namespace {

using namespace ability_test;
using F = card_test::Filter;

// What a deselection gives back from the notes of its selection that the undo rules of the
// single effects would not: auras withdrawn during the selection, and the task counters.
class SelectionNotes : public AbilityTestBoard {
protected:
    SelectionNotes() {
        quest = game->CreateChild<TavernQuestController>();
        game->tavernQuestController = quest;
    }

    static CardAbility EnergyAura() {
        return Ability(Trigger::Aura, Action::ChangeEnergyValue, 1,
                       {F::Target_Card, F::Class_Monster, F::Specific_NotSelf});
    }
    void FireAura(Card* card) { RunTrigger(card, Trigger::Aura); }
    std::string Snapshot() const { return board_snapshot::DescribeBoard(*controller); }

    TavernQuestController* quest = nullptr;
};

// A monster whose aura raises the other monsters' cost is struck down by the selected card:
// its aura leaves the board. Deselecting the card puts the aura back exactly where it was in
// every list, ahead of a second aura that reached the same monster later.
TEST_F(SelectionNotes, AnAuraWithdrawnDuringASelectionComesBackWhereItWas) {
    Card* aura = Place(Name::MonsterEnergy1, Class::Monster, Type::Minion, 0, 0, 2);
    aura->cardAbilities = std::vector{EnergyAura()};
    Card* totem = Place(Name::EnergyTotem, Class::Obstacle, Type::Minion, 0, 2, 3);
    totem->cardAbilities = std::vector{EnergyAura()};
    Card* monster = Place(Name::DamageDealer1, Class::Monster, Type::Minion, 2, 2, 4);
    monster->energy = 1;
    Card* striker = Place(Name::Dagger, Class::Attack, Type::Item, 1, 0, 1);
    striker->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 3,
                                                 {F::Class_Monster, F::Selection_Adjacent})};
    FireAura(aura);
    FireAura(totem);
    ASSERT_EQ(monster->energy, 3);
    ASSERT_EQ(monster->affectedByCards.size(), 2u);
    ASSERT_EQ(monster->affectedByCards[0]->affectingCard.Get(), aura);
    const std::string before = Snapshot();

    Select(striker);
    ASSERT_EQ(aura->currentHealth(), 0);
    EXPECT_EQ(monster->energy, 2) << "the struck monster's aura stayed";
    ASSERT_EQ(monster->affectedByCards.size(), 1u);

    Deselect(striker);
    EXPECT_EQ(monster->energy, 3);
    EXPECT_EQ(Snapshot(), before);
}

// A deselection fires no aura of its own: one that never reached a card before the selection
// does not reach it after the deselection either.
TEST_F(SelectionNotes, ADeselectionReachesNoCardTheAuraDidNotReachBefore) {
    Card* aura = Place(Name::MonsterEnergy1, Class::Monster, Type::Minion, 0, 0, 3);
    aura->cardAbilities = std::vector{EnergyAura()};
    Card* monster = Place(Name::DamageDealer1, Class::Monster, Type::Minion, 2, 2, 4);
    monster->energy = 1;
    const std::string before = Snapshot();

    Select(aura);
    Deselect(aura);
    EXPECT_EQ(monster->energy, 1);
    EXPECT_EQ(Snapshot(), before);
}

// Each case moves counters by a selection in a way the undo rules of the single effects would
// not give back exactly; the deselection must.
struct CounterTrip {
    std::string name;
    std::function<void(SelectionNotes&, Card*)> setUp;
    // The counter's value after the selection, as the selection left it.
    std::function<std::int32_t(const EquipmentTaskController&)> counter;
    std::int32_t moved;
};

class SelectionNotesCounters : public SelectionNotes,
                               public ::testing::WithParamInterface<CounterTrip> {
public:
    Card* PlayerCard() const { return player; }
};

TEST_P(SelectionNotesCounters, EveryCounterTheSelectionMovedComesBack) {
    const CounterTrip& trip = GetParam();
    Card* selected = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 1, 1, 3);
    trip.setUp(*this, selected);
    const std::int32_t atStart = trip.counter(*tasks);
    const std::string before = Snapshot();

    Select(selected);
    EXPECT_EQ(trip.counter(*tasks) - atStart, trip.moved);

    Deselect(selected);
    EXPECT_EQ(trip.counter(*tasks), atStart);
    EXPECT_EQ(Snapshot(), before);
}

const std::vector<CounterTrip> kCounterTrips{
    // The burn that reached the player counts once; the attack revocation counts the burning
    // attacker's attack again.
    {"ABurningCardBurnsThePlayerOnce",
     [](SelectionNotes&, Card* card) {
         card->hasBurn = true;
         card->currentCardData->hasBurn = true;
     },
     [](const EquipmentTaskController& t) { return t.amountOfFireDamageFromBurn; }, 1},
    // A card that burns itself when selected did not burn the player: nothing to give back.
    {"ACardThatBurnsItselfDidNotBurnThePlayer",
     [](SelectionNotes&, Card* card) {
         card->cardAbilities =
             std::vector{Ability(Trigger::OnSelect, Action::Burn, 0, {F::Specific_Self})};
     },
     [](const EquipmentTaskController& t) { return t.amountOfFireDamageFromBurn; }, 0},
    // What the player lacks of the cost is drained from health and counted.
    {"AnEnergyDrainComesBack",
     [](SelectionNotes& s, Card* card) {
         card->energy = 3;
         static_cast<SelectionNotesCounters&>(s).PlayerCard()->energy = 1;
     },
     [](const EquipmentTaskController& t) { return t.amountOfHealthLostThroughEnergyDrain; }, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, SelectionNotesCounters, ::testing::ValuesIn(kCounterTrips),
                         [](const ::testing::TestParamInfo<CounterTrip>& caseInfo) {
                             return caseInfo.param.name;
                         });

}  // namespace
