/*
 * Checks that selecting a card with one of these actions changes the board and that deselecting it
 * gives back exactly the same board. A fixture sets up fixed cards, and a table supplies for each
 * case a name, abilities, an optional preparation and a check of the effect. One parameterised
 * test takes a row through the steps: prepare, snapshot, select, check, deselect, compare. The
 * preparation comes ahead of the snapshot, so what it sets must survive the undo.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "run/BoardSnapshot.h"

namespace {

using namespace ability_test;
using F = card_test::Filter;

// A fixed board for the round trips: the acting card in the middle, a wounded monster that
// hits, an ally, an attack card with two hits, and the player at full health.
class HealthStatusUndo : public AbilityTestBoard {
protected:
    // The table's numbers rest on these values. The monster has 3 of 10 health and so lacks 7, the
    // ally has 4 health, and the weapon hits for 2 and 1 with a Block between. Changing one of
    // them changes expected results below.
    HealthStatusUndo() {
        SetMaxHealth(player, 10);
        actor = Place(Name::Potion, Class::Utility, Type::Item, 1, 1, 2);
        monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 1, 3);
        SetMaxHealth(monster, 10);
        monster->cardAbilities =
            std::vector{Ability(Trigger::OnTurnEnd, Action::DealDamage, 3, {F::Target_Player})};
        ally = Place(Name::Swordmaster, Class::Ally, Type::Ally, 2, 1, 4);
        weapon = Place(Name::Dagger, Class::Attack, Type::Item, 1, 0, 1);
        weapon->cardAbilities = std::vector{
            Ability(Trigger::OnTurnEnd, Action::DealDamage, 2, {F::Class_Monster}),
            Ability(Trigger::OnTurnEnd, Action::Block, 0, {F::Specific_Self}),
            Ability(Trigger::OnTurnEnd, Action::DealRandomDamage, 1, {F::Class_Monster})};
    }

    static void SetMaxHealth(Card* card, std::int32_t maxHealth) {
        card->originalCardData->maxHealth = maxHealth;
    }

    std::string Snapshot() const { return board_snapshot::DescribeBoard(*controller); }

    Card* actor = nullptr;
    Card* monster = nullptr;
    Card* ally = nullptr;
    Card* weapon = nullptr;
};

// One action, what it must have done once the acting card is selected, and nothing else: its
// deselection must give back the board exactly.
class HealthStatusRoundTrip;
// The fixture class takes RoundTrip as its parameter type, and RoundTrip's functions take the
// fixture, so the fixture is declared ahead; references to it are enough here.
struct RoundTrip {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    std::string name;
    std::vector<CardAbility> abilities;
    std::function<void(HealthStatusRoundTrip&)> before;
    // Called without a null check, unlike before, so a row must supply it.
    std::function<void(const HealthStatusRoundTrip&)> applied;
};

class HealthStatusRoundTrip : public HealthStatusUndo,
                              public ::testing::WithParamInterface<RoundTrip> {
public:
    // Test bodies reach the fixture's cards through these.
    Card* Actor() const { return actor; }
    // The table's lambdas are not members of the fixture and cannot read its protected fields, so
    // they need these public getters.
    Card* Monster() const { return monster; }
    Card* Ally() const { return ally; }
    Card* Weapon() const { return weapon; }
    Card* Player() const { return player; }
    EquipmentTaskController* TaskCounters() const { return tasks; }
};

TEST_P(HealthStatusRoundTrip, SelectingAppliesTheActionAndDeselectingGivesTheBoardBack) {
    const RoundTrip& trip = GetParam();
    actor->cardAbilities = trip.abilities;
    if (trip.before) {
        trip.before(*this);
    }
    const std::string before = Snapshot();

    Select(actor);
    // An ASSERT that fails inside the lambda leaves only the lambda, so the deselection and the
    // comparison below still run.
    trip.applied(*this);
    EXPECT_NE(Snapshot(), before) << "the action changed nothing the snapshot shows";

    Deselect(actor);
    EXPECT_EQ(Snapshot(), before);
}

using S = HealthStatusRoundTrip;

// ChangeValue edits health itself and ignores the maximum: 3 + 9 gives 12 on a card with a maximum
// of 10. A loss stops at 0, so -5 takes only 3, and the undo must then give back 3 and not 5.
const std::vector<RoundTrip> kRoundTrips{
    {"ChangeValueRaisesWithoutCap",
     {Ability(Trigger::OnSelect, Action::ChangeValue, 9, {F::Class_Monster})},
     nullptr,
     [](const S& s) { EXPECT_EQ(s.Monster()->health, 12); }},
    {"ChangeValueLossStopsAtCurrentHealth",
     {Ability(Trigger::OnSelect, Action::ChangeValue, -5, {F::Class_Monster})},
     nullptr,
     [](const S& s) { EXPECT_EQ(s.Monster()->health, 0); }},
    {"ChangeValueLossOnAHealedCardGivesBackWhatWasLost",
     {Ability(Trigger::OnSelect, Action::ChangeValue, -5, {F::Class_Monster})},
     [](S& s) { s.Monster()->healthIncreasedThisTurn = 4; },
     [](const S& s) { EXPECT_EQ(s.Monster()->health, 0); }},
    {"HealPercentageRoundsUp",
     {Ability(Trigger::OnSelect, Action::HealPercentage, 50, {F::Class_Monster})},
     nullptr,
     [](const S& s) {
         // The percentage is of the missing health, not of the maximum: 50% of 7 is 3.5, rounded
         // up to 4, where half of 10 would give 5.
         EXPECT_EQ(s.Monster()->healthIncreasedThisTurn, 4);
         EXPECT_EQ(s.Monster()->healthHealedThisTurn, 4);
         ASSERT_EQ(s.Actor()->amountHealedThisTurnByAbility.size(), 1u);
         EXPECT_EQ(s.Actor()->amountHealedThisTurnByAbility[0].healAmount, 4);
     }},
    {"HealPercentagePlayerHealsThePlayer",
     {Ability(Trigger::OnSelect, Action::HealPercentagePlayer, 30, {F::Class_Monster})},
     [](S& s) { s.Player()->damageRecievedThisTurn.emplace_back(5, DamageType::physical); },
     [](const S& s) {
         // The player lacks 5, and 30% of that is 1.5, rounded up to 2. The monster is the chosen
         // target but gains nothing, and the record sits on the player.
         EXPECT_EQ(s.Player()->healthIncreasedThisTurn, 2);
         EXPECT_EQ(s.Monster()->healthIncreasedThisTurn, 0);
         ASSERT_EQ(s.Player()->affectedByCards.size(), 1u);
     }},
    {"ChangeHealthCapsAtTheMaximum",
     {Ability(Trigger::OnSelect, Action::ChangeHealth, 3,
              {F::Target_Player, F::Specific_TargetPlayer})},
     [](S& s) { s.Player()->damageRecievedThisTurn.emplace_back(1, DamageType::physical); },
     [](const S& s) {
         EXPECT_EQ(s.Player()->healthIncreasedThisTurn, 1);
         EXPECT_EQ(s.Player()->healthHealedThisTurn, 1);
     }},
    // Each heal's undo puts back the value before it: the later heal must go first.
    {"TwoHealsOfOneTargetComeOffNewestFirst",
     {Ability(Trigger::OnSelect, Action::ChangeHealth, 1,
              {F::Target_Player, F::Specific_TargetPlayer}),
      Ability(Trigger::OnSelect, Action::ChangeHealth, 3,
              {F::Target_Player, F::Specific_TargetPlayer})},
     [](S& s) { s.Player()->damageRecievedThisTurn.emplace_back(5, DamageType::physical); },
     [](const S& s) {
         // healthIncreasedThisTurn is the sum 1 + 3, while healthHealedThisTurn holds the latest
         // heal. The sums before the two heals were 0 and 1: undoing the older heal first would
         // set 0 and then 1, leaving a point behind.
         EXPECT_EQ(s.Player()->healthIncreasedThisTurn, 4);
         EXPECT_EQ(s.Player()->healthHealedThisTurn, 3);
     }},
    {"ChangeHealthLossTakesAFullPlayerDown",
     {Ability(Trigger::OnSelect, Action::ChangeHealth, -2,
              {F::Target_Player, F::Specific_TargetPlayer})},
     nullptr,
     [](const S& s) { EXPECT_EQ(s.Player()->currentHealth(), 8); }},
    {"ChangeHealthOfAMonsterIsRecordedOnThePlayer",
     {Ability(Trigger::OnSelect, Action::ChangeHealth, -2, {F::Class_Monster})},
     nullptr,
     [](const S& s) {
         // The monster drops from 3 to 1, but the record is written on the player, so the undo
         // cannot rely on the monster's own records.
         EXPECT_EQ(s.Monster()->currentHealth(), 1);
         EXPECT_TRUE(s.Monster()->affectedByCards.empty());
         ASSERT_EQ(s.Player()->affectedByCards.size(), 1u);
     }},
    {"SacrificeLeavesTheAllyAtZero",
     {Ability(Trigger::OnSelect, Action::Sacrifice, 0, {F::Class_Ally})},
     nullptr,
     [](const S& s) {
         // The loss is stored as a heal of -4, the ally's whole health.
         EXPECT_EQ(s.Ally()->currentHealth(), 0);
         EXPECT_EQ(s.Actor()->amountHealedThisTurnByAbility.at(0).healAmount, -4);
         EXPECT_EQ(s.TaskCounters()->amountOfSacrificesUsed, 1);
     }},
    {"IncreaseDamageAmountRaisesEveryHit",
     {Ability(Trigger::OnSelect, Action::IncreaseDamageAmount, 1, {F::Class_Attack})},
     nullptr,
     [](const S& s) {
         // Both kinds of hit rise by 1, from 2 to 3 and from 1 to 2. The Block between them deals
         // no damage and keeps its 0.
         EXPECT_EQ((*s.Weapon()->cardAbilities)[0].abilityActionAmount, 3);
         EXPECT_EQ((*s.Weapon()->cardAbilities)[1].abilityActionAmount, 0);
         EXPECT_EQ((*s.Weapon()->cardAbilities)[2].abilityActionAmount, 2);
     }},
    {"DestroyAllyFillsBothBanks",
     {Ability(Trigger::OnSelect, Action::DestroyAllyAndSaveHealthAndDamage, 0, {F::Class_Ally}),
      Ability(Trigger::PassiveTrigger, Action::SaveHealthAmountForBoneGolem, 0),
      Ability(Trigger::PassiveTrigger, Action::SaveDamageAmountForBoneGolem, 0)},
     nullptr,
     [](const S& s) {
         EXPECT_EQ((*s.Actor()->cardAbilities)[1].abilityActionAmount, 4);
         EXPECT_EQ((*s.Actor()->cardAbilities)[2].abilityActionAmount, 1);
         EXPECT_EQ(s.Ally()->currentHealth(), 0);
     }},
    {"Indestructible",
     {Ability(Trigger::OnSelect, Action::Indestructible, 0, {F::Class_Monster})},
     nullptr,
     [](const S& s) { EXPECT_TRUE(s.Monster()->isIndestructible); }},
    {"Invulnerable",
     {Ability(Trigger::OnSelect, Action::Invulnerable, 0, {F::Class_Monster})},
     nullptr,
     [](const S& s) { EXPECT_TRUE(s.Monster()->isInvulnerable); }},
    {"Etheral",
     {Ability(Trigger::OnSelect, Action::Etheral, 0, {F::Class_Monster})},
     nullptr,
     [](const S& s) { EXPECT_TRUE(s.Monster()->isEtheral); }},
    {"EtheralTwiceStaysUntilBothGo",
     {Ability(Trigger::OnSelect, Action::Etheral, 0, {F::Class_Monster}),
      Ability(Trigger::OnSelect, Action::Etheral, 0, {F::Class_Monster})},
     nullptr,
     [](const S& s) { EXPECT_EQ(s.Monster()->affectedByCards.size(), 2u); }},
    {"BlockOnACardAndItsData",
     {Ability(Trigger::OnSelect, Action::Block, 0, {F::Class_Attack})},
     nullptr,
     [](const S& s) {
         EXPECT_TRUE(s.Weapon()->isBlocked);
         EXPECT_TRUE(s.Weapon()->currentCardData->isBlocked);
     }},
    {"BlockOfABlockedCardLeavesItBlocked",
     {Ability(Trigger::OnSelect, Action::Block, 0, {F::Class_Attack})},
     [](S& s) { s.Weapon()->isBlocked = true; },
     [](const S& s) {
         // The card was blocked before the snapshot, so the undo may not simply clear the flag; it
         // takes away its record and leaves the block.
         EXPECT_TRUE(s.Weapon()->isBlocked);
         EXPECT_EQ(s.Weapon()->affectedByCards.size(), 1u);
     }},
    {"PreventDamageAmountOfItsKind",
     {Ability(Trigger::OnSelect, Action::PreventDamageAmount, 2,
              {F::Target_Player, F::DamageType_Fire})},
     nullptr,
     [](const S& s) {
         ASSERT_EQ(s.Player()->damagePreventedThisTurn.size(), 1u);
         EXPECT_EQ(s.Player()->damagePreventedThisTurn[0].damageType, DamageType::fire);
         EXPECT_EQ(s.Player()->GetDamagePreventedThisTurn(DamageType::fire), 2);
     }},
    {"PreventAllDamageOfAMonsterOnThePlayer",
     {Ability(Trigger::OnSelect, Action::PreventAllDamage, 0, {F::Class_Monster})},
     nullptr,
     [](const S& s) {
         // The 3 is the monster's own hit on the player. The prevention is stored on the player,
         // who would take it, though the monster is the target.
         EXPECT_EQ(s.Player()->GetDamagePreventedThisTurn(DamageType::physical), 3);
         EXPECT_TRUE(s.Monster()->affectedByCards.empty());
     }},
    {"VulnerableMatchesEveryHitTaken",
     {Ability(Trigger::OnSelect, Action::Vulnerable, 4, {F::Class_Monster})},
     [](S& s) {
         s.Actor()->health = 5;
         s.Actor()->damageRecievedThisTurn.emplace_back(1, DamageType::fire);
         s.Actor()->damageRecievedThisTurn.emplace_back(2, DamageType::ice);
     },
     [](const S& s) {
         // There is one prevention entry per hit taken, for fire and for ice, and the net damage
         // is 0. The entries are on the actor although the target is a monster.
         EXPECT_EQ(s.Actor()->damagePreventedThisTurn.size(), 2u);
         EXPECT_EQ(s.Actor()->GetDamageRecievedThisTurn(false), 0);
     }},
    {"Freeze",
     {Ability(Trigger::OnSelect, Action::Freeze, 0, {F::Class_Monster})},
     nullptr,
     [](const S& s) {
         EXPECT_TRUE(s.Monster()->isFrozen);
         EXPECT_TRUE(s.Monster()->currentCardData->isFrozen);
     }},
    {"FreezeOfAFrozenCardLeavesItFrozen",
     {Ability(Trigger::OnSelect, Action::Freeze, 0, {F::Class_Monster})},
     [](S& s) {
         // Both flags are on before the snapshot. The check therefore looks for the new record,
         // and the undo must remove that without thawing the card.
         s.Monster()->isFrozen = true;
         s.Monster()->currentCardData->isFrozen = true;
     },
     [](const S& s) { EXPECT_EQ(s.Monster()->affectedByCards.size(), 1u); }},
    {"FreezeWithAmountFreezesEveryPick",
     {Ability(Trigger::OnSelect, Action::FreezeWithAmount, 3, {F::Specific_NotSelf})},
     nullptr,
     [](const S& s) {
         EXPECT_TRUE(s.Monster()->isFrozen);
         EXPECT_TRUE(s.Ally()->isFrozen);
         EXPECT_TRUE(s.Weapon()->isFrozen);
     }},
    {"FreezeWithAmountFrostShieldUpToTheAmount",
     {Ability(Trigger::OnSelect, Action::FreezeWithAmountFrostShield, 1, {F::Specific_NotSelf})},
     nullptr,
     [](const S& s) {
         EXPECT_EQ(s.Monster()->isFrozen + s.Ally()->isFrozen + s.Weapon()->isFrozen, 1);
     }},
    {"ShockWithAmount",
     {Ability(Trigger::OnSelect, Action::ShockWithAmount, 1, {F::Class_Monster})},
     nullptr,
     [](const S& s) { EXPECT_TRUE(s.Monster()->isShocked); }},
    {"Burn",
     {Ability(Trigger::OnSelect, Action::Burn, 0, {F::Class_Monster})},
     nullptr,
     [](const S& s) {
         EXPECT_TRUE(s.Monster()->hasBurn);
         EXPECT_EQ(s.TaskCounters()->amountOfCardsBurned, 1);
     }},
    {"BurnWithAmountOfTheFilterDigits",
     {Ability(Trigger::OnSelect, Action::BurnWithAmount, 0,
              {F::Specific_NotSelf, F::Specific_One, F::Specific_Amount_2})},
     nullptr,
     [](const S& s) {
         // Specific_Amount_2 asks for two passes of one card each; the ability's own amount of 0
         // is not the pass count. No filter leaves out a card that already burns, so both passes
         // may pick the same one, and the check asks for at least one.
         EXPECT_GE(s.Monster()->hasBurn + s.Ally()->hasBurn + s.Weapon()->hasBurn, 1);
     }},
    {"Cursed",
     {Ability(Trigger::OnSelect, Action::Cursed, 0, {F::Class_Monster})},
     [](S& s) { s.Monster()->energy = 2; },
     [](const S& s) {
         // The curse takes one energy, 2 to 1, which the undo has to give back along with the flag
         // and the counter.
         EXPECT_TRUE(s.Monster()->hasCurse);
         EXPECT_EQ(s.Monster()->energy, 1);
         EXPECT_EQ(s.TaskCounters()->amountOfCurses, 1);
     }},
    {"BleedWithItsCounter",
     {Ability(Trigger::OnSelect, Action::Bleed, 1, {F::Class_Monster})},
     nullptr,
     [](const S& s) {
         EXPECT_TRUE(s.Monster()->hasBleed);
         EXPECT_EQ(s.TaskCounters()->amountOfMonstersWithBleedThisTurn, 1);
     }},
    {"ImmuneAddsAHeldImmunityAgain",
     {Ability(Trigger::OnSelect, Action::Immune, 0, {F::Class_Monster, F::Immune_Fire})},
     [](S& s) { s.Monster()->immunityTypes = {Card::ImmunityType::Fire}; },
     [](const S& s) {
         // Fire is added although the card holds it already. The undo must remove just one of the
         // two entries, or the card would lose the immunity it had before.
         EXPECT_TRUE(s.Monster()->isImmune);
         EXPECT_EQ(s.Monster()->immunityTypes,
                   (std::vector{Card::ImmunityType::Fire, Card::ImmunityType::Fire}));
     }},
};

INSTANTIATE_TEST_SUITE_P(Actions, HealthStatusRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& row) {
                             // Names each test after its row, so a failure shows which case it
                             // was.
                             return row.param.name;
                         });

}  // namespace
