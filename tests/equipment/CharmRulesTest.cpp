// The rules of the charms and cursed items that the deal, the turn, the bonfire, the draft, the
// bounty shop, the tavern reward and the maximum health ask: a table of worn items, inputs and
// results.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/CardTestBoard.h"
#include "data/SubtractiveRandom.h"
#include "equipment/items/CharmRules.h"
#include "run/GameFeedbackHooks.h"

namespace {

using namespace card_test;
using namespace class_items;
using Class = CardEnumerations::CardClass;
using Reward = BountyReward::BountyRewardType;

// Sets the current and the maximum health alike, so that a rule which raises just one of them
// shows up in the combined result.
CardData WithHealth(std::int32_t health) {
    CardData data;
    data.health = health;
    data.maxHealth = health;
    return data;
}

// The heal stands first and a second damage ability last, so a rule that took the first ability of
// the list, or changed every damage ability, would give other amounts than the expected 4, 2 and
// 3.
CardData Barkeeper() {
    CardData data;
    data.cardAbilities = std::vector<CardAbility>{
        Ability(Trigger::OnSelect, Action::ChangeHealth, 4),
        Ability(Trigger::OnSelect, Action::DealDamage, 1, {Filter::Target_Player}),
        Ability(Trigger::OnTurnEnd, Action::DealDamage, 3, {Filter::Target_Player})};
    return data;
}

// The two flags are independent, which lets the boss-fail case list a completed tavern with its
// boss alive, one with its boss beaten and one never completed.
Tavern TavernOf(bool completed, bool bossDefeated) {
    Tavern tavern;
    tavern.tavernCompleted = completed;
    tavern.tavernBossDefeated = bossDefeated;
    return tavern;
}

// The cell sums whose roll keeps a bonfire, and one that does not.
std::int32_t CellSumWhere(bool kept) {
    // Seeds a generator with each sum in turn and repeats the roll, where 49 or less keeps the
    // bonfire. Sums 0 to 4 are those of a cell whose coordinates run from 0 to 2. The callers pass
    // the sum as one coordinate and 0 as the other, which works as long as the rule seeds with the
    // sum of the two.
    for (std::int32_t sum = 0; sum <= 4; ++sum) {
        SubtractiveRandom seeded(sum);
        if ((seeded.Next(1, 100) <= 49) == kept) {
            return sum;
        }
    }
    // -1 lies outside the sums tried and tells that none of the five rolls as asked.
    return -1;
}

// One row of the table. The rule takes no arguments and returns a number, so yes/no answers (1 or
// 0), amounts and several values packed into decimal digits can share one check.
struct RuleCase {
    std::string name;
    std::vector<Item> worn;
    // Stored as a function, not as a result, because the answer depends on the worn items, which
    // are put on only once the test body runs.
    std::function<std::int32_t()> rule;
    std::int32_t expected;
};

// Each row gets a fresh fixture, so items worn for one row are gone in the next.
class CharmRule : public CardTestBoard, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(CharmRule, GivesItsResult) {
    // The items go on before the rule is called: the rules take no item argument and look up what
    // is worn themselves. An empty list checks the rule without its charm.
    for (Item item : GetParam().worn) {
        Wear(item);
    }
    EXPECT_EQ(GetParam().rule(), GetParam().expected);
}

// Turns the kind into a number so that it fits the expected field of a row; the three constants
// below are converted the same way.
std::int32_t Kind(std::int32_t draw) {
    return static_cast<std::int32_t>(FriendlyKindFor(draw));
}
constexpr auto kAttack = static_cast<std::int32_t>(FriendlyKind::Attack);
constexpr auto kUtility = static_cast<std::int32_t>(FriendlyKind::Utility);
constexpr auto kAlly = static_cast<std::int32_t>(FriendlyKind::Ally);

// The rows sit on the edges of the rules. Friendly draws 1 and 32 give Attack, 34 and 65 Ally, but
// 33 falls between the two ranges and gives Utility, as 66 and 99 do. With HealReduction the
// bonfire heals the smaller of 5 and what is missing: 2 of 10 gives 5, 8 of 10 gives 2. The last
// lambda uses the name of a row as the test's name, so names must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rules, CharmRule,
    ::testing::Values(
        // AddRandomFriendly's second draw.
        RuleCase{"FriendlyDrawOneIsAttack", {}, [] { return Kind(1); }, kAttack},
        RuleCase{"FriendlyDraw32IsAttack", {}, [] { return Kind(32); }, kAttack},
        RuleCase{"FriendlyDraw33IsUtility", {}, [] { return Kind(33); }, kUtility},
        RuleCase{"FriendlyDraw34IsAlly", {}, [] { return Kind(34); }, kAlly},
        RuleCase{"FriendlyDraw65IsAlly", {}, [] { return Kind(65); }, kAlly},
        RuleCase{"FriendlyDraw66IsUtility", {}, [] { return Kind(66); }, kUtility},
        RuleCase{"FriendlyDraw99IsUtility", {}, [] { return Kind(99); }, kUtility},
        // NoBonfireConsume: the cell alone decides.
        RuleCase{"BonfireKeptOnItsLuckyCell",
                 {Item::NoBonfireConsume},
                 [] { return BonfireIsKept(CellSumWhere(true), 0) ? 1 : 0; },
                 1},
        RuleCase{"BonfireUsedOnAnUnluckyCell",
                 {Item::NoBonfireConsume},
                 [] { return BonfireIsKept(0, CellSumWhere(false)) ? 1 : 0; },
                 0},
        RuleCase{"BonfireUsedWithoutTheCharm", {}, [] { return BonfireIsKept(0, 0) ? 1 : 0; }, 0},
        // DuplicateCard.
        RuleCase{"DuplicateInTheMerchantsDraft",
                 {Item::DuplicateCard},
                 [] { return DraftMayDuplicate(false) ? 1 : 0; },
                 1},
        RuleCase{"NoDuplicateInABountysDraft",
                 {Item::DuplicateCard},
                 [] { return DraftMayDuplicate(true) ? 1 : 0; },
                 0},
        // Add3ExtraMonster and Add3HealthToMonster.
        RuleCase{"ThreeExtraMonsters",
                 {Item::Add3ExtraMonster},
                 [] { return ExtraMonstersPerCycle(); },
                 3},
        RuleCase{"NoExtraMonsters", {}, [] { return ExtraMonstersPerCycle(); }, 0},
        RuleCase{"StrongerMonsterHealth",
                 {Item::Add3HealthToMonster},
                 [] {
                     // Both values go from 4 to 7, and 7 * 100 + 7 is 707; raising the health
                     // alone would give 704.
                     CardData data = WithHealth(4);
                     ApplyStrongerMonster(data);
                     return data.health * 100 + data.maxHealth;
                 },
                 707},
        RuleCase{"MonsterHealthUnchanged",
                 {},
                 [] {
                     // The same monster without the charm: the rule may be called regardless and
                     // must leave the 4 as it is.
                     CardData data = WithHealth(4);
                     ApplyStrongerMonster(data);
                     return data.health;
                 },
                 4},
        // Curse3PlayerCards and RandomMonsterImmunity candidates.
        RuleCase{"AttackCardMayBeCursed",
                 {},
                 [] { return IsCurse3PlayerCardsCandidate(Class::Attack, false) ? 1 : 0; },
                 1},
        RuleCase{"CursedCardIsNotCursedAgain",
                 {},
                 [] { return IsCurse3PlayerCardsCandidate(Class::Ally, true) ? 1 : 0; },
                 0},
        RuleCase{"TreasureIsNotCursed",
                 {},
                 [] { return IsCurse3PlayerCardsCandidate(Class::Treasure, false) ? 1 : 0; },
                 0},
        RuleCase{"MonsterWithoutImmunityGainsOne",
                 {},
                 [] { return IsRandomImmunityCandidate(Class::Monster, false) ? 1 : 0; },
                 1},
        RuleCase{"ImmuneMonsterGainsNone",
                 {},
                 [] { return IsRandomImmunityCandidate(Class::Monster, true) ? 1 : 0; },
                 0},
        RuleCase{"ObstacleGainsNoImmunity",
                 {},
                 [] { return IsRandomImmunityCandidate(Class::Obstacle, false) ? 1 : 0; },
                 0},
        // HealReduction, EnergyReduction, BonfireCardCost.
        RuleCase{"BonfireHealsEverythingMissing", {}, [] { return BonfireHealthGain(2, 10); }, 8},
        RuleCase{"HealReductionHealsAtMostFive",
                 {Item::HealReduction},
                 [] { return BonfireHealthGain(2, 10); },
                 5},
        RuleCase{"HealReductionHealsWhatIsMissing",
                 {Item::HealReduction},
                 [] { return BonfireHealthGain(8, 10); },
                 2},
        RuleCase{"HealReductionAtFullHealsNothing",
                 {Item::HealReduction},
                 [] { return BonfireHealthGain(10, 10); },
                 0},
        RuleCase{"BonfireRefillsEnergy", {}, [] { return BonfireEnergyGain(1, 8); }, 7},
        RuleCase{"EnergyReductionGivesFive",
                 {Item::EnergyReduction},
                 [] { return BonfireEnergyGain(1, 8); },
                 5},
        RuleCase{"BonfireCardCostsTwo",
                 {Item::BonfireCardCost},
                 [] {
                     CardData current;
                     CardData original;
                     // The cost is written to both the current and the original data, and 2 * 10 +
                     // 2 gives 22. If one were missed, the two digits would differ.
                     ApplyBonfireCardCost(current, original);
                     return current.energy * 10 + original.energy;
                 },
                 22},
        RuleCase{"BonfireCardKeepsItsCost",
                 {},
                 [] {
                     CardData current;
                     current.energy = 1;
                     // Copied after the energy is set, so both cards start at 1 and an untouched
                     // pair reads 11.
                     CardData original = current;
                     ApplyBonfireCardCost(current, original);
                     return current.energy * 10 + original.energy;
                 },
                 11},
        // DraftRestriction.
        RuleCase{"RestrictedDraftHidesTwoChoices",
                 {Item::DraftRestriction},
                 [] { return HiddenDraftChoices(false, false); },
                 2},
        RuleCase{"TutorialDraftIsNotRestricted",
                 {Item::DraftRestriction},
                 [] { return HiddenDraftChoices(true, false); },
                 0},
        RuleCase{"ClassCardExchangeIsNotRestricted",
                 {Item::DraftRestriction},
                 [] { return HiddenDraftChoices(false, true); },
                 0},
        RuleCase{"RestrictedDraftOffersOne",
                 {Item::DraftRestriction},
                 [] {
                     // Two of the three offers are hidden, which leaves one. The element type does
                     // not matter to the rule, so plain numbers stand for the offers.
                     std::vector<int> offers{1, 2, 3};
                     RestrictDraftOffers(offers, false, false);
                     return static_cast<std::int32_t>(offers.size());
                 },
                 1},
        RuleCase{"RestrictedDraftOfTwoKeepsOne",
                 {Item::DraftRestriction},
                 [] {
                     // Hiding two of two would leave an empty draft; the rule must stop at one
                     // remaining offer.
                     std::vector<int> offers{1, 2};
                     RestrictDraftOffers(offers, false, false);
                     return static_cast<std::int32_t>(offers.size());
                 },
                 1},
        // MaxHpForBossFail.
        RuleCase{"BossFailCostsOnePerFailedTavern",
                 {Item::MaxHpForBossFail},
                 [] {
                     // Of the three taverns only the first counts, being completed with its boss
                     // undefeated, so the offset is -1. The beaten boss and the unfinished tavern
                     // cost nothing.
                     return BossFailHealthOffset(
                         {TavernOf(true, false), TavernOf(true, true), TavernOf(false, false)});
                 },
                 -1},
        RuleCase{
            "BossFailNotWorn", {}, [] { return BossFailHealthOffset({TavernOf(true, false)}); }, 0},
        // BarkeeperDamageIncrease: the first damage ability hits for 2.
        RuleCase{"BarkeeperHitsForTwo",
                 {Item::BarkeeperDamageIncrease},
                 [] {
                     // The amounts start as 4, 1 and 3. The first damage ability becomes 2, the
                     // heal before it and the later damage stay, and 4 * 100 + 2 * 10 + 3 gives
                     // 423.
                     CardData data = Barkeeper();
                     ApplyBarkeeperDamageIncrease(data);
                     const auto& abilities = *data.cardAbilities;
                     return abilities[0].abilityActionAmount * 100 +
                            abilities[1].abilityActionAmount * 10 +
                            abilities[2].abilityActionAmount;
                 },
                 423},
        // MaxHpAndEnergy.
        RuleCase{"BountyOffersNoEnergyIncrease",
                 {Item::MaxHpAndEnergy},
                 [] { return IsBountyRewardOffered(Reward::IncreasePlayerEnergy) ? 1 : 0; },
                 0},
        RuleCase{"BountyOffersNoHealthIncrease",
                 {Item::MaxHpAndEnergy},
                 [] { return IsBountyRewardOffered(Reward::IncreasePlayerHealth) ? 1 : 0; },
                 0},
        RuleCase{"BountyStillOffersADuplicate",
                 {Item::MaxHpAndEnergy},
                 [] { return IsBountyRewardOffered(Reward::Duplicate) ? 1 : 0; },
                 1},
        RuleCase{"DragonScaleChestGivesHealth",
                 {Item::DragonScaleChest},
                 [] { return DragonScaleChestGivesHealth() ? 1 : 0; },
                 1},
        RuleCase{"MaxHpAndEnergyCancelsTheChest",
                 {Item::DragonScaleChest, Item::MaxHpAndEnergy},
                 [] { return DragonScaleChestGivesHealth() ? 1 : 0; },
                 0},
        // TavernRewardRestriction.
        RuleCase{"NoTavernRewardSlotHidden",
                 {},
                 [] { return HiddenTavernRewardSlot(*GameFeedbackHooks::Instance(), 3); },
                 -1}),
    [](const auto& param) { return param.param.name; });

// Kept apart from the table because the worn item draws its slot at random: the result is checked
// against a range instead of one number.
class TavernRewardRestriction : public CardTestBoard {};

// With three slots any index from 0 to 2 is accepted. With no slots there is nothing to hide, so
// the answer is -1 even while the item is worn, the same value the table expects when it is not.
TEST_F(TavernRewardRestriction, HidesASlotDrawnFromTheTavernRewardStream) {
    Wear(Item::TavernRewardRestriction);
    const std::int32_t hidden = HiddenTavernRewardSlot(*game, 3);
    EXPECT_GE(hidden, 0);
    EXPECT_LT(hidden, 3);
    EXPECT_EQ(HiddenTavernRewardSlot(*game, 0), -1);
}

}  // namespace
