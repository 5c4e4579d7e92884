/*
 * Pins the names and numbers of the game's enumerations, which JSON can hold in either form. One
 * test checks that each listed enumeration counts up from 0 without gaps and has a fixed size; the
 * sample tests then tie chosen names to their numbers and take both through JSON and back. The two
 * kinds need each other: a count does not notice two names that changed places, and samples alone
 * do not notice a value added at the end. The last test covers JSON that matches no value.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#include "board/Card.h"
#include "data/BountyReward.h"
#include "data/CardAbility.h"
#include "data/Character.h"
#include "data/CharacterAchievement.h"
#include "data/DamageRecievedThisTurn.h"
#include "data/Equipment.h"
#include "data/EquipmentUnlockData.h"
#include "data/Tavern.h"
#include "data/TavernCharm.h"
#include "data/TavernQuest.h"
#include "data/TavernTrait.h"
#include "data/TreasureEvent.h"
#include "equipment/GridItemGeneratorEnumerations.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"

namespace {

using platform::EnumEntries;
using platform::EnumFromName;
using platform::EnumName;
using platform::JsonEnumStyle;
using platform::ScopedJsonEnumStyle;

// One expected pair; the number is both the enumerator's value and its position in the list.
struct Sample {
    int number;
    std::string_view name;
};

// The value at a known position: its name, its number, and both JSON forms agree.
template <typename E>
void ExpectSamples(const std::vector<Sample>& samples) {
    // Goes from number to name, from name to number, and then through both JSON forms, so a name
    // that moved fails in each direction.
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.name);
        const auto value = static_cast<E>(sample.number);
        EXPECT_EQ(EnumName(value), sample.name);
        const auto found = EnumFromName<E>(sample.name);
        // Guards the dereference below. On a failure the helper returns and the samples after this
        // one are not tried, but the calling test continues.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(static_cast<int>(*found), sample.number);

        // Relies on names being the style in force when no scope has set another.
        EXPECT_EQ(nlohmann::json(value), nlohmann::json(sample.name));
        {
            // The number style lasts only to the end of this block, so the reads below run in the
            // name style again.
            ScopedJsonEnumStyle numbers(JsonEnumStyle::Numbers);
            EXPECT_EQ(nlohmann::json(value), nlohmann::json(sample.number));
        }
        EXPECT_EQ(nlohmann::json(sample.name).get<E>(), value);
        // Reading takes a name or a number whatever the writing style is, so JSON written in one
        // style can be read under the other.
        EXPECT_EQ(nlohmann::json(sample.number).get<E>(), value);
    }
}

// Every value is numbered by its position in the list, and there are exactly count of them.
template <typename E>
void ExpectNumberedInOrder(std::size_t count) {
    const auto entries = EnumEntries<E>();
    // Stops here on a wrong size, since the positions would add little to that failure. With the
    // size right, the loop proves the values are exactly 0 to count - 1.
    ASSERT_EQ(entries.size(), count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(entries[i].value), i) << entries[i].name;
    }
}

// A value added to a list needs its count raised here. If it is put anywhere but the end, each
// later value also moves up by one, and JSON that holds those numbers then reads as other names.
TEST(EnumerationsCounts, EveryEnumerationIsNumberedInListOrder) {
    ExpectNumberedInOrder<Card::CardName>(250);
    ExpectNumberedInOrder<Card::CardClass>(10);
    ExpectNumberedInOrder<Card::CardGroup>(9);
    ExpectNumberedInOrder<Card::CardType>(8);
    ExpectNumberedInOrder<Card::ImmunityType>(4);
    ExpectNumberedInOrder<Card::MoveDirection>(4);
    ExpectNumberedInOrder<CardAbility::AbilityTrigger>(24);
    ExpectNumberedInOrder<CardAbility::AbilityTargetFilter>(284);
    ExpectNumberedInOrder<CardAbility::AbilityActionType>(102);
    ExpectNumberedInOrder<DamageRecievedThisTurn::DamageType>(6);
    ExpectNumberedInOrder<Equipment::EquipmentItem>(70);
    ExpectNumberedInOrder<Equipment::EquipmentType>(5);
    ExpectNumberedInOrder<GridItemGeneratorEnumerations::ItemShapeType>(10);
    ExpectNumberedInOrder<Character::CharacterName>(6);
    ExpectNumberedInOrder<Tavern::TavernName>(26);
    ExpectNumberedInOrder<Tavern::TavernBossName>(10);
    ExpectNumberedInOrder<BountyReward::BountyRewardType>(11);
    ExpectNumberedInOrder<TreasureEvent::TreasureEventType>(8);
    ExpectNumberedInOrder<TavernCharm::TavernCharmType>(14);
    ExpectNumberedInOrder<TavernTrait::TavernTraitType>(25);
    ExpectNumberedInOrder<TavernQuest::TavernQuestType>(22);
    ExpectNumberedInOrder<EquipmentUnlockData::EquipmentUnlockTaskType>(24);
    ExpectNumberedInOrder<CharacterAchievement::CharacterAchievementType>(9);
}

TEST(EnumerationsCardName, ValuesStandAtTheirPositions) {
    // Names are compared letter for letter, so a respelled entry fails here just as JSON holding
    // the old spelling would fail to be read. The samples include the first and the last of the
    // 250 values, so an insertion anywhere before 249 moves at least one of them.
    ExpectSamples<Card::CardName>({
        {0, "Player"},           {1, "Gold"},
        {3, "Dagger"},           {27, "Swordmaster"},
        {51, "BoneChest"},       {94, "BloodChallice1"},
        {96, "BloodChallice3"},  {97, "BloodSacrifice"},
        {113, "BonfireSoup"},    {117, "BonfireTee"},
        {121, "BonfirePotatoe"}, {146, "Mimic"},
        {157, "Merchant"},       {165, "MechanicalChest"},
        {167, "MapFragment"},    {175, "DamageDealer1"},
        {205, "TutorialDummy"},  {207, "Frog"},
        {208, "Barkeeper1"},     {229, "OgreKing1"},
        {240, "VampireBoss3"},   {241, "BigSlime1"},
        {244, "SmallSlime1"},    {249, "SmallSlime6"},
    });
}

TEST(EnumerationsCardName, SmallEnumerationsOfACardKeepTheirNumbers) {
    ExpectSamples<Card::CardClass>({{0, "Monster"}, {5, "Player"}, {8, "QuestItem"}, {9, "All"}});
    ExpectSamples<Card::CardGroup>({{0, "Character"}, {3, "TreasureChest"}, {8, "Merchant"}});
    ExpectSamples<Card::CardType>({{0, "Player"}, {4, "Boss"}, {7, "QuestItem"}});
    ExpectSamples<Card::ImmunityType>({{0, "Physical"}, {3, "Ice"}});
    ExpectSamples<Card::MoveDirection>({{0, "Top"}, {1, "Right"}, {2, "Bottom"}, {3, "Left"}});
    // Both names must mean one and the same type, so that values pass between them without a cast.
    // This and the next line are checked while compiling.
    static_assert(std::is_same_v<Card::CardName, CardEnumerations::CardName>);
    static_assert(std::is_base_of_v<platform::SceneObject, Card>);
}

TEST(EnumerationsCardAbility, ValuesStandAtTheirPositions) {
    ExpectSamples<CardAbility::AbilityTrigger>({
        {0, "OnTurnStart"},
        {13, "Aura"},
        {19, "NonRevokableEquipmentItemTrigger"},
        {23, "OnMonsterKilled"},
    });
    // Several samples stand on either side of a border between groups: 216 ends the Name_ group
    // and 217 starts Specific_, 273 is followed by DamageType_ at 274, and 278 by Immune_ at 279.
    // A filter inserted within a group therefore shifts the start of the next one.
    ExpectSamples<CardAbility::AbilityTargetFilter>({
        {0, "Target_None"},
        {3, "Selection_All"},
        {12, "Not_Class_Monster"},
        {25, "NameContains_Dagger"},
        {32, "Name_Gold"},
        {147, "Name_StrengthTotem"},
        {216, "Name_BloodSacrifice"},
        {217, "Specific_NotSelf"},
        {263, "SpecificDrawCard_OgreRoyalGuard"},
        {273, "Specific_CanTriggerMultipleTimes"},
        {274, "DamageType_Physical"},
        {278, "DamageType_All"},
        {279, "Immune_Fire"},
        {283, "Immune_Physical"},
    });
    ExpectSamples<CardAbility::AbilityActionType>({
        {0, "None"},
        {1, "ChangeValue"},
        {2, "DealDamage"},
        {33, "RevokeHex"},
        {48, "Etheral"},
        {63, "Immune"},
        {90, "Split"},
        {101, "AddBoneGolemWithHealthAndDamage"},
    });
}

// A filter with a new kind of prefix must have that prefix added here. The closing underscore
// keeps similar groups apart: "NameContains_Dagger" does not start with "Name_", nor
// "SpecificDrawCard_OgreRoyalGuard" with "Specific_".
TEST(EnumerationsCardAbility, EveryTargetFilterNamesItsGroupByPrefix) {
    constexpr std::string_view prefixes[] = {"Target_",     "Selection_", "Class_",
                                             "Not_Class_",  "CardType_",  "NameContains_",
                                             "Name_",       "Specific_",  "SpecificDrawCard_",
                                             "DamageType_", "Immune_"};
    for (const auto& entry : EnumEntries<CardAbility::AbilityTargetFilter>()) {
        bool known = false;
        for (auto prefix : prefixes) {
            // One matching prefix is enough, so the order of the table does not matter.
            known = known || entry.name.starts_with(prefix);
        }
        EXPECT_TRUE(known) << entry.name;
    }
}

TEST(EnumerationsEquipment, ClassItemFamiliesStartAtTheirNumbers) {
    // The families from Whetstone1 at 18 to CultistRobe1 at 38 start five numbers apart. BoneSigil
    // starts at 43 and has four entries, so 47 already belongs to GainHealthAndEnergy.
    ExpectSamples<Equipment::EquipmentItem>({
        {0, "None"},
        {1, "Talisman"},
        {18, "Whetstone1"},
        {22, "Whetstone5"},
        {23, "FireStone1"},
        {28, "FrostMatrix1"},
        {33, "Battery1"},
        {38, "CultistRobe1"},
        {43, "BoneSigil1"},
        {46, "BoneSigil4"},
        {47, "GainHealthAndEnergy"},
        {69, "TavernRewardRestriction"},
    });
    // An unknown name gives an empty result here, while reading it from JSON throws.
    EXPECT_FALSE(EnumFromName<Equipment::EquipmentItem>("BoneSigil5").has_value());
    ExpectSamples<Equipment::EquipmentType>({{0, "ClassEquipment"}, {4, "CursedEquipment"}});
    ExpectSamples<GridItemGeneratorEnumerations::ItemShapeType>(
        {{0, "One"}, {1, "Two_Vertical"}, {8, "Six_Horizontal"}, {9, "Nine"}});
    // The tasks spell "Firestone" with a small s where the items have "FireStone1", so a task's
    // name cannot be made by putting "Task" before an item's name.
    ExpectSamples<EquipmentUnlockData::EquipmentUnlockTaskType>(
        {{0, "None"}, {5, "TaskFirestone2"}, {20, "TaskCultistRobe5"}, {23, "TaskBoneSigil4"}});
}

TEST(EnumerationsDamageType, SharesItsFirstFourNumbersWithImmunities) {
    using DamageType = DamageRecievedThisTurn::DamageType;
    ExpectSamples<DamageType>({{0, "physical"},
                               {1, "fire"},
                               {2, "lightning"},
                               {3, "ice"},
                               {4, "all"},
                               {5, "energyDrain"}});
    // The two enumerations are separate types whose names differ in case, so only their numbers
    // can be matched. The damage types at 4 and 5 have no immunity with the same number.
    EXPECT_EQ(static_cast<int>(DamageType::physical),
              static_cast<int>(Card::ImmunityType::Physical));
    EXPECT_EQ(static_cast<int>(DamageType::fire), static_cast<int>(Card::ImmunityType::Fire));
    EXPECT_EQ(static_cast<int>(DamageType::lightning),
              static_cast<int>(Card::ImmunityType::Lightning));
    EXPECT_EQ(static_cast<int>(DamageType::ice), static_cast<int>(Card::ImmunityType::Ice));
}

// Each list holds the first and the last value of its enumeration, so an entry inserted between
// them fails here as well as in the count.
TEST(EnumerationsRun, ValuesStandAtTheirPositions) {
    ExpectSamples<Character::CharacterName>({{0, "Rogue"}, {3, "Mechanica"}, {5, "Necromancer"}});
    ExpectSamples<Tavern::TavernName>(
        {{0, "TheDrinkingOx"}, {20, "BattleBroethers"}, {25, "DazzlingShimmer"}});
    ExpectSamples<Tavern::TavernBossName>(
        {{0, "SleepySlime"}, {8, "VampireBoss"}, {9, "BigSlime"}});
    ExpectSamples<BountyReward::BountyRewardType>({{0, "None"}, {10, "ExchangeClassCard"}});
    ExpectSamples<TreasureEvent::TreasureEventType>(
        {{0, "KeyFragments"}, {4, "MechnicalLockChest"}, {7, "SacrificeChest"}});
    ExpectSamples<TavernCharm::TavernCharmType>(
        {{0, "GainEnergy"}, {11, "RandomUtitlity"}, {13, "RemoveRandomMonster"}});
    ExpectSamples<TavernTrait::TavernTraitType>({{0, "None"},
                                                 {15, "RandomEnemyImmuneToPoisonOnTurnStart"},
                                                 {24, "BossSpawnCounterIncreaseOnReshuffle"}});
    ExpectSamples<TavernQuest::TavernQuestType>(
        {{0, "None"}, {5, "Kill3MonsternsInOneTurn"}, {21, "CompleteATavernInLessThan15Turns"}});
    ExpectSamples<CharacterAchievement::CharacterAchievementType>(
        {{0, "WinAGame"}, {8, "WinAWeeklyGame"}});
}

TEST(EnumerationsJson, ReadingSomethingThatIsNoValueThrows) {
    // The numbers lie just outside the valid 0 to 249 on both sides. "player" differs from
    // "Player" only in case, 1.5 is not rounded, and true is not taken for 1.
    const nlohmann::json notValues[] = {
        "NotACard", "player", "", 250, -1, 1.5, true, nullptr, nlohmann::json::array()};
    for (const auto& json : notValues) {
        SCOPED_TRACE(json.dump());
        EXPECT_THROW(json.get<Card::CardName>(), nlohmann::json::type_error);
    }
    EXPECT_THROW(nlohmann::json("Immune_Poison").get<CardAbility::AbilityTargetFilter>(),
                 nlohmann::json::type_error);
    // The action types end at 101, so 102 is the first number past them and throws instead of
    // becoming a value without a name.
    EXPECT_THROW(nlohmann::json(102).get<CardAbility::AbilityActionType>(),
                 nlohmann::json::type_error);
}

}  // namespace
