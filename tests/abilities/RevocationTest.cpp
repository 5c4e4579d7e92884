#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "run/BoardSnapshot.h"

namespace {

using namespace ability_test;

class Revocation : public AbilityTestBoard {
protected:
    Revocation() {
        actor = Place(Name::Potion, Class::Utility, Type::Item, 1, 1, 2);
        monster = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 1, 3);
    }

    std::string Snapshot() const { return board_snapshot::DescribeBoard(*controller); }

    Card* actor = nullptr;
    Card* monster = nullptr;
};

// An effect its target may not take back still goes, both halves of its records with it, when
// the card that applied it leaves the path.
TEST_F(Revocation, DeselectingTheActingCardTakesBackAnEffectItsTargetMayNotUndo) {
    actor->cardAbilities = std::vector{Ability(Trigger::OnSelect, Action::DealDamage, 1,
                                               {Filter::Target_Card, Filter::Class_Monster,
                                                Filter::Specific_targetCanNotRevokeAbilityEffect})};
    const std::string before = Snapshot();

    Select(actor);
    ASSERT_EQ(monster->currentHealth(), 2);
    ASSERT_EQ(monster->affectedByCards.size(), 1u);
    EXPECT_FALSE(monster->affectedByCards[0]->targetCardCanRevokeEffect);

    Deselect(actor);
    EXPECT_EQ(monster->currentHealth(), 3);
    EXPECT_TRUE(monster->affectedByCards.empty()) << "the target's half stayed";
    EXPECT_EQ(Snapshot(), before);
}

// A striker hits every card that joins the path. The second card, hurt earlier in the turn,
// answers its hurt on selection by making the whole board ethereal, itself first, and is then
// hit. Deselecting that card undoes the hit, and the hit's undo takes the answer's record out
// of the card's own list while the deselection walks that list: the hit is still taken back
// once, and the striker keeps the activation of its hit on the first card.
TEST_F(Revocation, AHitWhoseUndoTakesTheAnswerOutOfTheListIsTakenBackOnce) {
    Card* striker = Place(Name::Dagger, Class::Attack, Type::Item, 2, 2, 4);
    striker->cardAbilities = std::vector{
        Ability(Trigger::OnSelectCard, Action::DealDamage, 1, {Filter::Specific_After})};
    monster->cardAbilities = std::vector{Ability(Trigger::OnHit, Action::Etheral)};
    DamageRecievedThisTurn earlier(1, DamageType::physical);
    earlier.cardID = 500;
    monster->damageRecievedThisTurn.push_back(earlier);

    Select(actor);
    ASSERT_EQ(striker->activatedAbilityIDs, std::vector<std::int32_t>{0});
    const std::string before = Snapshot();
    Select(monster);
    ASSERT_TRUE(striker->isEtheral) << "the answer did not reach the board";
    ASSERT_GE(monster->affectedByCards.size(), 2u);
    ASSERT_EQ(monster->affectedByCards.front()->affectingCard.Get(), monster)
        << "the answer's own half does not stand before the hit's";

    Deselect(monster);
    EXPECT_EQ(striker->activatedAbilityIDs, std::vector<std::int32_t>{0});
    EXPECT_EQ(Snapshot(), before);
}

// Two cards answer the selected spell by taking the same filter off a third card's ability:
// the first takes it, the second finds it gone. Each undo puts back the filters its effect
// found, so the deselection gives back the filter only by taking the answers back newest
// first.
TEST_F(Revocation, AnswersToASelectionAreTakenBackNewestFirst) {
    actor->cardType = Type::Spell;
    const auto taken = static_cast<std::int32_t>(Filter::Selection_All);
    const CardAbility takeFilter =
        Ability(Trigger::OnSelectSpell, Action::RemoveAbilitySpecificFilter, taken,
                {Filter::Target_Card, Filter::Class_Obstacle});
    Place(Name::Swordmaster, Class::Ally, Type::Ally, 0, 0)->cardAbilities =
        std::vector{takeFilter};
    Place(Name::Swordmaster, Class::Ally, Type::Ally, 2, 2)->cardAbilities =
        std::vector{takeFilter};
    Card* chest = Place(Name::BlueCrystal, Class::Obstacle, Type::Minion, 2, 0);
    chest->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, Action::Gold, 1, {Filter::Selection_All})};
    const std::string before = Snapshot();

    Select(actor);
    ASSERT_TRUE((*chest->cardAbilities)[0].abilityTargetFilters.empty());
    ASSERT_EQ(chest->affectedByCards.size(), 2u) << "both answers reached the chest";

    Deselect(actor);
    EXPECT_EQ((*chest->cardAbilities)[0].abilityTargetFilters,
              std::vector<Filter>{Filter::Selection_All});
    EXPECT_EQ(Snapshot(), before);
}

