// The tavern sets a seed draws: golden sets on a small table fixture, the rules of a set over
// many seeds on the shipped tables, the endless chain and tables too small for a set.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "platform/EnumNames.h"
#include "progression/TavernGenerator.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

namespace {

using CardName = CardEnumerations::CardName;
using TavernName = Tavern::TavernName;
using BossName = Tavern::TavernBossName;
using QuestType = TavernQuest::TavernQuestType;
using TraitType = TavernTrait::TavernTraitType;
using TreasureType = TreasureEvent::TreasureEventType;

// A file that cannot be opened gives an empty string and no error here, so the check on
// ParseGameData in LoadedTables is where a wrong path has to show up.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The three tables of a database file; the loader's complaints about the other, missing
// tables of a table fixture are not this test's business.
struct LoadedTables {
    // The log capture lives as long as the constructor, so it covers the loading and nothing that
    // a test does later. Parsing has to come before CreateGameData, which fills the tables from
    // the parsed text; the path is printed if parsing fails.
    explicit LoadedTables(const std::filesystem::path& path) {
        testing_support::LogCapture quiet;
        manager.gameDataJson = ReadText(path);
        EXPECT_TRUE(manager.ParseGameData()) << path;
        manager.CreateGameData();
    }
    TavernTables tables() const {
        return {manager.treasureEventDatabase, manager.tavernQuestDatabase,
                manager.tavernTraitDatabase};
    }
    GameDataManager manager;
};

// Loaded once, on first use, and then shared by the cases, which is why it is handed out as const.
// A case that needs other rows copies the tables first, as the check on broken tables does.
const LoadedTables& Fixture() {
    static const LoadedTables loaded(testing_support::FixtureDirectory() / "tavern-tables.json");
    return loaded;
}

const LoadedTables& Shipped() {
    static const LoadedTables loaded(GameDataManager::DefaultGameDataPath());
    return loaded;
}

// How many raw draws the generator has taken since it was seeded with seed.
int DrawsTaken(SubtractiveRandom generator, std::int32_t seed) {
    SubtractiveRandom fresh(seed);
    const std::int32_t next = generator.Next();
    for (int draws = 0; draws < 1000; ++draws) {
        // A copy is asked, so that looking ahead at this position does not move fresh itself.
        SubtractiveRandom probe = fresh;
        if (probe.Next() == next && probe.Next() == generator.Next()) {
            return draws;
        }
        fresh.Next();
    }
    return -1;
}

template <typename E>
std::string Name(E value) {
    return std::string(platform::EnumName(value));
}

// One tavern as a line of the golden table.
std::string Row(const Tavern& tavern) {
    // A missing treasure, quest or trait prints as "-", while a trait of type None prints as
    // "None", so the two can be told apart in a golden line. Missing uniques and an empty list
    // both print as "[]". Tiers are printed for the treasure and the quest, not for the trait.
    std::string row = Name(tavern.tavernName) + " " + Name(tavern.tavernBossName) + " [";
    if (tavern.tavernUniques) {
        for (CardName card : *tavern.tavernUniques) {
            // The text still ends in '[' before the first card, so that card gets no space in
            // front and the later ones do.
            row += (row.back() == '[' ? "" : " ") + Name(card);
        }
    }
    row += "] ";
    row += tavern.treasureEvent ? Name(tavern.treasureEvent->treasureEventType) + "/" +
                                      std::to_string(tavern.treasureEvent->tier)
                                : "-";
    row += " ";
    row += tavern.tavernQuest ? Name(tavern.tavernQuest->tavernQuestType) + "/" +
                                    std::to_string(tavern.tavernQuest->tier)
                              : "-";
    row += " ";
    row += tavern.tavernTrait ? Name(tavern.tavernTrait->tavernTraitType) : "-";
    return row;
}

// One recorded result: the seed and the first-game flag go in; the number of draws, the six
// derived seeds and the seven taverns must come out. Any change to the order or number of draws in
// the generator alters these records, and then the same seed no longer gives the same run.
struct GoldenSet {
    const char* name;
    std::int32_t seed;
    bool hasCompletedFirstGame;
    int draws;
    std::vector<std::int32_t> seeds;  // bonfire, merchant, tavern reward, bounty, treasure, monster
    std::vector<std::string> taverns;
};

// Each row: name, boss family, uniques, treasure event/tier, quest/tier, trait. The fixture
// has two Kill7MonstersInOneTavern rows (tiers 1 and 3), so a draw shows which row it took.
const GoldenSet kGoldenSets[] = {
    {"Seed1BeforeTheFirstGame",
     1,
     false,
     56,
     {682, 655, 283, 615, 704, 702},
     {"TheDrinkingOx SleepySlime [] KeyFragments/1 SelectAllCardsInOneTurn/2 None",
      "WintersInn GhoulKing [Mimic RedFlame AnnoyingFly] HiddenSymbolChest/2 "
      "Heal10HealthInOneTavern/2 BurnRandomCardOnReshuffle",
      "TheTinkersDen SkeletonKing [ShieldTotem AnnoyingMosquito SturdyDoor] TreasureImp/1 "
      "Select1BonfireCardInOneTavern/0 FreezeRandomEnemyOnTurnStart",
      "NightingalesRest IceQueen [EnergyTotem ImpatientPatron FireSprite] NumberLockChest/2 "
      "Kill7MonstersInOneTavern/3 IceDamageCardIncreaseEnergy",
      "TheCandleCavern OgreKing [IceSprite BlueCrystal GrumpyTavernDweller] SoulChest/3 "
      "Deal5DamageInOneTurn/1 ExtraHealthBoss",
      "TheGnarledRoot RevengeBoss [HealthTotem YellowSpark MeatBomb] MechnicalLockChest/2 "
      "StayAbove1HealthInOneTavern/1 RandomEnemyImmuneToLightningOnTurnStart",
      "ThievesHideout BigSlime [FireBomb LightningSprite SpiritBomb] MapFragments/2 "
      "Select2BonfireCardInOneTavern/1 AllyHealthDecrease"}},
    {"Seed1AfterTheFirstGame",
     1,
     true,
     57,
     {682, 655, 283, 615, 704, 702},
     {"TheDrinkingOx SleepySlime [] SoulChest/3 SelectAllCardsInOneTurn/2 None",
      "WintersInn GhoulKing [RedFlame AnnoyingFly SpiritBomb] NumberLockChest/2 "
      "Select1BonfireCardInOneTavern/0 FreezeRandomEnemyOnTurnStart",
      "TheTinkersDen SkeletonKing [AnnoyingMosquito SturdyDoor MeatBomb] TreasureImp/1 "
      "Heal10HealthInOneTavern/2 IceDamageCardIncreaseEnergy",
      "NightingalesRest IceQueen [GrumpyTavernDweller LightningSprite EnergyTotem] "
      "HiddenSymbolChest/2 Deal5DamageInOneTurn/1 ExtraHealthBoss",
      "TheCandleCavern OgreKing [BlueCrystal Mimic ShieldTotem] MechnicalLockChest/2 "
      "StayAbove1HealthInOneTavern/1 BurnRandomCardOnReshuffle",
      "TheGnarledRoot RevengeBoss [YellowSpark IceSprite FireSprite] MapFragments/2 "
      "StayAbove3HealthInOneTavern/2 RandomEnemyImmuneToFireOnTurnStart",
      "ThievesHideout BigSlime [ImpatientPatron HealthTotem AnnoyingSpider] KeyFragments/1 "
      "Select2BonfireCardInOneTavern/1 AllyHealthDecrease"}},
    {"Seed2027BeforeTheFirstGame",
     2027,
     false,
     56,
     {825, 935, 931, 734, 549, 179},
     {"TheDrinkingOx SleepySlime [] KeyFragments/1 SelectAllCardsInOneTurn/2 None",
      "NightingalesRest BigSlime [YellowSpark AnnoyingFly LightningSprite] MapFragments/2 "
      "Heal10HealthInOneTavern/2 AllyHealthDecrease",
      "TheGnarledRoot VampireBoss [MeatBomb AnnoyingSpider ShieldTotem] NumberLockChest/2 "
      "Select2BonfireCardInOneTavern/1 RandomEnemyImmuneToFireOnTurnStart",
      "ThievesHideout GoblinKing [FireSprite HealthTotem IceSprite] HiddenSymbolChest/2 "
      "CompleteATavernInLessThan20Turns/1 BurnRandomCardOnReshuffle",
      "TheTinkersDen RevengeBoss [SpiritBomb GrumpyTavernDweller FireBomb] MechnicalLockChest/2 "
      "StayAbove1HealthInOneTavern/1 FreezeRandomEnemyOnTurnStart",
      "TheCandleCavern LichKing [BlueCrystal ImpatientPatron EnergyTotem] SoulChest/3 "
      "Kill7MonstersInOneTavern/1 FireDamageCardIncreaseEnergy",
      "WintersInn OgreKing [SturdyDoor Mimic AnnoyingMosquito] TreasureImp/1 "
      "StayAbove3HealthInOneTavern/2 ExtraHealthBoss"}},
    {"Seed2027AfterTheFirstGame",
     2027,
     true,
     57,
     {825, 935, 931, 734, 549, 179},
     {"TheDrinkingOx SleepySlime [] MapFragments/2 SelectAllCardsInOneTurn/2 None",
      "NightingalesRest BigSlime [YellowSpark LightningSprite AnnoyingFly] MechnicalLockChest/2 "
      "Select2BonfireCardInOneTavern/1 RandomEnemyImmuneToFireOnTurnStart",
      "TheGnarledRoot VampireBoss [FireBomb ShieldTotem HealthTotem] NumberLockChest/2 "
      "CompleteATavernInLessThan20Turns/1 ExtraHealthBoss",
      "ThievesHideout GoblinKing [IceSprite FireSprite MeatBomb] HiddenSymbolChest/2 "
      "StayAbove1HealthInOneTavern/1 IceDamageCardIncreaseEnergy",
      "TheTinkersDen RevengeBoss [GrumpyTavernDweller AnnoyingSpider EnergyTotem] KeyFragments/1 "
      "StayAbove3HealthInOneTavern/2 FreezeRandomEnemyOnTurnStart",
      "TheCandleCavern LichKing [ImpatientPatron AnnoyingMosquito Mimic] TreasureImp/1 "
      "Kill7MonstersInOneTavern/1 AllyHealthDecrease",
      "WintersInn OgreKing [SturdyDoor SpiritBomb RedFlame] SoulChest/3 "
      "Select1BonfireCardInOneTavern/0 BurnRandomCardOnReshuffle"}},
    {"Seed999999BeforeTheFirstGame",
     999999,
     false,
     56,
     {148, 302, 512, 703, 36, 810},
     {"TheDrinkingOx SleepySlime [] KeyFragments/1 SelectAllCardsInOneTurn/2 None",
      "TheGnarledRoot BigSlime [AnnoyingMosquito FireBomb ImpatientPatron] MechnicalLockChest/2 "
      "Deal5DamageInOneTurn/1 RandomEnemyImmuneToLightningOnTurnStart",
      "WintersInn VampireBoss [MeatBomb GrumpyTavernDweller BlueCrystal] MapFragments/2 "
      "Select2BonfireCardInOneTavern/1 ExtraHealthBoss",
      "NightingalesRest RevengeBoss [AnnoyingSpider SturdyDoor LightningSprite] TreasureImp/1 "
      "StayAbove3HealthInOneTavern/2 IceDamageCardIncreaseEnergy",
      "ThievesHideout OgreKing [ShieldTotem IceSprite Mimic] SoulChest/3 "
      "Kill7MonstersInOneTavern/3 FreezeRandomEnemyOnTurnStart",
      "TheTinkersDen IceQueen [SpiritBomb FireSprite RedFlame] HiddenSymbolChest/2 "
      "CompleteATavernInLessThan20Turns/1 AllyHealthDecrease",
      "TheCandleCavern GoblinKing [HealthTotem YellowSpark AnnoyingFly] NumberLockChest/2 "
      "Heal10HealthInOneTavern/2 BurnRandomCardOnReshuffle"}},
    {"Seed999999AfterTheFirstGame",
     999999,
     true,
     57,
     {148, 302, 512, 703, 36, 810},
     {"TheDrinkingOx SleepySlime [] KeyFragments/1 SelectAllCardsInOneTurn/2 None",
      "TheGnarledRoot BigSlime [AnnoyingSpider SturdyDoor IceSprite] HiddenSymbolChest/2 "
      "Select2BonfireCardInOneTavern/1 RandomEnemyImmuneToLightningOnTurnStart",
      "WintersInn VampireBoss [GrumpyTavernDweller BlueCrystal RedFlame] MechnicalLockChest/2 "
      "StayAbove3HealthInOneTavern/2 IceDamageCardIncreaseEnergy",
      "NightingalesRest RevengeBoss [ImpatientPatron FireSprite YellowSpark] TreasureImp/1 "
      "Deal5DamageInOneTurn/1 FreezeRandomEnemyOnTurnStart",
      "ThievesHideout OgreKing [LightningSprite Mimic HealthTotem] NumberLockChest/2 "
      "Select1BonfireCardInOneTavern/0 ExtraHealthBoss",
      "TheTinkersDen IceQueen [MeatBomb AnnoyingFly SpiritBomb] SoulChest/3 "
      "Kill7MonstersInOneTavern/3 BurnRandomCardOnReshuffle",
      "TheCandleCavern GoblinKing [FireBomb AnnoyingMosquito EnergyTotem] MapFragments/2 "
      "Heal10HealthInOneTavern/2 AllyHealthDecrease"}},
};

class TavernSetGolden : public ::testing::TestWithParam<GoldenSet> {};

// In the table, one seed gives the same six seeds, names and bosses with either flag, while the
// draws go from 56 to 57 and the uniques differ. The names, bosses and seeds must therefore be
// settled before the flag has an effect.
TEST_P(TavernSetGolden, DrawsTheRecordedSetInTheRecordedNumberOfDraws) {
    const GoldenSet& golden = GetParam();
    SubtractiveRandom generator(golden.seed);
    const TavernData set = TavernGenerator::GenerateTavern(generator, Fixture().tables(),
                                                           golden.hasCompletedFirstGame);

    std::vector<std::string> rows;
    for (const Tavern& tavern : set.taverns) {
        rows.push_back(Row(tavern));
    }
    EXPECT_EQ(rows, golden.taverns);
    // The extra parentheses are needed because the commas inside the braces would otherwise split
    // the macro's arguments.
    EXPECT_EQ((std::vector<std::int32_t>{set.tavernBonfireRewardSeed, set.tavernMerchantSeed,
                                         set.tavernTavernRewardSeed, set.tavernBountyRewardSeed,
                                         set.tavernTreasureSeed, set.monsterGenerationSeed}),
              golden.seeds);
    // GenerateTavern has advanced this very generator, so its position shows a draw too many or
    // too few even if the taverns happen to look right.
    EXPECT_EQ(DrawsTaken(generator, golden.seed), golden.draws);

    // The rest of the set is as a new run needs it.
    EXPECT_EQ(set.currentTavernLevel, 0);
    EXPECT_EQ(set.currentTavernName, TavernName::TheDrinkingOx);
    EXPECT_EQ(set.lastPlayedTavernMapIndex, 0);
    EXPECT_FALSE(set.canDiscoverNewTavern);
    EXPECT_TRUE(set.tavernMapData.empty());
    EXPECT_TRUE(set.tavernCompletionOrder.empty());
    // Stops the case here if the number is wrong, since the lines below index into the list.
    ASSERT_EQ(set.taverns.size(), 7u);
    EXPECT_EQ(set.taverns[0].tavernBoss, CardName::SleepySlime);
    for (std::size_t i = 0; i < set.taverns.size(); ++i) {
        const Tavern& tavern = set.taverns[i];
        // Only the starting tavern is known at the beginning of a run; the other six have yet to
        // be discovered.
        EXPECT_EQ(tavern.tavernDiscovered, i == 0) << i;
        EXPECT_TRUE(tavern.tavernQuestGenerated && tavern.tavernTraitGenerated) << i;
        EXPECT_FALSE(tavern.tavernCompleted || tavern.tavernBossDefeated) << i;
        if (i > 0) {
            EXPECT_EQ(tavern.tavernBoss, CardName::Player) << "set when the tavern starts";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixture, TavernSetGolden, ::testing::ValuesIn(kGoldenSets),
                         [](const auto& named) { return std::string(named.param.name); });

// ---- The rules of every set, over many seeds on the shipped tables ------------------------

bool IsEnergy(TraitType type) {
    // A range over the enum's order: a type declared between these two bounds would count as an
    // energy trait as well. IsImmunity works the same way with its own bounds.
    return type >= TraitType::BleedDamageCardIncreaseEnergy &&
           type <= TraitType::LightningDamageCardIncreaseEnergy;
}

bool IsImmunity(TraitType type) {
    return type >= TraitType::RandomEnemyImmuneToPoisonOnTurnStart &&
           type <= TraitType::RandomEnemyImmuneToLightningOnTurnStart;
}

// These two quests may not be paired with GhoulKing. Both the seven-tavern rules and the endless
// chain ask this function.
bool IsHealthQuest(QuestType type) {
    return type == QuestType::StayAbove1HealthInOneTavern ||
           type == QuestType::StayAbove3HealthInOneTavern;
}

// What breaks the rules of a set, as "seed: problem" lines.
std::vector<std::string> SetProblems(const TavernData& set, const std::string& where) {
    // Problems are collected as text and not asserted one by one, so a caller can go through
    // thousands of sets and report the total with the first example. An empty result means that
    // the set keeps the rules.
    std::vector<std::string> problems;
    auto fail = [&](const std::string& problem) { problems.push_back(where + ": " + problem); };
    // Returns at once, because the checks below read the first tavern and count on seven of them.
    if (set.taverns.size() != 7) {
        fail("not seven taverns");
        return problems;
    }
    const Tavern& start = set.taverns[0];
    // Each optional is tested before it is dereferenced, and the order within the condition
    // matters for that. The uniques must be present but empty, which is not the same as missing.
    if (start.tavernName != TavernName::TheDrinkingOx ||
        start.tavernBossName != BossName::SleepySlime || !start.tavernQuest ||
        start.tavernQuest->tavernQuestType != QuestType::SelectAllCardsInOneTurn ||
        !start.tavernTrait || start.tavernTrait->tavernTraitType != TraitType::None ||
        !start.tavernUniques || !start.tavernUniques->empty() || !start.treasureEvent ||
        start.treasureEvent->treasureEventType == TreasureType::TreasureImp) {
        fail("the starting tavern is not TheDrinkingOx as a run starts it: " + Row(start));
    }
    std::set<TavernName> names;
    // Names, quests and traits are gathered from all seven taverns, but bosses and uniques only
    // from the six after the start, which has its own fixed boss and no uniques.
    std::set<BossName> bosses;
    std::set<CardName> uniques;
    std::set<QuestType> quests;
    std::set<TraitType> traits;
    // A multiset keeps repeats, so its size can be compared with that of a plain set at the end.
    std::multiset<TreasureType> treasures;
    int energy = 0;
    int immunity = 0;
    const auto& uniqueList = TavernGenerator::UniqueCards();
    for (std::size_t i = 0; i < set.taverns.size(); ++i) {
        const Tavern& tavern = set.taverns[i];
        const std::string row = Row(tavern);
        if (!tavern.treasureEvent || !tavern.tavernQuest || !tavern.tavernTrait ||
            !tavern.tavernUniques) {
            // An incomplete tavern is left out of the sets below, so the counts of seven then fail
            // as well; the first problem reported is the one to read.
            fail("incomplete tavern " + row);
            continue;
        }
        names.insert(tavern.tavernName);
        treasures.insert(tavern.treasureEvent->treasureEventType);
        quests.insert(tavern.tavernQuest->tavernQuestType);
        traits.insert(tavern.tavernTrait->tavernTraitType);
        if (i == 0) {
            continue;
        }
        // Relies on the enum's order: names declared after NightingalesRest are not for a normal
        // run.
        if (tavern.tavernName > TavernName::NightingalesRest) {
            fail("a name outside the run's names: " + row);
        }
        // The insert reports false for a family already seen, so one condition covers a repeated
        // boss and the starting tavern's.
        if (tavern.tavernBossName == BossName::SleepySlime ||
            !bosses.insert(tavern.tavernBossName).second) {
            fail("a boss family twice or the starting tavern's: " + row);
        }
        if (tavern.tavernUniques->size() != 3) {
            fail("not three uniques: " + row);
        }
        for (CardName card : *tavern.tavernUniques) {
            // A card outside the list ends the condition early; a listed card is inserted, and the
            // insert fails if an earlier tavern already had it.
            if (std::find(uniqueList.begin(), uniqueList.end(), card) == uniqueList.end() ||
                !uniques.insert(card).second) {
                fail("a unique twice or outside the list: " + row);
            }
        }
        const QuestType quest = tavern.tavernQuest->tavernQuestType;
        if (quest == QuestType::None || quest == QuestType::SelectAllCardsInOneTurn) {
            fail("the quest of the start or of no tavern: " + row);
        }
        if (tavern.tavernBossName == BossName::GhoulKing && IsHealthQuest(quest)) {
            fail("a health quest under the ghoul king: " + row);
        }
        const TraitType trait = tavern.tavernTrait->tavernTraitType;
        if (trait == TraitType::None || trait == TraitType::PlayerHealthDecreaseOnReshuffle ||
            trait == TraitType::PlayerEnergyDecreaseOnReshuffle) {
            fail("a trait that is never drawn: " + row);
        }
        // Counted over the six taverns after the start; below, a second trait of the same group
        // breaks the rules even if its type is a different one.
        energy += IsEnergy(trait) ? 1 : 0;
        immunity += IsImmunity(trait) ? 1 : 0;
    }
    if (names.size() != 7) {
        fail("a name twice");
    }
    if (quests.size() != 7) {
        fail("a quest type twice");
    }
    if (traits.size() != 7) {
        fail("a trait type twice");
    }
    if (energy > 1 || immunity > 1) {
        fail("more than one trait of a group");
    }
    // The shipped table has one row of each treasure type.
    if (std::set<TreasureType>(treasures.begin(), treasures.end()).size() != treasures.size()) {
        // With seven events of which two share a type, the multiset holds 7 and the set 6, and the
        // sizes differ.
        fail("a treasure event serves two taverns");
    }
    return problems;
}

// Goes through 3000 seeds with both values of the flag, so 6000 sets. The rules have to hold for
// every one of them, while the treasure imp after the first game needs to turn up just once in the
// whole sweep.
TEST(TavernSet, EverySeedDrawsASetThatKeepsTheRulesOnTheShippedTables) {
    testing_support::LogCapture log;
    std::vector<std::string> problems;
    bool impOutsideTheStart = false;
    for (std::int32_t seed = 0; seed < 3000; ++seed) {
        for (bool firstGameDone : {false, true}) {
            // Made anew for each flag, so both sets start from the same point of the seed's
            // sequence.
            SubtractiveRandom generator(seed);
            const TavernData set =
                TavernGenerator::GenerateTavern(generator, Shipped().tables(), firstGameDone);
            const std::string where = "seed " + std::to_string(seed) +
                                      (firstGameDone ? " after the first game" : " first game");
            for (std::string& problem : SetProblems(set, where)) {
                problems.push_back(std::move(problem));
            }
            // Before the first completed game the starting tavern's treasure is fixed; afterwards
            // it is drawn, and other types are allowed there.
            if (!firstGameDone && set.taverns[0].treasureEvent &&
                set.taverns[0].treasureEvent->treasureEventType != TreasureType::KeyFragments) {
                problems.push_back(where + ": the first game does not start with key fragments");
            }
            for (const Tavern& tavern : set.taverns) {
                // Once true it stays true. SetProblems already rejects an imp in the starting
                // tavern, so one that counts here without a reported problem stands in a later
                // tavern.
                impOutsideTheStart =
                    impOutsideTheStart ||
                    (firstGameDone && tavern.treasureEvent &&
                     tavern.treasureEvent->treasureEventType == TreasureType::TreasureImp);
            }
        }
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.size()
                                  << " problems, the first: " << problems.front();
    EXPECT_TRUE(impOutsideTheStart) << "after the first game the imp is still in the pool";
    EXPECT_EQ(log.Count(platform::Log::Level::Error), 0);
}

TEST(TavernSet, TheFirstGameFlagShiftsEveryLaterDraw) {
    // One draw fewer before the first game: the same seed gives other taverns 1 to 6.
    int sameUniques = 0;
    for (std::int32_t seed = 0; seed < 50; ++seed) {
        SubtractiveRandom before(seed);
        SubtractiveRandom after(seed);
        const TavernData first = TavernGenerator::GenerateTavern(before, Shipped().tables(), false);
        const TavernData later = TavernGenerator::GenerateTavern(after, Shipped().tables(), true);
        for (std::size_t i = 0; i < 7; ++i) {
            // Names, bosses and the monster seed must not depend on the flag, which shows that
            // they are drawn before the point where the two sequences part.
            EXPECT_EQ(first.taverns[i].tavernName, later.taverns[i].tavernName);
            EXPECT_EQ(first.taverns[i].tavernBossName, later.taverns[i].tavernBossName);
        }
        EXPECT_EQ(first.monsterGenerationSeed, later.monsterGenerationSeed);
        // Looks at the first tavern after the start. Two shifted sequences can still give equal
        // uniques by chance, so a few matches in 50 seeds are allowed.
        sameUniques += first.taverns[1].tavernUniques == later.taverns[1].tavernUniques ? 1 : 0;
    }
    EXPECT_LT(sameUniques, 5) << "the uniques do not follow the shifted draws";
}

// ---- The endless chain -------------------------------------------------------------------

TEST(EndlessTavern, TheFirstIsTheStartingTavernWithoutTheImp) {
    // The starting tavern is fixed but for its treasure, so one rule is checked over many seeds:
    // the draw may not pick the imp. The uniques, boss and trait are the same as at the start of a
    // normal run.
    for (std::int32_t seed = 0; seed < 300; ++seed) {
        SubtractiveRandom generator(seed);
        const TavernData set =
            TavernGenerator::GenerateFirstEndlessTavern(generator, Shipped().tables());
        ASSERT_EQ(set.taverns.size(), 1u);
        const Tavern& tavern = set.taverns[0];
        EXPECT_EQ(tavern.tavernName, TavernName::TheDrinkingOx);
        EXPECT_EQ(tavern.tavernBossName, BossName::SleepySlime);
        EXPECT_EQ(tavern.tavernBoss, CardName::SleepySlime);
        EXPECT_TRUE(tavern.tavernDiscovered);
        // An optional without a value is not equal to an empty vector, so this asks for a list
        // that is present and has no cards.
        EXPECT_EQ(tavern.tavernUniques, std::vector<CardName>{});
        ASSERT_TRUE(tavern.treasureEvent && tavern.tavernQuest && tavern.tavernTrait);
        EXPECT_NE(tavern.treasureEvent->treasureEventType, TreasureType::TreasureImp);
        EXPECT_EQ(tavern.tavernQuest->tavernQuestType, QuestType::SelectAllCardsInOneTurn);
        EXPECT_EQ(tavern.tavernTrait->tavernTraitType, TraitType::None);
        EXPECT_EQ(set.currentTavernLevel, 0);
        EXPECT_EQ(DrawsTaken(generator, seed), 7) << "six seeds, then the treasure";
    }
}

TEST(EndlessTavern, EachNextTavernAvoidsItsPredecessorAndDropsTheQuestFromLevelSix) {
    // Plays 200 chains from level 2 to level 12. Each new tavern is compared with the one before
    // it and then becomes the predecessor itself, so a rule is tested on the results of the
    // generator and not on hand-made sets.
    std::vector<std::string> problems;
    bool secondDrewALeftOverUnique = false;
    for (std::int32_t seed = 0; seed < 200; ++seed) {
        SubtractiveRandom generator(seed);
        TavernData set = TavernGenerator::GenerateFirstEndlessTavern(generator, Shipped().tables());
        set.currentTavernLevel = 1;
        for (std::int32_t level = 2; level <= 12; ++level) {
            // A copy, because set is changed below and replaced at the end of the round.
            const Tavern previous = set.taverns.front();
            // The run flow raises the level and every seed before the next tavern is drawn.
            set.currentTavernLevel = level;
            // The completion order and the counter are filled on purpose, so that the later check
            // for an empty list and a zero shows a real reset.
            set.tavernCompletionOrder.push_back(previous.tavernName);
            set.tavernDiscoverCounter = 3;
            // Levels stay below 100, so no two rounds share a seed: seed 3 at level 7 gives 307.
            SubtractiveRandom next(seed * 100 + level);
            const TavernData drawn =
                TavernGenerator::GenerateNextEndlessTavern(set, next, Shipped().tables());
            const std::string where =
                "seed " + std::to_string(seed) + " level " + std::to_string(level);
            // A shuffle of the families but the previous one, three uniques, a treasure event,
            // a quest, a trait and the six seeds.
            const int families = previous.tavernBossName == BossName::SleepySlime ? 9 : 8;
            // Shuffling n families takes n - 1 draws. After SleepySlime that makes 8 + 3 + 3 + 6 =
            // 20 draws, and after another boss 7 + 3 + 3 + 6 = 19, since SleepySlime is left out
            // in both cases and the previous boss in addition.
            if (drawn.taverns.size() != 1 ||
                DrawsTaken(next, seed * 100 + level) != families - 1 + 3 + 3 + 6) {
                problems.push_back(where + ": not one tavern in the fixed number of draws");
                // Ends this seed's chain, because the next level would have to build on a set that
                // is already wrong.
                break;
            }
            const Tavern& tavern = drawn.taverns.front();
            if (!tavern.treasureEvent || !tavern.tavernQuest || !tavern.tavernTrait ||
                tavern.tavernUniques->size() != 3) {
                problems.push_back(where + ": incomplete " + Row(tavern));
                break;
            }
            // At level 2 this cannot fail, as the starting tavern has no uniques; from level 3 on
            // there are three cards to avoid.
            for (CardName card : *tavern.tavernUniques) {
                const auto& before = *previous.tavernUniques;
                if (std::find(before.begin(), before.end(), card) != before.end()) {
                    problems.push_back(where + ": a unique of the previous tavern");
                }
            }
            if (level == 2) {
                const auto& uniques = *tavern.tavernUniques;
                // The last card of the list serves as the probe: if it appears in a second tavern
                // for at least one seed, the first tavern has not kept it out of the draw.
                const CardName last = TavernGenerator::UniqueCards().back();
                secondDrewALeftOverUnique =
                    secondDrewALeftOverUnique ||
                    std::find(uniques.begin(), uniques.end(), last) != uniques.end();
            }
            // Boss family, treasure type and trait type must change from one tavern to the next.
            // The quest is not compared here; its own rule follows below.
            if (tavern.tavernBossName == previous.tavernBossName ||
                tavern.tavernBossName == BossName::SleepySlime ||
                tavern.treasureEvent->treasureEventType ==
                    previous.treasureEvent->treasureEventType ||
                tavern.tavernTrait->tavernTraitType == previous.tavernTrait->tavernTraitType) {
                problems.push_back(where + ": repeats its predecessor " + Row(tavern));
            }
            const TraitType trait = tavern.tavernTrait->tavernTraitType;
            if (trait == TraitType::PlayerHealthDecreaseOnReshuffle ||
                trait == TraitType::PlayerEnergyDecreaseOnReshuffle) {
                problems.push_back(where + ": a reshuffle trait");
            }
            const QuestType quest = tavern.tavernQuest->tavernQuestType;
            // The two sides must agree: up to level 5 there has to be a real quest, and from level
            // 6 on it has to be None. At level 5 a None gives false != true, which is a problem;
            // at level 6 it gives true != true, which is not.
            if ((level > 5) != (quest == QuestType::None) ||
                (tavern.tavernBossName == BossName::GhoulKing && IsHealthQuest(quest))) {
                problems.push_back(where + ": the quest " + Row(tavern));
            }
            // Only the level passes from the old set to the new one. The new tavern starts
            // undiscovered, and its boss card is still the Player placeholder.
            if (drawn.currentTavernLevel != level || !drawn.tavernCompletionOrder.empty() ||
                drawn.tavernDiscoverCounter != 0 || tavern.tavernDiscovered ||
                tavern.tavernBoss != CardName::Player) {
                problems.push_back(where + ": the set carries over more than its level");
            }
            set = drawn;
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.size()
                                  << " problems, the first: " << problems.front();
    EXPECT_TRUE(secondDrewALeftOverUnique) << "the first endless tavern keeps no uniques back";
}

// ---- Tables too small for a set ------------------------------------------------------------

struct BrokenTables {
    const char* name;
    // Rows removed from the fixture's tables, by type name.
    std::vector<std::string> removed;
    // A piece of each problem named, in order.
    std::vector<std::string> problems;
};

// The expected pieces follow from the counts. Without KeyFragments six rows remain, five of them
// not the imp, so three complaints are due. Without the imp six rows remain too, but all are other
// types, so the complaint about six others stays away. With the imp alone left, there are not even
// two types to alternate in the endless chain.
const BrokenTables kBrokenTables[] = {
    {"NoKeyFragments",
     {"KeyFragments"},
     {"7 rows", "KeyFragments row", "6 rows other than TreasureImp"}},
    {"SixTreasureEvents", {"SoulChest"}, {"7 rows", "6 rows other than TreasureImp"}},
    {"NoImp", {"TreasureImp"}, {"7 rows", "a TreasureImp row"}},
    {"OneTreasureType",
     {"KeyFragments", "MapFragments", "HiddenSymbolChest", "MechnicalLockChest", "NumberLockChest",
      "SoulChest"},
     {"7 rows", "KeyFragments row", "6 rows other than TreasureImp", "2 types to alternate"}},
    {"NoStartingQuest", {"SelectAllCardsInOneTurn"}, {"SelectAllCardsInOneTurn row"}},
    {"NoNoneQuest", {"None"}, {"None row"}},
    {"TooFewQuestsForAGhoulKing", {"Deal5DamageInOneTurn"}, {"even under a ghoul king"}},
    {"TooFewTraits", {"ExtraHealthBoss"}, {"6 types other than None and the reshuffle"}},
    {"TwoTraitsOfOneGroupCountOnce",
     {"FreezeRandomEnemyOnTurnStart", "RandomEnemyImmuneToFireOnTurnStart"},
     {"6 types other than None and the reshuffle"}},
};

class TavernTablesCheck : public ::testing::TestWithParam<BrokenTables> {};

// Takes rows out of a copy of the good tables and compares the complaints with the expected ones
// one by one, so their order counts too. A search for a piece of the text leaves the rest of the
// wording free to change.
TEST_P(TavernTablesCheck, NamesWhatKeepsTheTablesFromFillingASet) {
    const BrokenTables& broken = GetParam();
    // The same names are applied to all three tables, so a name that occurs in more than one of
    // them, such as None, is removed wherever it stands.
    auto removed = [&](std::string_view type) {
        return std::find(broken.removed.begin(), broken.removed.end(), type) !=
               broken.removed.end();
    };
    // Copies, since the fixture is shared by the other cases and must keep its rows.
    std::vector<TreasureEvent> treasures = Fixture().manager.treasureEventDatabase;
    std::vector<TavernQuest> quests = Fixture().manager.tavernQuestDatabase;
    std::vector<TavernTrait> traits = Fixture().manager.tavernTraitDatabase;
    std::erase_if(treasures, [&](const auto& row) { return removed(Name(row.treasureEventType)); });
    std::erase_if(quests, [&](const auto& row) { return removed(Name(row.tavernQuestType)); });
    std::erase_if(traits, [&](const auto& row) { return removed(Name(row.tavernTraitType)); });

    const std::vector<std::string> problems =
        TavernGenerator::CheckTables({treasures, quests, traits});
    // An assertion, because the loop uses one index for both lists and would read past the end of
    // the shorter one.
    ASSERT_EQ(problems.size(), broken.problems.size()) << ::testing::PrintToString(problems);
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_NE(problems[i].find(broken.problems[i]), std::string::npos) << problems[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Fixture, TavernTablesCheck, ::testing::ValuesIn(kBrokenTables),
                         [](const auto& named) { return std::string(named.param.name); });

// The counterpart to the broken tables: a check that complained about good ones would also make
// the cases above worthless, since they start from this fixture.
TEST(TavernTablesCheck, TheFixtureAndTheShippedTablesFillEverySet) {
    EXPECT_EQ(TavernGenerator::CheckTables(Fixture().tables()), std::vector<std::string>{});
    EXPECT_EQ(TavernGenerator::CheckTables(Shipped().tables()), std::vector<std::string>{});
}

// A missing row must still use up its draw. That is why the count stays at 56 or 57 without a
// single row, and why names, uniques and seeds equal those drawn from full tables with the same
// seed. What is absent shows as an empty optional, not as a crash.
TEST(TavernSet, EmptyTablesGiveTavernsWithoutRowsInTheSameDrawsAndSayWhy) {
    const std::vector<TreasureEvent> noTreasures;
    const std::vector<TavernQuest> noQuests;
    const std::vector<TavernTrait> noTraits;
    const TavernTables empty{noTreasures, noQuests, noTraits};
    for (bool firstGameDone : {false, true}) {
        // Made inside the loop, so the message has to be logged for each value of the flag and
        // cannot be left over from the first round.
        testing_support::LogCapture log;
        SubtractiveRandom generator(11);
        const TavernData set = TavernGenerator::GenerateTavern(generator, empty, firstGameDone);
        ASSERT_EQ(set.taverns.size(), 7u);
        for (const Tavern& tavern : set.taverns) {
            EXPECT_FALSE(tavern.tavernQuest || tavern.treasureEvent) << Row(tavern);
        }
        // The starting tavern gets a default trait that does not come from the table, so it is
        // there even now, while the next tavern, which would need a row, has none.
        EXPECT_EQ(set.taverns[0].tavernTrait, TavernTrait{}) << "the start's trait is no row";
        EXPECT_FALSE(set.taverns[1].tavernTrait.has_value());
        EXPECT_EQ(DrawsTaken(generator, 11), firstGameDone ? 57 : 56);
        EXPECT_TRUE(log.Contains("has no quest left for")) << "the cause is logged";

        // The names, bosses, uniques and seeds are those of full tables.
        SubtractiveRandom full(11);
        // Drawn from the same seed and with the same flag, so a difference below can come only
        // from the tables.
        const TavernData reference =
            TavernGenerator::GenerateTavern(full, Fixture().tables(), firstGameDone);
        EXPECT_EQ(set.monsterGenerationSeed, reference.monsterGenerationSeed);
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(set.taverns[i].tavernName, reference.taverns[i].tavernName);
            EXPECT_EQ(set.taverns[i].tavernUniques, reference.taverns[i].tavernUniques);
        }
    }
}

}  // namespace
