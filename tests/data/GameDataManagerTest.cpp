/*
 * Checks how a GameDataManager turns the rows of its JSON text into cards, equipment, characters
 * and decks, and when it does so inside a running scene. Many cases load the small fixture
 * unchanged or edit it as a tree first, then compare the result with literal values, which have to
 * change together with the fixture file. Log captures are made before the load they watch, so that
 * its complaints are caught. The start-up cases create the manager under the scene root instead
 * and step frames, with a flag in the place of the progress store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/AssetPaths.h"
#include "data/GameDataLoading.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/Json.h"
#include "platform/SceneManager.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

using nlohmann::json;
using platform::Log;
using testing_support::Harness;
using testing_support::LogCapture;
using Name = Card::CardName;
using Trigger = CardAbility::AbilityTrigger;
using Filter = CardAbility::AbilityTargetFilter;
using Action = CardAbility::AbilityActionType;
using namespace game_data_loading;

// ---- Cards --------------------------------------------------------------------------------

using GameDataCards = GameDataFixture;

// Other cases expect an exact number of log lines after editing the fixture, which only works
// while the unedited fixture logs nothing. The captured text is streamed into the failure, so an
// unexpected complaint can be read at once.
TEST(GameDataFixtureFile, LoadsWithoutAnyComplaint) {
    LogCapture log;
    auto manager = Load(FixtureText());
    EXPECT_TRUE(log.lines().empty()) << AllLines(log);
    EXPECT_EQ(manager->cardDatabase.size(), 6u);
}

TEST_F(GameDataCards, KeepRowOrderAndCopyTheirValues) {
    // Comparing whole vectors checks the order and the count as well as the names, so sorting or
    // dropping rows would fail here.
    EXPECT_EQ(NamesOf(manager->cardDatabase),
              (std::vector<Name>{Name::Dagger, Name::Sword, Name::Fireball, Name::MonsterHealer1,
                                 Name::Gold, Name::Water}));
    const CardData& healer = CardIn(*manager, Name::MonsterHealer1);
    EXPECT_EQ(healer.cardGroup, Card::CardGroup::Neutral);
    EXPECT_EQ(healer.cardClass, Card::CardClass::Monster);
    EXPECT_EQ(healer.cardType, Card::CardType::Minion);
    EXPECT_EQ(healer.health, 4);
    EXPECT_EQ(healer.maxHealth, 4);
    EXPECT_EQ(healer.energy, 1);
    EXPECT_EQ(healer.score, 3);
    EXPECT_FALSE(healer.isPermanent);
    EXPECT_EQ(healer.cardID, 0);
    // Compared as an optional, so a card without any image value would fail, unlike the two
    // optionals below, which have to stay without a value.
    EXPECT_EQ(healer.cardImage, std::optional<std::string>(""));
    EXPECT_FALSE(healer.immunityTypes.has_value());
    EXPECT_FALSE(healer.unlockDirectionsForMechanicalChest.has_value());
}

// A permanent card shows 0 for both health fields, so health alone can't tell it apart: Water also
// has health 0 but isn't permanent. Code that needs to know has to ask isPermanent.
TEST_F(GameDataCards, HealthMinusOneIsPermanentWithHealthZero) {
    const CardData& sword = CardIn(*manager, Name::Sword);
    EXPECT_TRUE(sword.isPermanent);
    EXPECT_EQ(sword.health, 0);
    EXPECT_EQ(sword.maxHealth, 0);
}

TEST_F(GameDataCards, DecimalsAreReadWithAPoint) {
    struct Case {
        Name name;
        float difficulty;
        float complexity;
    };
    // These fractions are sums of powers of two, such as 10.75 = 8 + 2 + 0.5 + 0.25, so a float
    // holds them exactly and EXPECT_EQ needs no tolerance. A reader that expected a decimal comma
    // could stop at the point and give 10 instead.
    for (const Case& c : {Case{Name::Dagger, 0.5f, 1.25f}, Case{Name::Sword, 2.0f, 0.125f},
                          Case{Name::Fireball, 10.75f, 3.5f}, Case{Name::Water, 0.0f, 0.0f}}) {
        const CardData& card = CardIn(*manager, c.name);
        EXPECT_EQ(card.difficulty, c.difficulty) << platform::EnumName(c.name);
        EXPECT_EQ(card.complexity, c.complexity) << platform::EnumName(c.name);
    }
}

// No abilities means an optional without a value, not an empty list, so callers have to test
// has_value() before they look inside.
TEST_F(GameDataCards, WithoutTheAbilityFlagHaveNoAbilityListEvenWhenTheColumnsHoldText) {
    EXPECT_FALSE(CardIn(*manager, Name::Dagger).cardAbilities.has_value());
    EXPECT_FALSE(CardIn(*manager, Name::Gold).cardAbilities.has_value());
}

TEST_F(GameDataCards, AbilitiesFollowTheTriggersAndIgnoreSparePieces) {
    const CardData& fireball = CardIn(*manager, Name::Fireball);
    ASSERT_TRUE(fireball.cardAbilities.has_value());
    const auto& abilities = *fireball.cardAbilities;
    // The number of abilities is asserted before the indexing below, because reading past the end
    // of the vector would be undefined behaviour rather than a failed test.
    ASSERT_EQ(abilities.size(), 3u);
    EXPECT_EQ(abilities[0].abilityTrigger, Trigger::OnSelect);
    EXPECT_EQ(
        abilities[0].abilityTargetFilters,
        (std::vector<Filter>{Filter::Target_Card, Filter::Class_Monster, Filter::DamageType_Fire}));
    EXPECT_EQ(abilities[0].abilityActionType, Action::DealDamage);
    EXPECT_EQ(abilities[0].abilityActionAmount, 3);
    EXPECT_EQ(abilities[1].abilityTrigger, Trigger::OnTurnEnd);
    // Filters belong to their ability by position: the first has three, this one a single filter
    // and the third two. A split that mixed up the separators between abilities and between
    // filters would shift them.
    EXPECT_EQ(abilities[1].abilityTargetFilters, (std::vector<Filter>{Filter::Selection_All}));
    EXPECT_EQ(abilities[1].abilityActionType, Action::ChangeValue);
    EXPECT_EQ(abilities[1].abilityActionAmount, -1);
    EXPECT_EQ(abilities[2].abilityTrigger, Trigger::Aura);
    EXPECT_EQ(abilities[2].abilityTargetFilters,
              (std::vector<Filter>{Filter::Target_Player, Filter::Specific_Self}));
    EXPECT_EQ(abilities[2].abilityActionType, Action::HealPercentage);
    EXPECT_EQ(abilities[2].abilityActionAmount, 2);

    // Sword has one ability with two filters, so the number of filters must not raise the number
    // of abilities.
    const CardData& sword = CardIn(*manager, Name::Sword);
    ASSERT_TRUE(sword.cardAbilities.has_value());
    ASSERT_EQ(sword.cardAbilities->size(), 1u);
    EXPECT_EQ((*sword.cardAbilities)[0].abilityTargetFilters,
              (std::vector<Filter>{Filter::Target_Card, Filter::Class_Monster}));
}

TEST_F(GameDataCards, MissingColumnsKeepTheirDefaults) {
    // Water stands for a row that leaves columns out: the fields keep the values they have before
    // any reading, and the load doesn't reject the card.
    const CardData& water = CardIn(*manager, Name::Water);
    EXPECT_EQ(water.cardGroup, Card::CardGroup::Character);
    EXPECT_EQ(water.health, 0);
    EXPECT_FALSE(water.isPermanent);
    EXPECT_FALSE(water.cardAbilities.has_value());
}

// ---- Look-ups -----------------------------------------------------------------------------

using GameDataLookup = GameDataFixture;

TEST_F(GameDataLookup, ReturnsCopiesThatShareNothing) {
    auto first = manager->GetCardDataFromCardDatabaseByCardName(Name::Fireball);
    ASSERT_TRUE(first.has_value());
    // Taken by value before the edits. A reference would follow any change in the database, and
    // the comparisons below would then compare the changed card with itself.
    const CardData stored = CardIn(*manager, Name::Fireball);
    EXPECT_EQ(*first, stored);

    // The edits touch each level in turn: a plain number, the image text, an amount inside the
    // ability list, a filter list inside an ability and the length of the list. A copy that shared
    // one of these levels would change the stored card, and the next look-up with it.
    first->health = 42;
    first->cardImage = "changed";
    (*first->cardAbilities)[0].abilityActionAmount = 99;
    (*first->cardAbilities)[0].abilityTargetFilters.push_back(Filter::Immune_Fire);
    first->cardAbilities->pop_back();

    auto second = manager->GetCardDataFromCardDatabaseByCardName(Name::Fireball);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, stored);
    EXPECT_EQ(CardIn(*manager, Name::Fireball), stored);
    EXPECT_NE(&*second->cardAbilities, &*CardIn(*manager, Name::Fireball).cardAbilities);
}

// The copy must keep the difference between no list and an empty list, since has_value() would
// answer differently for the two.
TEST_F(GameDataLookup, KeepsAnAbsentAbilityListAbsent) {
    auto dagger = manager->GetCardDataFromCardDatabaseByCardName(Name::Dagger);
    ASSERT_TRUE(dagger.has_value());
    EXPECT_FALSE(dagger->cardAbilities.has_value());
}

// BigSlime1 is a valid card name that none of the six fixture rows uses, so this takes the path of
// a name that isn't found and expects an empty optional.
TEST_F(GameDataLookup, AnswersNoneForANameWithoutARow) {
    EXPECT_FALSE(manager->GetCardDataFromCardDatabaseByCardName(Name::BigSlime1).has_value());
}

TEST(GameDataLookupOrder, TheFirstRowOfANameWins) {
    json database = Fixture();
    // The first row is Dagger with health 3. Its copy gets health 9 and goes to the end, so the
    // database grows from 6 to 7 cards: duplicates are kept, and the look-up answers with the
    // earlier row, health 3.
    json second = database["cardDataBaseData"][0];
    second["health"] = 9;
    database["cardDataBaseData"].push_back(second);
    auto manager = Load(database);
    EXPECT_EQ(manager->cardDatabase.size(), 7u);
    EXPECT_EQ(manager->GetCardDataFromCardDatabaseByCardName(Name::Dagger)->health, 3);
}

// The cards are made while the rows are read; rows changed, added or broken before the
// databases are built are built from what they hold then.
TEST(GameDataRowsChangedBeforeTheBuild, AreConvertedFromWhatTheyHoldThen) {
    LogCapture log;
    auto manager = std::make_unique<GameDataManager>();
    // The steps of Load are taken one by one here, because the rows can only be changed between
    // the parse and the build.
    manager->gameDataJson = FixtureText();
    ASSERT_TRUE(manager->ParseGameData());
    auto& rows = manager->gameData.cardDataBaseData;
    ASSERT_EQ(rows.size(), 6u);
    rows[0].health = 7;
    // The amount is held as text in the row, so a word can be stored here and is only found to be
    // no number when the card is built.
    rows[1].abilityActionAmount = "nine";
    // A copy, so that the new name and difficulty leave the Fireball row as it is. The ability
    // columns come along unchanged.
    CardDataBaseData added = rows[2];
    added.cardName = Name::Water;
    added.difficulty = "2.25";
    rows.push_back(added);
    manager->CreateGameData();

    // Six rows and one added make seven; the Sword row with the unreadable amount is left out,
    // which gives six cards. Water appears twice, and the last one comes from the added row.
    EXPECT_EQ(NamesOf(manager->cardDatabase),
              (std::vector<Name>{Name::Dagger, Name::Fireball, Name::MonsterHealer1, Name::Gold,
                                 Name::Water, Name::Water}));
    EXPECT_EQ(manager->cardDatabase[0].health, 7);
    EXPECT_EQ(manager->cardDatabase[5].difficulty, 2.25f);
    // The added row carries Fireball's ability columns, so both cards must have equally many
    // abilities. Fireball is at index 1 now because Sword, which stood before it, is gone.
    EXPECT_EQ(manager->cardDatabase[5].cardAbilities->size(),
              manager->cardDatabase[1].cardAbilities->size());
    // Counted before the second build, which meets the same broken row again. One bad value costs
    // one card and one log line that names the column.
    ASSERT_EQ(log.lines().size(), 1u) << AllLines(log);
    EXPECT_NE(log.lines()[0].text.find("\"abilityActionAmount\""), std::string::npos)
        << AllLines(log);

    // Built a second time from the same rows, nothing is taken from the first build.
    manager->CreateGameData();
    // A build replaces the database. If it appended instead, the second run would leave 12 cards.
    EXPECT_EQ(manager->cardDatabase.size(), 6u);
    EXPECT_EQ(manager->cardDatabase[0].health, 7);
}

// ---- The other databases ------------------------------------------------------------------

using GameDataDatabases = GameDataFixture;

TEST_F(GameDataDatabases, EquipmentTakesItsFourColumnsAndAnEmptyDescription) {
    ASSERT_EQ(manager->equipmentDatabase.size(), 4u);
    const Equipment& whetstone2 = manager->equipmentDatabase[1];
    EXPECT_EQ(whetstone2.equipmentItem, Equipment::EquipmentItem::Whetstone2);
    EXPECT_EQ(whetstone2.equipmentType, Equipment::EquipmentType::ClassEquipment);
    EXPECT_EQ(whetstone2.equipmentItemShapeType,
              GridItemGeneratorEnumerations::ItemShapeType::Two_Vertical);
    EXPECT_EQ(whetstone2.tier, 2);
    EXPECT_EQ(whetstone2.equipmentDescription, "");
    // The shape type comes from the row, but the grid size still has no value after loading, so it
    // has to be checked before use.
    EXPECT_FALSE(whetstone2.equipmentGridItemSize.has_value());
    EXPECT_EQ(manager->equipmentDatabase[3].equipmentType,
              Equipment::EquipmentType::RegularEquipment);
}

// The row gives the goal and the reward, here 20 XP needed and 7 paid out, while the progress
// fields start at 0 and false whatever the row says about the task.
TEST_F(GameDataDatabases, UnlocksStartLockedWithTheirTask) {
    ASSERT_EQ(manager->equipmentUnlockDatabase.size(), 2u);
    const EquipmentUnlockData& unlock = manager->equipmentUnlockDatabase[1];
    EXPECT_EQ(unlock.equipmentItem, Equipment::EquipmentItem::FireStone2);
    EXPECT_EQ(unlock.requiredXP, 20);
    EXPECT_EQ(unlock.equipmentUnlockTaskType,
              EquipmentUnlockData::EquipmentUnlockTaskType::TaskFirestone2);
    EXPECT_EQ(unlock.taskDesc, "Burn five cards");
    EXPECT_EQ(unlock.xpReward, 7);
    EXPECT_FALSE(unlock.isUnlocked);
    EXPECT_EQ(unlock.currentXP, 0);
    EXPECT_FALSE(unlock.taksCompleted);
}

// The second entry of each group is checked, so a loop that built all entries from the first row
// would fail. Each size is asserted before the indexing; a wrong size ends the test there and the
// later groups aren't looked at.
TEST_F(GameDataDatabases, QuestsTraitsBountiesTreasuresAndAchievementsDropTheirTexts) {
    ASSERT_EQ(manager->tavernQuestDatabase.size(), 2u);
    EXPECT_EQ(manager->tavernQuestDatabase[1].tavernQuestType,
              TavernQuest::TavernQuestType::Heal10HealthInOneTavern);
    EXPECT_EQ(manager->tavernQuestDatabase[1].tier, 2);
    EXPECT_EQ(manager->tavernQuestDatabase[1].reward, 6);
    EXPECT_EQ(manager->tavernQuestDatabase[1].description, "");
    EXPECT_FALSE(manager->tavernQuestDatabase[1].questCompleted);

    ASSERT_EQ(manager->tavernTraitDatabase.size(), 2u);
    EXPECT_EQ(manager->tavernTraitDatabase[1].tavernTraitType,
              TavernTrait::TavernTraitType::FreezeRandomEnemyOnTurnStart);
    EXPECT_EQ(manager->tavernTraitDatabase[1].tier, 2);
    EXPECT_EQ(manager->tavernTraitDatabase[0].description, "");

    ASSERT_EQ(manager->bountyRewardDatabase.size(), 2u);
    EXPECT_EQ(manager->bountyRewardDatabase[1].bountyRewardType,
              BountyReward::BountyRewardType::IncreasePlayerHealth);
    EXPECT_EQ(manager->bountyRewardDatabase[1].tier, 2);
    EXPECT_EQ(manager->bountyRewardDatabase[1].cost, 8);
    EXPECT_EQ(manager->bountyRewardDatabase[1].description, "");

    ASSERT_EQ(manager->treasureEventDatabase.size(), 2u);
    EXPECT_EQ(manager->treasureEventDatabase[0].treasureEventType,
              TreasureEvent::TreasureEventType::MapFragments);
    EXPECT_EQ(manager->treasureEventDatabase[1].tier, 3);

    ASSERT_EQ(manager->characterAchievementDatabase.size(), 2u);
    EXPECT_EQ(manager->characterAchievementDatabase[1].characterAchievementType,
              CharacterAchievement::CharacterAchievementType::Win3Games);
    EXPECT_EQ(manager->characterAchievementDatabase[1].achievementDescription, "");
    EXPECT_FALSE(manager->characterAchievementDatabase[1].isCompleted);
}

TEST_F(GameDataDatabases, CharactersGetOneFreshCardPerListedName) {
    ASSERT_EQ(manager->characterDatabase.size(), 2u);
    const Character& rogue = manager->characterDatabase[0];
    EXPECT_EQ(rogue.characterName, Character::CharacterName::Rogue);
    EXPECT_EQ(rogue.characterDifficulty, 1);
    EXPECT_EQ(rogue.characterDescription, "");
    EXPECT_EQ(rogue.equipmentItem, Equipment::EquipmentItem::Whetstone1);
    // A name listed twice gives two cards, in the order of the list: the deck starts with Dagger,
    // Dagger and not with one Dagger and a count.
    EXPECT_EQ(NamesOf(rogue.cards), (std::vector<Name>{Name::Dagger, Name::Dagger, Name::Sword}));
    // Compares the whole card with the database entry, so a card that had only its name filled in
    // would not pass.
    EXPECT_EQ(rogue.cards[2], CardIn(*manager, Name::Sword));
    EXPECT_EQ(manager->characterDatabase[1].characterName, Character::CharacterName::FlameMage);
    EXPECT_EQ(NamesOf(manager->characterDatabase[1].cards), (std::vector<Name>{Name::Fireball}));
}

// A card without partners keeps its entry with an empty list, so three rows give three entries and
// the indexes still follow the rows.
TEST_F(GameDataDatabases, SynergiesSplitTheirListAndAllowNone) {
    ASSERT_EQ(manager->cardSynergyDatabase.size(), 3u);
    EXPECT_EQ(manager->cardSynergyDatabase[0].cardName, Name::Dagger);
    EXPECT_EQ(manager->cardSynergyDatabase[0].synergyCards,
              (std::vector<Name>{Name::Sword, Name::Fireball}));
    EXPECT_EQ(manager->cardSynergyDatabase[1].cardName, Name::Sword);
    EXPECT_TRUE(manager->cardSynergyDatabase[1].synergyCards.empty());
    EXPECT_EQ(manager->cardSynergyDatabase[2].cardName, Name::Fireball);
    EXPECT_TRUE(manager->cardSynergyDatabase[2].synergyCards.empty());
}

TEST_F(GameDataDatabases, PlayerDecksTakeTheFirstStatsRowOfTheirIdAndCardsInRowOrder) {
    ASSERT_EQ(manager->playerDecks.size(), 2u);
    const PlayerDeck& first = manager->playerDecks[0];
    EXPECT_EQ(first.playerID, 0);
    EXPECT_EQ(first.playerHealth, 10);
    EXPECT_EQ(first.playerEnergy, 3);
    EXPECT_EQ(first.torchAmount, 1);
    EXPECT_EQ(first.gold, 0);
    // Loading leaves the deck's character at its default; the player's character isn't part of
    // what these rows fill in.
    EXPECT_EQ(first.character, Character{});
    // Three daggers, no sword (amount 0), then the fireball; ids 1, 2, 3, 4.
    EXPECT_EQ(NamesOf(first.cards),
              (std::vector<Name>{Name::Dagger, Name::Dagger, Name::Dagger, Name::Fireball}));
    for (std::size_t i = 0; i < first.cards.size(); ++i) {
        EXPECT_EQ(first.cards[i].playerDeckCardID, static_cast<int>(i) + 1);
    }
    // The deck's own field holds the last id handed out, not the next free one: four cards have
    // the ids 1 to 4, so it is 4.
    EXPECT_EQ(first.playerDeckCardID, 4);

    const PlayerDeck& second = manager->playerDecks[1];
    EXPECT_EQ(second.playerID, 1);
    EXPECT_EQ(second.playerHealth, 7);
    EXPECT_EQ(second.playerEnergy, 4);
    EXPECT_EQ(second.torchAmount, 2);
    EXPECT_EQ(NamesOf(second.cards), (std::vector<Name>{Name::Gold, Name::Gold}));
}

// The first two cards are daggers made from one row with an amount above one. Changing the first
// to 77 must leave its neighbour and the database at 3, which would fail if the copies shared a
// card.
TEST_F(GameDataDatabases, CopiesInADeckAreSeparate) {
    auto& cards = manager->playerDecks[0].cards;
    cards[0].card.health = 77;
    EXPECT_EQ(cards[1].card.health, 3);
    EXPECT_EQ(CardIn(*manager, Name::Dagger).health, 3);
}

// Ids count from 1 while the vector counts from 0, so the deck with id 1 is at index 0. An amount
// of two puts the same name in twice, next to each other.
TEST_F(GameDataDatabases, DungeonDecksCollectTheRowsOfEachIdInRowOrder) {
    ASSERT_EQ(manager->dungeonDecks.size(), 3u);
    EXPECT_EQ(manager->dungeonDecks[0].dungeonDeckID, 1);
    EXPECT_EQ(NamesOf(manager->dungeonDecks[0].cards),
              (std::vector<Name>{Name::MonsterHealer1, Name::MonsterHealer1, Name::Gold}));
    EXPECT_EQ(manager->dungeonDecks[1].dungeonDeckID, 2);
    EXPECT_EQ(NamesOf(manager->dungeonDecks[1].cards), (std::vector<Name>{Name::Gold}));
    EXPECT_EQ(manager->dungeonDecks[2].dungeonDeckID, 3);
    EXPECT_TRUE(manager->dungeonDecks[2].dungeonDeckSpawnPool.empty());
}

// These values are read from the parsed rows in gameData rather than from a built database. The
// name lists are still one text with commas, so whoever uses them has to split them first.
TEST_F(GameDataDatabases, TheUnconvertedArraysAreReadAndKept) {
    ASSERT_EQ(manager->gameData.tavernCharmDataBaseData.size(), 1u);
    EXPECT_EQ(manager->gameData.tavernCharmDataBaseData[0].tavernCharmType,
              TavernCharm::TavernCharmType::GainHealth);
    EXPECT_EQ(manager->gameData.tavernCharmDataBaseData[0].tier, 1);
    ASSERT_EQ(manager->gameData.dungeonSpawnPoolsData.size(), 1u);
    EXPECT_EQ(manager->gameData.dungeonSpawnPoolsData[0].dungeonLevel, 2);
    EXPECT_EQ(manager->gameData.dungeonSpawnPoolsData[0].cardNames, "MonsterHealer1,Gold");
    ASSERT_EQ(manager->gameData.cardBucketData.size(), 1u);
    EXPECT_EQ(manager->gameData.cardBucketData[0].bucketName, "Starters");
    EXPECT_EQ(manager->gameData.cardBucketData[0].cards, "Dagger,Sword");
}

// Leaving out these three arrays is allowed: it must log nothing at all, not even a warning, and
// the six cards must load as usual.
TEST(GameDataUnconverted, MayBeAbsent) {
    json database = Fixture();
    database.erase("tavernCharmDataBaseData");
    database.erase("dungeonSpawnPoolsData");
    database.erase("cardBucketData");
    LogCapture log;
    auto manager = Load(database);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(manager->cardDatabase.size(), 6u);
}

TEST(GameDataDungeonIds, AGapEndsTheDecks) {
    json database = Fixture();
    // Bound by reference, so the new id reaches the tree that Load dumps. The ids become 1, 2 and
    // 4; counting up from 1 finds nothing for 3 and stops, so deck 4 is dropped with a warning
    // that names it.
    for (auto& row : database["dungeonDecksData"]) {
        if (row["dungeonID"] == 3) {
            row["dungeonID"] = 4;
        }
    }
    LogCapture log;
    auto manager = Load(database);
    ASSERT_EQ(manager->dungeonDecks.size(), 2u);
    EXPECT_EQ(manager->dungeonDecks[1].dungeonDeckID, 2);
    EXPECT_EQ(log.Count(Log::Level::Error), 0);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("dungeonID 4"));
}

TEST(GameDataDungeonIds, StopAtOneHundredAndOneWithAnError) {
    json database = Fixture();
    // The fixture's own decks are cleared first, so that only the ids made in the loop count
    // towards the limit.
    database["dungeonDecksData"] = json::array();
    for (int id = 1; id <= 103; ++id) {
        // The JSON library reads a braced list of pairs that each begin with a string as an
        // object, so this appends one row with three named columns.
        database["dungeonDecksData"].push_back(
            {{"dungeonID", id}, {"cardName", "Gold"}, {"amount", 1}});
    }
    LogCapture log;
    auto manager = Load(database);
    // Of 103 ids the first 101 become decks. The two left over are reported together in a single
    // error that lists them, so the count stays 1 however many are cut off.
    ASSERT_EQ(manager->dungeonDecks.size(), 101u);
    EXPECT_EQ(manager->dungeonDecks.back().dungeonDeckID, 101);
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("102, 103"));
}

// Rows past the limit after a gap are cut by the gap, not by the limit.
TEST(GameDataDungeonIds, AGapRightAfterTheLimitIsAGapNotTooManyDecks) {
    json database = Fixture();
    database["dungeonDecksData"] = json::array();
    for (int id = 1; id <= 101; ++id) {
        database["dungeonDecksData"].push_back(
            {{"dungeonID", id}, {"cardName", "Gold"}, {"amount", 1}});
    }
    // With 102 skipped, the count ends at a missing id when all 101 decks are already made. So 103
    // gets the warning for a gap, not the error that 102 and 103 get when they follow without one.
    database["dungeonDecksData"].push_back(
        {{"dungeonID", 103}, {"cardName", "Gold"}, {"amount", 1}});
    LogCapture log;
    auto manager = Load(database);
    EXPECT_EQ(manager->dungeonDecks.size(), 101u);
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << AllLines(log);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("dungeonID 103"));
}

// The limit itself is allowed and says nothing. Together with the case of 103 ids this fixes the
// boundary from both sides: a limit of 100 would fail here, a limit of 102 would fail there.
TEST(GameDataDungeonIds, ExactlyOneHundredAndOneLoadQuietly) {
    json database = Fixture();
    database["dungeonDecksData"] = json::array();
    for (int id = 1; id <= 101; ++id) {
        database["dungeonDecksData"].push_back(
            {{"dungeonID", id}, {"cardName", "Gold"}, {"amount", 1}});
    }
    LogCapture log;
    auto manager = Load(database);
    EXPECT_EQ(manager->dungeonDecks.size(), 101u);
    EXPECT_TRUE(log.lines().empty());
}

// ---- Start-up -----------------------------------------------------------------------------

namespace {

// Puts a manager into a live scene and lets a test decide when the progress store counts as ready.
// A test sets the flag, creates the manager and then steps frames, since loading happens within
// the frames.
class GameDataStartup : public ::testing::Test {
protected:
    GameDataManager* Create(std::string text) {
        auto* manager = platform::SceneManager::Get().sceneRoot().CreateChild<GameDataManager>();
        // The text and the readiness check are set before the caller steps the first frame,
        // because that frame may already load.
        manager->gameDataJson = std::move(text);
        // Captures the fixture and not the flag's value, so a change of storeIsInit between two
        // frames is seen at the next question.
        manager->progressStoreIsInit = [this] { return storeIsInit; };
        return manager;
    }

    // Declared before the harness and therefore destroyed after it, so the flag can still be read
    // through the lambda while the harness is torn down.
    bool storeIsInit = false;
    Harness harness;
};

}  // namespace

TEST_F(GameDataStartup, WaitsForTheProgressStoreHoweverEarlyItStarts) {
    GameDataManager* manager = Create(FixtureText());
    harness.StepFrames(30);
    EXPECT_FALSE(manager->dataIsLoaded);
    EXPECT_TRUE(manager->cardDatabase.empty());
    // The parsed rows are empty too, which shows that the parse itself waits for the store and not
    // just the building of the databases.
    EXPECT_TRUE(manager->gameData.cardDataBaseData.empty());

    storeIsInit = true;
    harness.StepFrames(1);
    EXPECT_EQ(manager->cardDatabase.size(), 6u);
    // The databases are filled one frame before the flag goes up. Code that waits for dataIsLoaded
    // therefore finds them complete, while code that looks at the databases alone can be a frame
    // early.
    EXPECT_FALSE(manager->dataIsLoaded);
    harness.StepFrames(1);
    EXPECT_TRUE(manager->dataIsLoaded);
}

// Even with the store ready from the start, loading takes two frames: the first builds the
// databases, the second raises the flag.
TEST_F(GameDataStartup, LoadsOnTheFirstFrameWhenTheStoreIsAlreadyReady) {
    storeIsInit = true;
    GameDataManager* manager = Create(FixtureText());
    // The instance can be reached as soon as the manager is created, before any frame has run and
    // before there is data in it.
    EXPECT_EQ(GameDataManager::Instance(), manager);
    harness.StepFrames(1);
    EXPECT_EQ(manager->dungeonDecks.size(), 3u);
    EXPECT_FALSE(manager->dataIsLoaded);
    harness.StepFrames(1);
    EXPECT_TRUE(manager->dataIsLoaded);
}

// Without a stand-in the manager asks the progress store itself, and one that is not there yet
// has not read anything.
TEST(GameDataStartupWithTheProgressStore, WaitsForTheStoreToExistAndReadTheProgress) {
    Harness harness;
    auto& root = platform::SceneManager::Get().sceneRoot();
    auto* manager = root.CreateChild<GameDataManager>();
    manager->gameDataJson = FixtureText();
    harness.StepFrames(30);
    EXPECT_FALSE(manager->dataIsLoaded);
    EXPECT_TRUE(manager->cardDatabase.empty());

    auto* progress = root.CreateChild<PersistentDataManager>();
    // The store has read its progress by the time CreateChild returns. This is asserted first, so
    // a store that isn't ready isn't mistaken for a manager that fails to notice it; the two
    // frames are then one to build and one to raise the flag.
    ASSERT_TRUE(progress->isInit);
    harness.StepFrames(2);
    EXPECT_TRUE(manager->dataIsLoaded);
    EXPECT_EQ(manager->cardDatabase.size(), 6u);
}

TEST_F(GameDataStartup, ABrokenFileStillEndsLoading) {
    storeIsInit = true;
    // Three ways to fail: text that isn't JSON, a number beyond the largest double of about
    // 1.8e308, and brackets nested 100,000 deep, which could exhaust the stack of a recursive
    // parser. Each must end with the flag raised, no cards and one error, or whoever waits for
    // dataIsLoaded would wait forever.
    for (const std::string& text :
         {std::string("{ not json"), std::string(R"({"cardDataBaseData": [{"health": 1e400}]})"),
          "{\"cardDataBaseData\": " + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        // The third text is over 200,000 characters long, so only its start goes into the failure
        // message.
        SCOPED_TRACE(text.substr(0, 40));
        // A new capture for each text, so the single error expected below is that text's own.
        LogCapture log;
        GameDataManager* manager = Create(text);
        harness.StepFrames(2);
        EXPECT_TRUE(manager->dataIsLoaded);
        EXPECT_TRUE(manager->cardDatabase.empty());
        EXPECT_EQ(log.Count(Log::Level::Error), 1);
        // The manager is removed before the next turn, because a second one doesn't take the place
        // of the first, and each text has to be loaded by a manager that does.
        platform::DestroyImmediate(manager);
        harness.StepFrames(1);
    }
}

TEST_F(GameDataStartup, ASecondManagerLeavesTheFirstInPlace) {
    storeIsInit = true;
    GameDataManager* first = Create(FixtureText());
    harness.StepFrames(2);
    // The second manager gets broken text on purpose: if it took over or wrote into the first, the
    // six cards would be gone. Its pointer isn't kept, since the test doesn't count on it staying
    // alive.
    Create("{ not json");
    harness.StepFrames(3);
    EXPECT_EQ(GameDataManager::Instance(), first);
    EXPECT_TRUE(first->dataIsLoaded);
    EXPECT_EQ(first->cardDatabase.size(), 6u);
}

// ---- The file -----------------------------------------------------------------------------

TEST(GameDataFile, ReadsTheWholeText) {
    // FixtureText reads the same file through a stream of its own, so equal texts mean that
    // nothing was cut off, added or converted on the way.
    auto text = GameDataManager::ReadGameDataFile(testing_support::FixtureDirectory() /
                                                  "gamedata-small.json");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, FixtureText());
}

TEST(GameDataFile, AMissingFileIsOneErrorNamingThePath) {
    LogCapture log;
    auto text = GameDataManager::ReadGameDataFile("/nonexistent/tarnwick/gamedata.json");
    EXPECT_FALSE(text.has_value());
    // Asserted before lines()[0] is read, since an empty log has no first line. The caller gets an
    // empty optional, and the path is found only in the log.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Log::Level::Error);
    EXPECT_TRUE(log.Contains("/nonexistent/tarnwick/gamedata.json"));
}

// Only the two parts of the path are compared, and the test reads nothing from the file, so it
// says nothing about the contents.
TEST(GameDataFile, TheShippedDatabaseLivesInTheAssets) {
    auto path = GameDataManager::DefaultGameDataPath();
    EXPECT_EQ(path.filename(), "gamedata.json");
    EXPECT_EQ(path.parent_path(), AssetDirectory());
}