// The card's own selection takes a filter off a chest's ability; a card answering the
// selection would take the same filter and finds it gone. The card's own effect is taken back
// before the answer, and the answer, having taken nothing, puts nothing back and takes nothing
// away: the chest gets its filter back where it stood.
TEST_F(Revocation, AFilterTheCardTookComesBackThoughAnAnswerFoundItGone) {
    const auto taken = static_cast<std::int32_t>(Filter::Target_Card);
    actor->cardAbilities = std::vector{Ability(
        Trigger::OnSelect, Action::RemoveAbilitySpecificFilter, taken, {Filter::Class_Obstacle})};
    Place(Name::Swordmaster, Class::Ally, Type::Ally, 0, 0)->cardAbilities =
        std::vector{Ability(Trigger::OnSelectCard, Action::RemoveAbilitySpecificFilter, taken,
                            {Filter::Class_Obstacle})};
    Card* chest = Place(Name::BlueCrystal, Class::Obstacle, Type::Minion, 2, 0);
    chest->cardAbilities = std::vector{
        Ability(Trigger::OnSelect, Action::Gold, 1, {Filter::Selection_All, Filter::Target_Card})};
    const std::string before = Snapshot();

    Select(actor);
    ASSERT_EQ((*chest->cardAbilities)[0].abilityTargetFilters,
              std::vector<Filter>{Filter::Selection_All});
    ASSERT_EQ(chest->affectedByCards.size(), 2u) << "the answer did not reach the chest";

    Deselect(actor);
    EXPECT_EQ((*chest->cardAbilities)[0].abilityTargetFilters,
              (std::vector<Filter>{Filter::Selection_All, Filter::Target_Card}));
    EXPECT_EQ(Snapshot(), before);
}

// A monster answers every selection by tripling its own damage and then striking the board.
// Its strike reaches a card that checks its auras, which answers the hit by raising the damage
// of every monster off the path, the striker's too. Deselecting takes the raise back before the
// tripling, the other way round from how they came, so the striker's damage comes back whole.
TEST_F(Revocation, ARaiseSetOffAfterAMultiplierGoesBeforeTheMultiplierIsTakenBack) {
    Card* striker = Place(Name::DamageDealer1, Class::Monster, Type::Minion, 2, 2, 9);
    striker->cardAbilities = std::vector{
        Ability(Trigger::OnSelectCard, Action::MultiplyAbilityActionAmount, 3,
                {Filter::Specific_Self}),
        Ability(Trigger::OnSelectCard, Action::DealDamage, 1, {Filter::Specific_NotSelf})};
    monster->cardAbilities =
        std::vector{Ability(Trigger::PreSelect, Action::IncreaseDamageAmount, 2,
                            {Filter::Class_Monster, Filter::Selection_NotSelected}),
                    Ability(Trigger::OnTurnStart, Action::AuraCheck)};
    const std::string before = Snapshot();

    Select(actor);
    ASSERT_EQ((*striker->cardAbilities)[1].abilityActionAmount, 5)
        << "the hit's answer did not raise the tripled damage";

    Deselect(actor);
    EXPECT_EQ((*striker->cardAbilities)[1].abilityActionAmount, 1);
    EXPECT_EQ(Snapshot(), before);
}

// The card raises a monster's damage by its own ability's amount; an ally answers the
// selection by growing that very ability. The raise's undo takes off the ability's amount as it
// is then, so the growth goes back first, though the card's own effects go before the answers.
TEST_F(Revocation, AGrowthOfARaiseMadeAfterItGoesBeforeTheRaiseIsTakenBack) {
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnSelect, Action::IncreaseDamageAmount, 1, {Filter::Class_Monster})};
    monster->cardAbilities = std::vector{Ability(Trigger::OnTurnEnd, Action::DealDamage, 1)};
    Place(Name::Swordmaster, Class::Ally, Type::Ally, 2, 2)->cardAbilities =
        std::vector{Ability(Trigger::OnSelectCard, Action::ChangeAbilityActionAmount, 2,
                            {Filter::Selection_Selected, Filter::Specific_FirstAbility})};
    const std::string before = Snapshot();

    Select(actor);
    ASSERT_EQ((*monster->cardAbilities)[0].abilityActionAmount, 2);
    ASSERT_EQ((*actor->cardAbilities)[0].abilityActionAmount, 3) << "the answer grew nothing";

    Deselect(actor);
    EXPECT_EQ((*monster->cardAbilities)[0].abilityActionAmount, 1);
    EXPECT_EQ(Snapshot(), before);
}

