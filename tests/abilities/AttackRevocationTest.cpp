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

// An attacker, the card it strikes and a bystander, on the game's own engine.
class AttackRevocation : public AbilityTestBoard {
protected:
    AttackRevocation() {
        quest = game->CreateChild<TavernQuestController>();
        game->tavernQuestController = quest;
        attacker = Place(Name::BlueCrystal, Class::Monster, Type::Minion, 0, 0, 4);
        target = Place(Name::DamageDealer1, Class::Monster, Type::Minion, 1, 0, 6);
        target->originalCardData->maxHealth = 10;
        bystander = Place(Name::Swordmaster, Class::Monster, Type::Minion, 2, 0, 5);
    }

    void Attack(Card* from, Card* to, std::int32_t damage, Trigger trigger = Trigger::OnSelect,
                bool isEnergyDrain = false) {
        RunOnGame(from->cardAbilityController->CoTriggerAttackOtherCard(
            to, damage, trigger, isEnergyDrain, DamageType::physical, false));
    }
    void RevokeAttacks(Card* from, Card* only) {
        RunOnGame(from->cardAbilityController->CoRevokeAttackOtherCard(only));
    }
    std::string Snapshot() const { return board_snapshot::DescribeBoard(*controller); }

    TavernQuestController* quest = nullptr;
    Card* attacker = nullptr;
    Card* target = nullptr;
    Card* bystander = nullptr;
};

TEST_F(AttackRevocation, EveryAttackGoesButThoseAnItemMadeUnderItsOwnTrigger) {
    Attack(attacker, target, 2);
    Attack(attacker, bystander, 1);
    Attack(attacker, target, 1, Trigger::NonRevokableEquipmentItemTrigger);

    RevokeAttacks(attacker, nullptr);

    ASSERT_EQ(attacker->affectedCards.size(), 1u);
    EXPECT_EQ(attacker->affectedCards[0]->triggerType, Trigger::NonRevokableEquipmentItemTrigger);
    ASSERT_EQ(target->affectedByCards.size(), 1u) << "the item attack's half went";
    EXPECT_EQ(target->affectedByCards[0], attacker->affectedCards[0]);
    ASSERT_EQ(target->damageRecievedThisTurn.size(), 1u) << "the item attack's hit went";
    EXPECT_EQ(target->damageRecievedThisTurn[0].amount, 1);
    ASSERT_EQ(attacker->otherAttackedCards.size(), 1u);
    EXPECT_EQ(attacker->otherAttackedCards[0].Get(), target);
    EXPECT_EQ(bystander->currentHealth(), 5);
}

TEST_F(AttackRevocation, WithACardGivenOnlyTheAttacksOnItGo) {
    Attack(attacker, target, 2);
    Attack(attacker, bystander, 1);

    RevokeAttacks(attacker, target);

    EXPECT_EQ(target->currentHealth(), 6);
    EXPECT_TRUE(target->affectedByCards.empty());
    EXPECT_EQ(bystander->currentHealth(), 4);
    ASSERT_EQ(attacker->affectedCards.size(), 1u);
    EXPECT_EQ(attacker->affectedCards[0]->targetCard.Get(), bystander);
    ASSERT_EQ(attacker->otherAttackedCards.size(), 1u);
    EXPECT_EQ(attacker->otherAttackedCards[0].Get(), bystander);
}

// As the rules have it: the first attack record taken back on a card takes every hit of the
// attacker there, whatever ability dealt it, and both attacks go.
TEST_F(AttackRevocation, TwoAttacksOnOneCardGoWithEveryHitOfTheAttackerThere) {
    Attack(attacker, target, 2);
    Attack(attacker, target, 1);
    DamageRecievedThisTurn abilityHit(1, DamageType::fire);
    abilityHit.cardID = attacker->cardID;
    abilityHit.abilityIndex = 0;
    target->damageRecievedThisTurn.push_back(abilityHit);
    DamageRecievedThisTurn otherHit(1, DamageType::physical);
    otherHit.cardID = bystander->cardID;
    target->damageRecievedThisTurn.push_back(otherHit);

    RevokeAttacks(attacker, nullptr);

    ASSERT_EQ(target->damageRecievedThisTurn.size(), 1u);
    EXPECT_EQ(target->damageRecievedThisTurn[0].cardID, bystander->cardID);
    EXPECT_TRUE(attacker->affectedCards.empty());
    EXPECT_TRUE(target->affectedByCards.empty());
    EXPECT_TRUE(attacker->otherAttackedCards.empty());
}

// The undo of a player-card item attack (an entry of the cultist's robe here) goes through the
// same revocation on the player's card: every hit of the player's card on that card goes.
TEST_F(AttackRevocation, AnItemAttackUndoTakesEveryHitOfThePlayersCardOnThatCard) {
    Wear(Item::CultistRobe2);
    Attack(player, target, 2);
    Attack(player, target, 1);
    Attack(player, bystander, 1);
    equipment->RegisterActiveEquipmentEffect(attacker, Item::CultistRobe2, target->cardID);

    RunOnGame(equipment->CoRevokeActiveEquipmentEffect(attacker, Item::CultistRobe2, false));

    EXPECT_EQ(target->currentHealth(), 6);
    EXPECT_TRUE(target->affectedByCards.empty());
    EXPECT_EQ(bystander->currentHealth(), 4);
    ASSERT_EQ(player->affectedCards.size(), 1u);
    EXPECT_EQ(player->affectedCards[0]->targetCard.Get(), bystander);
    ASSERT_EQ(player->otherAttackedCards.size(), 1u);
}

