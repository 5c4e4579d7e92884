/*
 * Checks how a card's current values follow from its saved values and this turn's logs, and what
 * ChangeValue commits and shows. Two tables run each case on a fresh board: one fills the damage,
 * prevention and immunity lists by hand and reads the sums, the other makes a single change and
 * inspects health, shaking and floaters. Plain tests cover the stop at zero, the top damage kind,
 * durability and charge, and the state of a newly created card.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/DamagePreventedThisTurn.h"
#include "platform/SceneManager.h"
#include "run/GameFeedbackHooks.h"
#include "view/CardUI.h"
#include "view/Floater.h"

namespace {

using namespace card_test;
using Immunity = Card::ImmunityType;

DamageRecievedThisTurn Hit(std::int32_t amount, DamageType type, bool strike = false) {
    DamageRecievedThisTurn hit(amount, type);
    hit.wasStrikeAttack = strike;
    return hit;
}

// Cases fill this struct by position, so a new field in the middle shifts the values after it, and
// swapped neighbouring flags or numbers still compile.
struct ValueCase {
    // Becomes part of the test's name, so it must be unique in its table and hold just letters,
    // digits or underscores.
    const char* name;
    // A hit logged with the kind all adds nothing: 4 of it gives a total of 0.
    std::vector<DamageRecievedThisTurn> damage;
    // An entry of kind all is taken from each preventable kind in full: with 2 prevented, physical
    // 3 leaves 1 and fire 1 leaves 0. It adds to an entry for one kind, so physical 5 less 1 less
    // 2 leaves 2.
    std::vector<DamagePreventedThisTurn> prevented;
    // Takes effect only while isImmune is set: fire 3 and physical 2 total 2 with fire immunity in
    // force, and 5 when the flag is off.
    std::vector<Immunity> immunities;
    bool isImmune = false;
    // Lifts immunity only together with the worn BoneSigil4: the same 3 fire and 2 physical then
    // total 5, while either one alone leaves 2.
    bool cursed = false;
    bool wearsBoneSigil4 = false;
    // Expected: all kinds, all kinds without strikes, physical, fire, energy drain.
    std::int32_t total = 0;
    // Leaves strike hits out: a physical strike of 2 and a fire hit of 1 give 3 in all and 1 here.
    // The figures by kind below keep strikes in.
    std::int32_t totalWithoutStrikes = 0;
    std::int32_t physical = 0;
    std::int32_t fire = 0;
    // Energy drain passes both prevention and immunity: 2 stays 2 against 5 prevented of kind all.
    std::int32_t drain = 0;
};

class CardValues : public CardTestBoard {};

class CardValueTable : public CardTestBoard, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(CardValueTable, DamageReceivedAndCurrentHealth) {
    const ValueCase& c = GetParam();
    if (c.wearsBoneSigil4) {
        Wear(Item::BoneSigil4);
    }
    Card* card = AddCard(Card::CardClass::Monster, 0, 0, 10);
    card->damageRecievedThisTurn = c.damage;
    card->damagePreventedThisTurn = c.prevented;
    card->immunityTypes = c.immunities;
    card->isImmune = c.isImmune;
    card->hasCurse = c.cursed;

    EXPECT_EQ(card->GetDamageRecievedThisTurn(false), c.total);
    EXPECT_EQ(card->GetDamageRecievedThisTurnByType(DamageType::all, false), c.total);
    EXPECT_EQ(card->GetDamageRecievedThisTurn(true), c.totalWithoutStrikes);
    EXPECT_EQ(card->GetDamageRecievedThisTurnByType(DamageType::physical, false), c.physical);
    EXPECT_EQ(card->GetDamageRecievedThisTurnByType(DamageType::fire, false), c.fire);
    EXPECT_EQ(card->GetDamageRecievedThisTurnByType(DamageType::energyDrain, false), c.drain);
    // The plain subtraction fits totals up to 10; beyond that current health stops at 0 and a case
    // would need another formula.
    EXPECT_EQ(card->currentHealth(), 10 - c.total);
    EXPECT_EQ(card->GetCardValue(), card->currentHealth());
}

const std::vector<Immunity> kFire{Immunity::Fire};

// Each row ends with the three flags and then the five expected numbers, in the order of the
// struct. The first five rows keep the same hits and the same fire immunity and vary just the
// flags, so a wrong total points at one rule. In the row with 4 fire prevented against 3 fire
// dealt, the spare 1 does not lower the physical 2.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CardValueTable,
    ::testing::Values(ValueCase{"ImmuneToFire",
                                {Hit(3, DamageType::fire), Hit(2, DamageType::physical)},
                                {},
                                kFire,
                                true,
                                false,
                                false,
                                2,
                                2,
                                2,
                                0,
                                0},
                      ValueCase{"CursedUnderBoneSigil4LosesImmunity",
                                {Hit(3, DamageType::fire), Hit(2, DamageType::physical)},
                                {},
                                kFire,
                                true,
                                true,
                                true,
                                5,
                                5,
                                2,
                                3,
                                0},
                      ValueCase{"CursedWithoutBoneSigil4StaysImmune",
                                {Hit(3, DamageType::fire), Hit(2, DamageType::physical)},
                                {},
                                kFire,
                                true,
                                true,
                                false,
                                2,
                                2,
                                2,
                                0,
                                0},
                      ValueCase{"BoneSigil4WithoutCurseStaysImmune",
                                {Hit(3, DamageType::fire), Hit(2, DamageType::physical)},
                                {},
                                kFire,
                                true,
                                false,
                                true,
                                2,
                                2,
                                2,
                                0,
                                0},
                      ValueCase{"ImmunityListedButNotInForce",
                                {Hit(3, DamageType::fire), Hit(2, DamageType::physical)},
                                {},
                                kFire,
                                false,
                                false,
                                false,
                                5,
                                5,
                                2,
                                3,
                                0},
                      ValueCase{"PreventionOfAllTakesFromEachKind",
                                {Hit(3, DamageType::physical), Hit(1, DamageType::fire)},
                                {DamagePreventedThisTurn(2, DamageType::all)},
                                {},
                                false,
                                false,
                                false,
                                1,
                                1,
                                1,
                                0,
                                0},
                      ValueCase{"PreventionOfOneKindOnly",
                                {Hit(3, DamageType::fire), Hit(2, DamageType::physical)},
                                {DamagePreventedThisTurn(2, DamageType::fire)},
                                {},
                                false,
                                false,
                                false,
                                3,
                                3,
                                2,
                                1,
                                0},
                      ValueCase{"PreventionOfAKindAndOfAllAddUp",
                                {Hit(5, DamageType::physical), Hit(1, DamageType::fire)},
                                {DamagePreventedThisTurn(1, DamageType::physical),
                                 DamagePreventedThisTurn(2, DamageType::all)},
                                {},
                                false,
                                false,
                                false,
                                2,
                                2,
                                2,
                                0,
                                0},
                      ValueCase{"PreventionLeftOverOnOneKindDoesNotSpill",
                                {Hit(3, DamageType::fire), Hit(2, DamageType::physical)},
                                {DamagePreventedThisTurn(4, DamageType::fire)},
                                kFire,
                                true,
                                false,
                                false,
                                2,
                                2,
                                2,
                                0,
                                0},
                      ValueCase{"EnergyDrainIsNeverPrevented",
                                {Hit(2, DamageType::energyDrain)},
                                {DamagePreventedThisTurn(5, DamageType::all)},
                                {},
                                false,
                                false,
                                false,
                                2,
                                2,
                                0,
                                0,
                                2},
                      ValueCase{"EnergyDrainIgnoresImmunity",
                                {Hit(2, DamageType::energyDrain), Hit(1, DamageType::physical)},
                                {},
                                {Immunity::Physical},
                                true,
                                false,
                                false,
                                2,
                                2,
                                0,
                                0,
                                2},
                      ValueCase{"ReceivedKindAllCountsForNothing",
                                {Hit(4, DamageType::all)},
                                {},
                                {},
                                false,
                                false,
                                false,
                                0,
                                0,
                                0,
                                0,
                                0},
                      ValueCase{"StrikesLeftOutOnRequest",
                                {Hit(2, DamageType::physical, true), Hit(1, DamageType::fire)},
                                {},
                                {},
                                false,
                                false,
                                false,
                                3,
                                1,
                                2,
                                1,
                                0},
                      ValueCase{"MoreDamageThanHealthStopsAtZero",
                                {Hit(4, DamageType::physical), Hit(4, DamageType::ice)},
                                {},
                                {},
                                false,
                                false,
                                false,
                                8,
                                8,
                                4,
                                0,
                                0}),
    [](const ::testing::TestParamInfo<ValueCase>& param) { return std::string(param.param.name); });

// Current values are the saved value plus the turn's changes, cut at zero only at the end. Health
// 2 less 5 shows 0, while the saved 2 keeps CheckIfCardValueIsAboveZero true.
TEST_F(CardValues, CurrentValuesStopAtZeroWhileTheCommittedOnesStand) {
    Card* card = AddCard(Card::CardClass::Monster, 0, 0, 2, 1);
    card->damageRecievedThisTurn.push_back(Hit(5, DamageType::physical));
    // Energy 1 less 3 shows 0. The source id 9 belongs to no card on this board, and the entry
    // counts all the same.
    card->energyChangedThisTurn.emplace_back(3, false, 9);
    EXPECT_EQ(card->currentHealth(), 0);
    EXPECT_FALSE(card->CheckIfCardCurrentValueIsAboveZero());
    EXPECT_TRUE(card->CheckIfCardValueIsAboveZero());
    EXPECT_EQ(card->currentEnergy(), 0);

    // Now 2 + 4 - 5 gives 1. Cutting at zero first and adding the 4 afterwards would give 4.
    card->healthIncreasedThisTurn = 4;
    // Likewise 1 - 3 + 5 gives 3, not the 5 that an early cut would leave.
    card->energyChangedThisTurn.emplace_back(5, true, 9);
    EXPECT_EQ(card->currentHealth(), 1);
    EXPECT_TRUE(card->CheckIfCardCurrentValueIsAboveZero());
    EXPECT_EQ(card->currentEnergy(), 3);
}

// Kinds are compared after immunity and prevention; among equal nets a fixed order decides, not
// the order in the log.
TEST_F(CardValues, TopDamageTypeByNetAmountWithTiesInListedOrder) {
    Card* card = AddCard(Card::CardClass::Monster, 0, 0);
    // With nothing logged the answer is physical.
    EXPECT_EQ(card->GetTopDamageType(), DamageType::physical);

    // Ice is logged first, yet fire wins the tie at 2.
    card->damageRecievedThisTurn = {Hit(2, DamageType::ice), Hit(2, DamageType::fire)};
    EXPECT_EQ(card->GetTopDamageType(), DamageType::fire);
    card->damageRecievedThisTurn = {Hit(1, DamageType::physical), Hit(3, DamageType::lightning)};
    EXPECT_EQ(card->GetTopDamageType(), DamageType::lightning);
    // Ice comes before lightning in the tie order.
    card->damageRecievedThisTurn = {Hit(2, DamageType::lightning), Hit(2, DamageType::ice)};
    EXPECT_EQ(card->GetTopDamageType(), DamageType::ice);
    // Strikes count; drain and immune kinds do not.
    card->damageRecievedThisTurn = {Hit(9, DamageType::energyDrain), Hit(5, DamageType::fire),
                                    Hit(1, DamageType::physical, true)};
    card->immunityTypes = {Immunity::Fire};
    card->isImmune = true;
    // Fire 5 falls to immunity and drain 9 is not considered, which leaves the physical strike of
    // 1 on top.
    EXPECT_EQ(card->GetTopDamageType(), DamageType::physical);
    // The curse rule of BoneSigil4 does not reach the kind received most.
    Wear(Item::BoneSigil4);
    card->hasCurse = true;
    EXPECT_EQ(card->GetTopDamageType(), DamageType::physical);
    // The sum by kind does follow the curse rule, so fire counts 5 here although the top kind
    // above still treats it as immune.
    EXPECT_EQ(card->GetDamageRecievedThisTurnByType(DamageType::fire, false), 5);
    // Prevention lowers the nets before they are compared.
    card->isImmune = false;
    // With immunity off, fire 5 would lead; preventing 5 brings it to 0, behind the physical 1.
    card->damagePreventedThisTurn = {DamagePreventedThisTurn(5, DamageType::fire)};
    EXPECT_EQ(card->GetTopDamageType(), DamageType::physical);
}

// One call of ChangeValue and its visible result; amount is negative for a loss and positive for a
// gain.
struct ChangeCase {
    const char* name;
    std::int32_t health;
    std::int32_t amount;
    DamageType type;
    // A revoke takes the full amount: 10 with -5 goes to 5 despite 2 prevented, with the signed
    // text -5, the health icon and no shake.
    bool isRevoke;
    // Here an entry counts only for exactly its own kind, unlike in the damage sums: 2 prevented
    // of kind all leaves an ice loss of 3 whole, while 1 of kind all cuts a loss of kind all from
    // 3 to 2.
    std::vector<DamagePreventedThisTurn> prevented;
    std::int32_t healthAfter;
    // The floater shown, if any.
    std::optional<std::string> text;
    std::optional<Floater::FloaterType> icon;
    // Set for losses that get through, including energy drain, which shows no floater; a gain, a
    // revoke or a fully prevented loss does not shake.
    bool shakes;
};

class ChangeValueTable : public CardTestBoard, public ::testing::WithParamInterface<ChangeCase> {};

// ChangeValue writes to the saved health at once, so the test reads health itself and not
// currentHealth.
TEST_P(ChangeValueTable, CommitsAndShowsTheChange) {
    const ChangeCase& c = GetParam();
    Card* card = AddCard(Card::CardClass::Monster, 0, 0, c.health);
    card->damagePreventedThisTurn = c.prevented;
    card->ChangeValue(c.amount, c.type, c.isRevoke);

    EXPECT_EQ(card->health, c.healthAfter);
    EXPECT_GE(card->cardUI->updateCount, 1);
    EXPECT_EQ(card->cardUI->heartShakeCount, c.shakes ? 1 : 0);
    // A case without text expects no floater at all and leaves before the icon is looked at.
    if (!c.text) {
        EXPECT_TRUE(game->floaterDatas.empty());
        return;
    }
    // Has to stop the test on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(game->floaterDatas.size(), 1u);
    auto* floater = static_cast<Floater*>(game->floaterDatas.front().floater.Get());
    ASSERT_NE(floater, nullptr);
    EXPECT_EQ(floater->text, *c.text);
    EXPECT_EQ(floater->iconType, c.icon);
    EXPECT_EQ(floater->target.Get(), card);
}

const std::vector<DamagePreventedThisTurn> kTwoPhysicalPrevented{
    DamagePreventedThisTurn(2, DamageType::physical)};

// A physical loss of 5 with 2 prevented takes 10 to 7 and shows 3; a loss of 2 with 2 prevented
// changes and shows nothing. At health 1 a loss of 4 stops at 0, yet the floater shows the full 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeValueTable,
    ::testing::Values(
        ChangeCase{"LossLessPrevention", 10, -5, DamageType::physical, false, kTwoPhysicalPrevented,
                   7, "3", Floater::FloaterType::physical, true},
        ChangeCase{"RevokeIgnoresPrevention", 10, -5, DamageType::physical, true,
                   kTwoPhysicalPrevented, 5, "-5", Floater::FloaterType::health, false},
        ChangeCase{"PreventionOfAnotherKindDoesNotCount", 10, -5, DamageType::fire, false,
                   kTwoPhysicalPrevented, 5, "5", Floater::FloaterType::fire, true},
        ChangeCase{"PreventionOfAllCountsOnlyForAll",
                   10,
                   -3,
                   DamageType::ice,
                   false,
                   {DamagePreventedThisTurn(2, DamageType::all)},
                   7,
                   "3",
                   Floater::FloaterType::ice,
                   true},
        ChangeCase{"LossOfKindAll",
                   10,
                   -3,
                   DamageType::all,
                   false,
                   {DamagePreventedThisTurn(1, DamageType::all)},
                   8,
                   "-2",
                   Floater::FloaterType::health,
                   true},
        ChangeCase{"LightningByName",
                   10,
                   -1,
                   DamageType::lightning,
                   false,
                   {},
                   9,
                   "1",
                   Floater::FloaterType::lightning,
                   true},
        ChangeCase{"EnergyDrainShowsNoText",
                   10,
                   -1,
                   DamageType::energyDrain,
                   false,
                   {},
                   9,
                   std::nullopt,
                   std::nullopt,
                   true},
        ChangeCase{"FullyPreventedShowsNothing", 10, -2, DamageType::physical, false,
                   kTwoPhysicalPrevented, 10, std::nullopt, std::nullopt, false},
        ChangeCase{"GainShowsHealth",
                   4,
                   3,
                   DamageType::physical,
                   false,
                   {},
                   7,
                   "3",
                   Floater::FloaterType::health,
                   false},
        ChangeCase{"HealthStopsAtZero",
                   1,
                   -4,
                   DamageType::physical,
                   false,
                   {},
                   0,
                   "4",
                   Floater::FloaterType::physical,
                   true}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) {
        return std::string(param.param.name);
    });

// Durability and charge are read from the card type together with isPermanent, so the test changes
// those two fields step by step on one card.
TEST_F(CardValues, AttackStatusDurabilityAndCharge) {
    Card* card = AddCard(Card::CardClass::Attack, 0, 0);
    card->isBlocked = true;
    EXPECT_FALSE(card->CheckCardAttackStatus(false));
    // Passing true leaves the block out of account, so the same blocked card passes.
    EXPECT_TRUE(card->CheckCardAttackStatus(true));

    card->cardType = Card::CardType::Item;
    EXPECT_TRUE(card->CheckIfHasDurability());
    EXPECT_FALSE(card->CheckIfHasCharge());
    // Being permanent takes away the Item's durability, and an Item has no charge to fall back on,
    // so the combined check fails too.
    card->isPermanent = true;
    EXPECT_FALSE(card->CheckIfHasDurability());
    EXPECT_FALSE(card->CheckIfHasDurabilityOrCharge());
    // A Spell that is not permanent has charge, which is enough for the combined check.
    card->cardType = Card::CardType::Spell;
    card->isPermanent = false;
    EXPECT_TRUE(card->CheckIfHasCharge());
    EXPECT_TRUE(card->CheckIfHasDurabilityOrCharge());
}

// Creates the card without the board fixture, because MakeCard would already have set type, health
// and saved data and swapped the engine. The harness is declared first so that it is in place
// before the scene root is used.
TEST(CardCreation, StartsEmptyAsABossWithItsViewAndEngine) {
    testing_support::Harness h;
    auto* card = platform::SceneManager::Get().sceneRoot().CreateChild<Card>();
    EXPECT_EQ(card->cardType, Card::CardType::Boss);
    EXPECT_EQ(card->health, 0);
    EXPECT_FALSE(card->cardAbilities.has_value());
    EXPECT_FALSE(card->currentCardData.has_value());
    ASSERT_NE(card->cardUI, nullptr);
    ASSERT_NE(card->cardAbilityController, nullptr);
    // Both parts must point back to their card; the scripted engine, for one, reads its abilities
    // through this pointer.
    EXPECT_EQ(card->cardAbilityController->card, card);
    EXPECT_EQ(card->cardUI->card, card);
}

}  // namespace
