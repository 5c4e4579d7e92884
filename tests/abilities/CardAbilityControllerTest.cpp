/*
 * Checks CardAbilityController on a small board: what an activation or an attack writes on the
 * cards, and what the matching undo takes off again. Each test puts that engine on the acting
 * card, drives its routines with Run and then reads the lists on the cards. Actor and target hold
 * the same shared record of an attack, so an undo has to clear both sides.
 */
#include <gtest/gtest.h>

#include "board/Card.h"
#include "board/CardTestBoard.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;

class DefaultAbilityEngine : public CardTestBoard {
protected:
    Card* WithDefaultEngine(Card* card) {
        // The controller the card holds goes before the new one is made as a child of the card.
        // Only the acting card needs this; the targets below keep the controller the board gave
        // them.
        platform::Destroy(card->cardAbilityController);
        card->cardAbilityController = card->CreateChild<CardAbilityController>(card);
        return card;
    }
};

TEST_F(DefaultAbilityEngine, AnUndoTakesOneActivationOff) {
    Card* card = WithDefaultEngine(AddCard(Class::Attack, 0, 0));
    card->cardAbilityController->ActivateCard(1);
    card->cardAbilityController->ActivateCard(1);
    EXPECT_TRUE(card->wasActivated);
    // The record is built by hand and put in neither of the card's lists, so the undo works from
    // its argument alone. Ability 1 was logged twice: the first undo leaves {1} and the flag set,
    // the second empties the list and clears it.
    auto record = std::make_shared<AffectedCardData>(card, card, Trigger::OnSelect,
                                                     Action::DealDamage, 1, true);

    Run(card, card->cardAbilityController->CoRevokeAbility(record, false));
    EXPECT_EQ(card->activatedAbilityIDs, std::vector<std::int32_t>{1});
    EXPECT_TRUE(card->wasActivated);
    Run(card, card->cardAbilityController->CoRevokeAbility(record, false));
    EXPECT_TRUE(card->activatedAbilityIDs.empty());
    EXPECT_FALSE(card->wasActivated);
}

TEST_F(DefaultAbilityEngine, AnAttackLogsItsDamageWithOneSharedRecordAndIsTakenBack) {
    Card* attacker = WithDefaultEngine(AddCard(Class::Monster, 0, 0));
    Card* target = AddCard(Class::Monster, 1, 0, 6);

    Run(attacker, attacker->cardAbilityController->CoTriggerAttackOtherCard(
                      target, 2, Trigger::OnSelect, false, DamageType::fire, false));
    EXPECT_EQ(target->currentHealth(), 4);
    ASSERT_EQ(attacker->affectedCards.size(), 1u);
    ASSERT_EQ(target->affectedByCards.size(), 1u);
    EXPECT_EQ(attacker->affectedCards[0], target->affectedByCards[0]);
    EXPECT_EQ(attacker->affectedCards[0]->abilityIndex, AffectedCardData::attackAbilityIndex);
    ASSERT_EQ(attacker->otherAttackedCards.size(), 1u);

    // Null takes back the attacks on every target: the hit of 2 goes and health returns from 4 to
    // 6.
    Run(attacker, attacker->cardAbilityController->CoRevokeAttackOtherCard(nullptr));
    EXPECT_EQ(target->currentHealth(), 6);
    EXPECT_TRUE(attacker->affectedCards.empty());
    EXPECT_TRUE(target->affectedByCards.empty());
    EXPECT_TRUE(attacker->otherAttackedCards.empty());
}

TEST_F(DefaultAbilityEngine, ABlockedCardOnlyDrainsAndItemAttacksStay) {
    Card* attacker = WithDefaultEngine(AddCard(Class::Monster, 0, 0));
    Card* target = AddCard(Class::Monster, 1, 0, 6);
    attacker->isBlocked = true;

    Run(attacker, attacker->cardAbilityController->CoTriggerAttackOtherCard(
                      target, 2, Trigger::OnSelect, false, DamageType::physical, false));
    EXPECT_TRUE(target->damageRecievedThisTurn.empty());
    Run(attacker, attacker->cardAbilityController->CoTriggerAttackOtherCard(
                      target, 1, Trigger::NonRevokableEquipmentItemTrigger, true,
                      DamageType::physical, false));
    ASSERT_EQ(target->damageRecievedThisTurn.size(), 1u);
    // The drain flag decides the logged type, although the call asked for physical.
    EXPECT_EQ(target->damageRecievedThisTurn[0].damageType, DamageType::energyDrain);

    Run(attacker, attacker->cardAbilityController->CoRevokeAttackOtherCard(target));
    // Naming the target does not override the item trigger: hit and record both stay. The single
    // record also shows that the blocked attack left none.
    EXPECT_EQ(target->damageRecievedThisTurn.size(), 1u);
    EXPECT_EQ(attacker->affectedCards.size(), 1u);
}

}  // namespace