// The card grows its own raise on selection; a blocked monster answering the selection sets
// the raise off at the board. The growth is the card's own effect and goes before what the
// answer set off, yet the raise's undo must find the grown amount: the raise goes first.
TEST_F(Revocation, ARaiseSetOffAfterItsGrowthGoesBeforeTheGrowthIsTakenBack) {
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnCardBlocked, Action::IncreaseDamageAmount, 1, {Filter::Class_Monster}),
        Ability(Trigger::OnSelect, Action::ChangeAbilityActionAmount, 2,
                {Filter::Specific_Self, Filter::Specific_FirstAbility})};
    Card* blocked = Place(Name::DamageDealer1, Class::Monster, Type::Minion, 2, 2, 9);
    blocked->cardAbilities = std::vector{
        Ability(Trigger::OnSelectCard, Action::DealDamage, 1, {Filter::Specific_NotSelf})};
    blocked->isBlocked = true;
    if (blocked->currentCardData) {
        blocked->currentCardData->isBlocked = true;
    }
    const std::string before = Snapshot();

    Select(actor);
    ASSERT_EQ((*actor->cardAbilities)[0].abilityActionAmount, 3);
    ASSERT_EQ((*blocked->cardAbilities)[0].abilityActionAmount, 4)
        << "the block did not set the grown raise off";

    Deselect(actor);
    EXPECT_EQ((*blocked->cardAbilities)[0].abilityActionAmount, 1);
    EXPECT_EQ(Snapshot(), before);
}

// The card makes a monster bleed and the whetstone curses it: a cursed monster costs one less,
// and one that cost less than 1 is set to -1. Deselecting lifts the curse and gives back the
// cost the monster had, also one below 0 that the curse's -1 hid.
struct CursedCostCase {
    std::string name;
    std::int32_t energy;
    std::int32_t cursed;
};

class RevocationOfACurse : public Revocation,
                           public ::testing::WithParamInterface<CursedCostCase> {};

TEST_P(RevocationOfACurse, DeselectingGivesTheMonsterBackItsCostBeforeTheCurse) {
    const CursedCostCase& testCase = GetParam();
    Wear(Item::Whetstone4);
    actor->cardAbilities = std::vector{
        Ability(Trigger::OnSelect, Action::Bleed, 1, {Filter::Target_Card, Filter::Class_Monster})};
    monster->energy = testCase.energy;
    const std::string before = Snapshot();

    Select(actor);
    ASSERT_TRUE(monster->hasCurse) << "the whetstone did not curse the bleeding monster";
    ASSERT_EQ(monster->energy, testCase.cursed);

    Deselect(actor);
    EXPECT_FALSE(monster->hasCurse);
    EXPECT_EQ(monster->energy, testCase.energy);
    EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RevocationOfACurse,
                         ::testing::Values(CursedCostCase{"CostOfTwo", 2, 1},
                                           CursedCostCase{"Free", 0, -1},
                                           CursedCostCase{"CostBelowZero", -1, -1},
                                           CursedCostCase{"CostFarBelowZero", -3, -1}),
                         [](const ::testing::TestParamInfo<CursedCostCase>& caseInfo) {
                             return caseInfo.param.name;
                         });

// Taking a record back on a card that did not write it removes an activation only when the
// card's own ability at the record's index is of the record's action.
struct ActivationCase {
    std::string name;
    // The action of the revoking card's ability at the record's index.
    Action abilityThere;
    bool activationGoes;
};

class RevocationActivation : public Revocation,
                             public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(RevocationActivation, OnlyTheAbilityThatActedLosesItsActivation) {
    const ActivationCase& testCase = GetParam();
    monster->cardAbilities =
        std::vector{Ability(Trigger::OnSelect, testCase.abilityThere, 1, {Filter::Specific_Self})};
    monster->activatedAbilityIDs = {0};
    monster->wasActivated = true;
    auto record = std::make_shared<AffectedCardData>(actor, monster, Trigger::OnSelect,
                                                     Action::Indestructible, 0, true);

    RunOnGame(monster->cardAbilityController->CoRevokeAbility(record, false));

    EXPECT_EQ(monster->activatedAbilityIDs.empty(), testCase.activationGoes);
    EXPECT_EQ(monster->wasActivated, !testCase.activationGoes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RevocationActivation,
    ::testing::Values(ActivationCase{"ItsOwnAbility", Action::Indestructible, true},
                      ActivationCase{"AnotherActionAtTheIndex", Action::Block, false}),
    [](const ::testing::TestParamInfo<ActivationCase>& caseInfo) { return caseInfo.param.name; });

// A card whose answer to a hit struck the card itself: taking that strike back takes back the
// card's answers to it, the strike among them. The strike still costs the card one activation
// only, and the card keeps the activation of its earlier strike.
TEST_F(Revocation, AStrikeOfACardOnItselfIsTakenBackWithOneActivation) {
    monster->cardAbilities = std::vector{Ability(Trigger::OnHit, Action::DealDamage, 1)};
    monster->activatedAbilityIDs = {0, 0};
    monster->wasActivated = true;
    auto record = std::make_shared<AffectedCardData>(monster, monster, Trigger::OnHit,
                                                     Action::DealDamage, 0, true);
    record->damage = 1;
    record->cardThatTriggeredThisAbility = monster;
    monster->affectedCards.push_back(record);
    monster->affectedByCards.push_back(record);

    RunOnGame(monster->cardAbilityController->CoRevokeAbility(record, false));

    EXPECT_EQ(monster->activatedAbilityIDs, std::vector<std::int32_t>{0});
}

}  // namespace