// The struck card answers the hit by bleeding; the whetstone curses the bleeding card and the
// sigil strikes the cursed card, a second attack of the player's card. Taking the attacks back
// undoes the answer, whose bleed takes the curse and so the sigil's strike with it: that asks
// for the player's attacks on the card again, which are already going. The undo ends, and
// every attack, the answer and both items' entries are gone once.
TEST_F(AttackRevocation, AnAnswerWhoseUndoAsksForTheSameAttacksAgainEnds) {
    Wear(Item::Whetstone4);
    Wear(Item::BoneSigil2);
    target->cardAbilities =
        std::vector{Ability(Trigger::OnHit, Action::Bleed, 1, {F::Specific_Self})};
    const std::string before = Snapshot();
    Attack(player, target, 2);
    ASSERT_TRUE(target->hasBleed);
    ASSERT_TRUE(target->hasCurse);
    ASSERT_EQ(player->affectedCards.size(), 2u) << "the sigil did not strike the cursed card";

    RevokeAttacks(player, target);

    EXPECT_TRUE(player->affectedCards.empty());
    EXPECT_TRUE(player->otherAttackedCards.empty());
    EXPECT_TRUE(equipment->activeEquipmentEffects.empty());
    EXPECT_EQ(target->currentHealth(), 6);
    EXPECT_EQ(Snapshot(), before);
}

// The counters an attack on the player raised come down with it.
struct CounterCase {
    std::string name;
    bool isEnergyDrain;
    bool attackerBurns;
    std::int32_t attacks;
    std::int32_t drainLost;  // lost from each of the three drain counters
    std::int32_t burnLost;
};

class AttackRevocationCounters : public AttackRevocation,
                                 public ::testing::WithParamInterface<CounterCase> {};

TEST_P(AttackRevocationCounters, TheCountersTheAttackRaisedComeDown) {
    const CounterCase& testCase = GetParam();
    attacker->hasBurn = testCase.attackerBurns;
    for (std::int32_t n = 0; n < testCase.attacks; ++n) {
        Attack(attacker, player, 2, Trigger::OnSelect, testCase.isEnergyDrain);
    }
    const std::int32_t drained = tasks->amountOfHealthLostThroughEnergyDrain;
    const std::int32_t questOneTurn = quest->amountOfHealthLostFromEnergyInOneTurn;
    const std::int32_t questAll = quest->amountOfHealthLostFromEnergy;
    const std::int32_t burnt = tasks->amountOfFireDamageFromBurn;

    RevokeAttacks(attacker, nullptr);

    EXPECT_EQ(drained - tasks->amountOfHealthLostThroughEnergyDrain, testCase.drainLost);
    EXPECT_EQ(questOneTurn - quest->amountOfHealthLostFromEnergyInOneTurn, testCase.drainLost);
    EXPECT_EQ(questAll - quest->amountOfHealthLostFromEnergy, testCase.drainLost);
    EXPECT_EQ(burnt - tasks->amountOfFireDamageFromBurn, testCase.burnLost);
    EXPECT_EQ(player->currentHealth(), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackRevocationCounters,
    ::testing::Values(CounterCase{"EnergyDrainLowersTheDrainCountersByItsDamage", true, false, 1, 2,
                                  0},
                      CounterCase{"ABurningAttackerCountsOncePerAttack", false, true, 2, 0, 2},
                      CounterCase{"APlainHitLowersNone", false, false, 1, 0, 0}),
    [](const ::testing::TestParamInfo<CounterCase>& caseInfo) { return caseInfo.param.name; });

// The attacked card's answers to the attacker are taken back newest first, each giving back the
// card as it was before it; answers to another card stay.
TEST_F(AttackRevocation, TwoHealingAnswersAreTakenBackNewestFirst) {
    target->cardAbilities =
        std::vector{Ability(Trigger::OnHit, Action::HealPercentage, 50, {F::Specific_Self}),
                    Ability(Trigger::OnHit, Action::HealPercentage, 50, {F::Specific_Self})};
    const std::string before = Snapshot();

    Attack(attacker, target, 2);
    ASSERT_EQ(target->amountHealedThisTurnByAbility.size(), 2u);
    EXPECT_EQ(target->amountHealedThisTurnByAbility[0].healAmount, 3);
    EXPECT_EQ(target->amountHealedThisTurnByAbility[1].healAmount, 2);
    EXPECT_EQ(target->currentHealth(), 9);

    RevokeAttacks(attacker, nullptr);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AttackRevocation, AnAnswerToAnotherCardStays) {
    target->cardAbilities =
        std::vector{Ability(Trigger::OnHit, Action::HealPercentage, 50,
                            {F::Specific_Self, F::Specific_CanTriggerMultipleTimes})};
    Attack(bystander, target, 2);
    const std::string afterOther = Snapshot();
    Attack(attacker, target, 1);
    ASSERT_EQ(target->amountHealedThisTurnByAbility.size(), 2u);

    RevokeAttacks(attacker, nullptr);
    EXPECT_EQ(Snapshot(), afterOther);
}

}  // namespace
