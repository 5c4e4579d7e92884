#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/AssetPaths.h"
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

namespace {

std::string FixtureText() {
    std::ifstream file(testing_support::FixtureDirectory() / "gamedata-small.json");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

json Fixture() {
    return json::parse(FixtureText());
}

// A manager outside any scene, loaded at once from the text.
std::unique_ptr<GameDataManager> Load(const std::string& text) {
    auto manager = std::make_unique<GameDataManager>();
    manager->gameDataJson = text;
    manager->ParseGameData();
    manager->CreateGameData();
    return manager;
}

std::unique_ptr<GameDataManager> Load(const json& database) {
    return Load(database.dump());
}

const CardData& CardIn(const GameDataManager& manager, Name name) {
    for (const auto& card : manager.cardDatabase) {
        if (card.cardName == name) {
            return card;
        }
    }
    ADD_FAILURE() << "no card " << platform::EnumName(name);
    static const CardData none;
    return none;
}

std::vector<Name> NamesOf(const std::vector<CardData>& cards) {
    std::vector<Name> names;
    for (const auto& card : cards) {
        names.push_back(card.cardName);
    }
    return names;
}

std::vector<Name> NamesOf(const std::vector<PlayerDeck::CardDataWithID>& cards) {
    std::vector<Name> names;
    for (const auto& entry : cards) {
        names.push_back(entry.card.cardName);
    }
    return names;
}

std::string AllLines(const LogCapture& log) {
    std::string text;
    for (const auto& line : log.lines()) {
        text += line.text + "\n";
    }
    return text;
}

class GameDataFixture : public ::testing::Test {
protected:
    void SetUp() override { manager = Load(FixtureText()); }
    std::unique_ptr<GameDataManager> manager;
};

}  // namespace

// ---- Cards --------------------------------------------------------------------------------

using GameDataCards = GameDataFixture;

TEST(GameDataFixtureFile, LoadsWithoutAnyComplaint) {
    LogCapture log;
    auto manager = Load(FixtureText());
    EXPECT_TRUE(log.lines().empty()) << AllLines(log);
    EXPECT_EQ(manager->cardDatabase.size(), 6u);
}

TEST_F(GameDataCards, KeepRowOrderAndCopyTheirValues) {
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
    EXPECT_EQ(healer.cardImage, std::optional<std::string>(""));
    EXPECT_FALSE(healer.immunityTypes.has_value());
    EXPECT_FALSE(healer.unlockDirectionsForMechanicalChest.has_value());
}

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
    for (const Case& c : {Case{Name::Dagger, 0.5f, 1.25f}, Case{Name::Sword, 2.0f, 0.125f},
                          Case{Name::Fireball, 10.75f, 3.5f}, Case{Name::Water, 0.0f, 0.0f}}) {
        const CardData& card = CardIn(*manager, c.name);
        EXPECT_EQ(card.difficulty, c.difficulty) << platform::EnumName(c.name);
        EXPECT_EQ(card.complexity, c.complexity) << platform::EnumName(c.name);
    }
}

TEST_F(GameDataCards, WithoutTheAbilityFlagHaveNoAbilityListEvenWhenTheColumnsHoldText) {
    EXPECT_FALSE(CardIn(*manager, Name::Dagger).cardAbilities.has_value());
    EXPECT_FALSE(CardIn(*manager, Name::Gold).cardAbilities.has_value());
}

TEST_F(GameDataCards, AbilitiesFollowTheTriggersAndIgnoreSparePieces) {
    const CardData& fireball = CardIn(*manager, Name::Fireball);
    ASSERT_TRUE(fireball.cardAbilities.has_value());
    const auto& abilities = *fireball.cardAbilities;
    ASSERT_EQ(abilities.size(), 3u);
    EXPECT_EQ(abilities[0].abilityTrigger, Trigger::OnSelect);
    EXPECT_EQ(
        abilities[0].abilityTargetFilters,
        (std::vector<Filter>{Filter::Target_Card, Filter::Class_Monster, Filter::DamageType_Fire}));
    EXPECT_EQ(abilities[0].abilityActionType, Action::DealDamage);
    EXPECT_EQ(abilities[0].abilityActionAmount, 3);
    EXPECT_EQ(abilities[1].abilityTrigger, Trigger::OnTurnEnd);
    EXPECT_EQ(abilities[1].abilityTargetFilters, (std::vector<Filter>{Filter::Selection_All}));
    EXPECT_EQ(abilities[1].abilityActionType, Action::ChangeValue);
    EXPECT_EQ(abilities[1].abilityActionAmount, -1);
    EXPECT_EQ(abilities[2].abilityTrigger, Trigger::Aura);
    EXPECT_EQ(abilities[2].abilityTargetFilters,
              (std::vector<Filter>{Filter::Target_Player, Filter::Specific_Self}));
    EXPECT_EQ(abilities[2].abilityActionType, Action::HealPercentage);
    EXPECT_EQ(abilities[2].abilityActionAmount, 2);

    const CardData& sword = CardIn(*manager, Name::Sword);
    ASSERT_TRUE(sword.cardAbilities.has_value());
    ASSERT_EQ(sword.cardAbilities->size(), 1u);
    EXPECT_EQ((*sword.cardAbilities)[0].abilityTargetFilters,
              (std::vector<Filter>{Filter::Target_Card, Filter::Class_Monster}));
}

TEST_F(GameDataCards, MissingColumnsKeepTheirDefaults) {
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
    const CardData stored = CardIn(*manager, Name::Fireball);
    EXPECT_EQ(*first, stored);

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

TEST_F(GameDataLookup, KeepsAnAbsentAbilityListAbsent) {
    auto dagger = manager->GetCardDataFromCardDatabaseByCardName(Name::Dagger);
    ASSERT_TRUE(dagger.has_value());
    EXPECT_FALSE(dagger->cardAbilities.has_value());
}

TEST_F(GameDataLookup, AnswersNoneForANameWithoutARow) {
    EXPECT_FALSE(manager->GetCardDataFromCardDatabaseByCardName(Name::BigSlime1).has_value());
}

TEST(GameDataLookupOrder, TheFirstRowOfANameWins) {
    json database = Fixture();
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
    manager->gameDataJson = FixtureText();
    ASSERT_TRUE(manager->ParseGameData());
    auto& rows = manager->gameData.cardDataBaseData;
    ASSERT_EQ(rows.size(), 6u);
    rows[0].health = 7;
    rows[1].abilityActionAmount = "nine";
    CardDataBaseData added = rows[2];
    added.cardName = Name::Water;
    added.difficulty = "2.25";
    rows.push_back(added);
    manager->CreateGameData();

    EXPECT_EQ(NamesOf(manager->cardDatabase),
              (std::vector<Name>{Name::Dagger, Name::Fireball, Name::MonsterHealer1, Name::Gold,
                                 Name::Water, Name::Water}));
    EXPECT_EQ(manager->cardDatabase[0].health, 7);
    EXPECT_EQ(manager->cardDatabase[5].difficulty, 2.25f);
    EXPECT_EQ(manager->cardDatabase[5].cardAbilities->size(),
              manager->cardDatabase[1].cardAbilities->size());
    ASSERT_EQ(log.lines().size(), 1u) << AllLines(log);
    EXPECT_NE(log.lines()[0].text.find("\"abilityActionAmount\""), std::string::npos)
        << AllLines(log);

    // Built a second time from the same rows, nothing is taken from the first build.
    manager->CreateGameData();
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
    EXPECT_FALSE(whetstone2.equipmentGridItemSize.has_value());
    EXPECT_EQ(manager->equipmentDatabase[3].equipmentType,
              Equipment::EquipmentType::RegularEquipment);
}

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
    EXPECT_EQ(NamesOf(rogue.cards), (std::vector<Name>{Name::Dagger, Name::Dagger, Name::Sword}));
    EXPECT_EQ(rogue.cards[2], CardIn(*manager, Name::Sword));
    EXPECT_EQ(manager->characterDatabase[1].characterName, Character::CharacterName::FlameMage);
    EXPECT_EQ(NamesOf(manager->characterDatabase[1].cards), (std::vector<Name>{Name::Fireball}));
}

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
    EXPECT_EQ(first.character, Character{});
    // Three daggers, no sword (amount 0), then the fireball; ids 1, 2, 3, 4.
    EXPECT_EQ(NamesOf(first.cards),
              (std::vector<Name>{Name::Dagger, Name::Dagger, Name::Dagger, Name::Fireball}));
    for (std::size_t i = 0; i < first.cards.size(); ++i) {
        EXPECT_EQ(first.cards[i].playerDeckCardID, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(first.playerDeckCardID, 4);

    const PlayerDeck& second = manager->playerDecks[1];
    EXPECT_EQ(second.playerID, 1);
    EXPECT_EQ(second.playerHealth, 7);
    EXPECT_EQ(second.playerEnergy, 4);
    EXPECT_EQ(second.torchAmount, 2);
    EXPECT_EQ(NamesOf(second.cards), (std::vector<Name>{Name::Gold, Name::Gold}));
}

TEST_F(GameDataDatabases, CopiesInADeckAreSeparate) {
    auto& cards = manager->playerDecks[0].cards;
    cards[0].card.health = 77;
    EXPECT_EQ(cards[1].card.health, 3);
    EXPECT_EQ(CardIn(*manager, Name::Dagger).health, 3);
}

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
    database["dungeonDecksData"] = json::array();
    for (int id = 1; id <= 103; ++id) {
        database["dungeonDecksData"].push_back(
            {{"dungeonID", id}, {"cardName", "Gold"}, {"amount", 1}});
    }
    LogCapture log;
    auto manager = Load(database);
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
    database["dungeonDecksData"].push_back(
        {{"dungeonID", 103}, {"cardName", "Gold"}, {"amount", 1}});
    LogCapture log;
    auto manager = Load(database);
    EXPECT_EQ(manager->dungeonDecks.size(), 101u);
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << AllLines(log);
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("dungeonID 103"));
}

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

// ---- Bad input ----------------------------------------------------------------------------

namespace {

struct BadInput {
    std::string label;
    // Turns the fixture into the bad database text.
    std::function<std::string(json&)> spoil;
    // What the one error must say.
    std::vector<std::string> mentions;
    // What is left after loading.
    std::function<void(const GameDataManager&)> check;
};

std::string Dump(const json& database) {
    return database.dump();
}

std::vector<BadInput> BadInputs() {
    return {
        {"NotJson",
         [](json&) { return std::string(R"({"cardDataBaseData": [ {"cardName": )"); },
         {"not valid JSON"},
         [](const GameDataManager& m) {
             EXPECT_TRUE(m.cardDatabase.empty());
             EXPECT_TRUE(m.characterDatabase.empty());
             EXPECT_TRUE(m.playerDecks.empty());
         }},
        {"NotAnObject",
         [](json&) { return std::string("[1, 2, 3]"); },
         {"expected an object of arrays"},
         [](const GameDataManager& m) { EXPECT_TRUE(m.cardDatabase.empty()); }},
        {"WrongKindOfColumn",
         [](json& d) {
             d["cardDataBaseData"][3]["health"] = "4";
             return Dump(d);
         },
         {"\"cardDataBaseData\" row 3 (MonsterHealer1)", "\"health\"", "\"4\"", "an integer"},
         [](const GameDataManager& m) {
             EXPECT_EQ(m.cardDatabase.size(), 5u);
             EXPECT_FALSE(m.GetCardDataFromCardDatabaseByCardName(Name::MonsterHealer1));
             // Dungeon deck 1 still holds the rows whose card does exist.
             EXPECT_EQ(NamesOf(m.dungeonDecks.at(0).cards), (std::vector<Name>{Name::Gold}));
         }},
        {"UnknownEnumerationName",
         [](json& d) {
             d["equipmentDataBaseData"][1]["equipmentItem"] = "Whetstone9";
             return Dump(d);
         },
         {"\"equipmentDataBaseData\" row 1 (Whetstone9)", "\"equipmentItem\"", "Whetstone9"},
         [](const GameDataManager& m) {
             ASSERT_EQ(m.equipmentDatabase.size(), 3u);
             EXPECT_EQ(m.equipmentDatabase[1].equipmentItem, Equipment::EquipmentItem::FireStone1);
         }},
        {"UnknownNameInAnotherColumn",
         [](json& d) {
             d["tavernQuestDataBaseData"][0]["tavernQuestType"] = "SlayTheDragon";
             return Dump(d);
         },
         {"\"tavernQuestDataBaseData\" row 0 (SlayTheDragon)", "\"tavernQuestType\""},
         [](const GameDataManager& m) { EXPECT_EQ(m.tavernQuestDatabase.size(), 1u); }},
        {"TooFewAbilityAmounts",
         [](json& d) {
             d["cardDataBaseData"][2]["abilityActionAmount"] = "3/-1";
             return Dump(d);
         },
         {"\"cardDataBaseData\" row 2 (Fireball)", "\"abilityActionAmount\"",
          "2 pieces for 3 triggers"},
         [](const GameDataManager& m) {
             EXPECT_FALSE(m.GetCardDataFromCardDatabaseByCardName(Name::Fireball));
             EXPECT_TRUE(m.characterDatabase.at(1).cards.empty());
         }},
        {"TooFewFilterGroups",
         [](json& d) {
             d["cardDataBaseData"][1]["abilityTrigger"] = "OnSelect/OnDraw";
             return Dump(d);
         },
         {"\"cardDataBaseData\" row 1 (Sword)", "\"abilityTargetFilter\"",
          "1 pieces for 2 triggers"},
         [](const GameDataManager& m) { EXPECT_EQ(m.cardDatabase.size(), 5u); }},
        {"UnknownTargetFilter",
         [](json& d) {
             d["cardDataBaseData"][2]["abilityTargetFilter"] = "Target_Card/Selection_Al/x/y";
             return Dump(d);
         },
         {"\"cardDataBaseData\" row 2 (Fireball)", "\"abilityTargetFilter\"", "Selection_Al"},
         [](const GameDataManager& m) { EXPECT_EQ(m.cardDatabase.size(), 5u); }},
        {"EmptyTargetFilterGroup",
         [](json& d) {
             d["cardDataBaseData"][1]["abilityTargetFilter"] = "";
             return Dump(d);
         },
         {"\"cardDataBaseData\" row 1 (Sword)", "\"abilityTargetFilter\"", "piece 1 \"\""},
         [](const GameDataManager& m) { EXPECT_EQ(m.cardDatabase.size(), 5u); }},
        {"AmountThatIsNoInteger",
         [](json& d) {
             d["cardDataBaseData"][1]["abilityActionAmount"] = "2.5";
             return Dump(d);
         },
         {"\"cardDataBaseData\" row 1 (Sword)", "\"abilityActionAmount\"", "2.5"},
         [](const GameDataManager& m) { EXPECT_EQ(m.cardDatabase.size(), 5u); }},
        {"AmountWithTwoSigns",
         [](json& d) {
             d["cardDataBaseData"][1]["abilityActionAmount"] = "+-2";
             return Dump(d);
         },
         {"\"cardDataBaseData\" row 1 (Sword)", "\"abilityActionAmount\"", "+-2"},
         [](const GameDataManager& m) { EXPECT_EQ(m.cardDatabase.size(), 5u); }},
        {"DecimalWithAComma",
         [](json& d) {
             d["cardDataBaseData"][0]["difficulty"] = "0,5";
             return Dump(d);
         },
         {"\"cardDataBaseData\" row 0 (Dagger)", "\"difficulty\"", "0,5"},
         [](const GameDataManager& m) {
             EXPECT_FALSE(m.GetCardDataFromCardDatabaseByCardName(Name::Dagger));
         }},
        {"MissingArray",
         [](json& d) {
             d.erase("equipmentDataBaseData");
             return Dump(d);
         },
         {"\"equipmentDataBaseData\" is missing"},
         [](const GameDataManager& m) {
             EXPECT_TRUE(m.equipmentDatabase.empty());
             EXPECT_EQ(m.cardDatabase.size(), 6u);
             // Without an equipment row the characters keep the item their row names.
             EXPECT_EQ(m.characterDatabase.at(0).equipmentItem,
                       Equipment::EquipmentItem::Whetstone1);
         }},
        {"ArrayOfTheWrongKind",
         [](json& d) {
             d["treasureEventDataBaseData"] = {{"treasureEventType", "SoulChest"}};
             return Dump(d);
         },
         {"\"treasureEventDataBaseData\"", "expected an array of rows"},
         [](const GameDataManager& m) { EXPECT_TRUE(m.treasureEventDatabase.empty()); }},
        {"RowThatIsNoObject",
         [](json& d) {
             d["bountyRewardDataBaseData"][0] = "Duplicate";
             return Dump(d);
         },
         {"\"bountyRewardDataBaseData\" row 0", "expected an object"},
         [](const GameDataManager& m) { EXPECT_EQ(m.bountyRewardDatabase.size(), 1u); }},
        {"CharacterCardThatIsNoName",
         [](json& d) {
             d["characterDataBaseData"][0]["cards"] = "Dagger,Spoon";
             return Dump(d);
         },
         {"\"characterDataBaseData\" row 0 (Rogue)", "\"cards\"", "Spoon"},
         [](const GameDataManager& m) {
             ASSERT_EQ(m.characterDatabase.size(), 1u);
             EXPECT_EQ(m.characterDatabase[0].characterName, Character::CharacterName::FlameMage);
         }},
        {"CharacterCardWithoutACardRow",
         [](json& d) {
             d["characterDataBaseData"][1]["cards"] = "Fireball,BigSlime1";
             return Dump(d);
         },
         {"\"characterDataBaseData\" row 1 (FlameMage)", "BigSlime1"},
         [](const GameDataManager& m) {
             ASSERT_EQ(m.characterDatabase.size(), 2u);
             EXPECT_EQ(NamesOf(m.characterDatabase[1].cards), (std::vector<Name>{Name::Fireball}));
         }},
        {"SynergyOfAnUnknownCard",
         [](json& d) {
             d["cardSynergyData"][1]["cardName"] = "Swordd";
             return Dump(d);
         },
         {"\"cardSynergyData\" row 1 (Swordd)", "\"cardName\""},
         [](const GameDataManager& m) { EXPECT_EQ(m.cardSynergyDatabase.size(), 2u); }},
        {"DuplicateStatsRow",
         [](json& d) {
             d["playerStatsData"].push_back(
                 {{"playerID", 0}, {"health", 99}, {"energy", 99}, {"torches", 99}});
             return Dump(d);
         },
         {"\"playerStatsData\"", "playerID 2"},
         [](const GameDataManager& m) {
             ASSERT_EQ(m.playerDecks.size(), 3u);
             EXPECT_EQ(m.playerDecks[0].playerHealth, 10);
             EXPECT_EQ(m.playerDecks[2].playerHealth, PlayerDeck{}.playerHealth);
             EXPECT_TRUE(m.playerDecks[2].cards.empty());
         }},
        {"NumberTooLargeForADouble",
         [](json& d) {
             d["cardDataBaseData"][0]["health"] = 12345678;
             std::string text = Dump(d);
             text.replace(text.find("12345678"), 8, "1e400");
             return text;
         },
         {"not valid JSON", "number overflow"},
         [](const GameDataManager& m) {
             EXPECT_TRUE(m.cardDatabase.empty());
             EXPECT_TRUE(m.playerDecks.empty());
         }},
        {"RowNestedAHundredThousandDeep",
         [](json& d) {
             d["cardDataBaseData"][3] = "nested";
             std::string text = Dump(d);
             text.replace(text.find("\"nested\""), 8,
                          std::string(100000, '[') + std::string(100000, ']'));
             return text;
         },
         {"not valid JSON", "more than 256"},
         [](const GameDataManager& m) { EXPECT_TRUE(m.cardDatabase.empty()); }},
        {"DeckAmountBeyondADeck",
         [](json& d) {
             d["playerDeckData"][0]["amount"] = 2147483647;
             return Dump(d);
         },
         {"\"playerDeckData\" row 0 (Dagger)", "\"amount\"", "2147483647", "0 to 100"},
         [](const GameDataManager& m) {
             EXPECT_EQ(NamesOf(m.playerDecks.at(0).cards), (std::vector<Name>{Name::Fireball}));
         }},
        {"NegativeDeckAmount",
         [](json& d) {
             d["dungeonDecksData"][2]["amount"] = -1;
             return Dump(d);
         },
         {"\"dungeonDecksData\" row 2 (Gold)", "\"amount\"", "-1"},
         [](const GameDataManager& m) {
             EXPECT_EQ(NamesOf(m.dungeonDecks.at(0).cards),
                       (std::vector<Name>{Name::MonsterHealer1, Name::MonsterHealer1}));
         }},
        {"DungeonDeckFilledBeyondADeck",
         [](json& d) {
             for (int row = 0; row < 2; ++row) {
                 d["dungeonDecksData"].push_back(
                     {{"dungeonID", 1}, {"cardName", "Gold"}, {"amount", 50}});
             }
             return Dump(d);
         },
         {"dungeon deck 1", "more than 100 cards"},
         [](const GameDataManager& m) {
             EXPECT_EQ(m.dungeonDecks.at(0).cards.size(), 100u);
             EXPECT_EQ(m.dungeonDecks.at(1).cards.size(), 1u);
         }},
        {"MoreAbilitiesThanACardHolds",
         [](json& d) {
             auto repeated = [](const std::string& piece, char separator) {
                 std::string text = piece;
                 for (int i = 1; i < 9; ++i) {
                     text += separator + piece;
                 }
                 return text;
             };
             auto& sword = d["cardDataBaseData"][1];
             sword["abilityTrigger"] = repeated("OnSelect", '/');
             sword["abilityTargetFilter"] = repeated("Target_Card", '/');
             sword["abilityActionType"] = repeated("DealDamage", '/');
             sword["abilityActionAmount"] = repeated("2", '/');
             return Dump(d);
         },
         {"\"cardDataBaseData\" row 1 (Sword)", "\"abilityTrigger\"", "9 triggers"},
         [](const GameDataManager& m) {
             EXPECT_FALSE(m.GetCardDataFromCardDatabaseByCardName(Name::Sword));
         }},
        {"MoreCharactersThanTheGameCanUse",
         [](json& d) {
             const json rogue = d["characterDataBaseData"][0];
             d["characterDataBaseData"] = json::array();
             for (std::size_t i = 0; i <= GameDataManager::maxCharacters; ++i) {
                 d["characterDataBaseData"].push_back(rogue);
             }
             return Dump(d);
         },
         {"\"characterDataBaseData\"", "33 rows", "more than the 32"},
         [](const GameDataManager& m) {
             EXPECT_EQ(m.characterDatabase.size(), GameDataManager::maxCharacters);
         }},
        {"DeckRowOfAnUnknownPlayer",
         [](json& d) {
             d["playerDeckData"][1]["playerID"] = 5;
             return Dump(d);
         },
         {"\"playerDeckData\"", "playerID 5"},
         [](const GameDataManager& m) { EXPECT_TRUE(m.playerDecks.at(1).cards.empty()); }},
    };
}

class GameDataBadInput : public ::testing::TestWithParam<BadInput> {};

}  // namespace

TEST_P(GameDataBadInput, IsReportedOnceAndTheRestLoads) {
    const BadInput& input = GetParam();
    json database = Fixture();
    std::string text = input.spoil(database);
    LogCapture log;
    auto manager = Load(text);
    ASSERT_EQ(log.lines().size(), 1u) << AllLines(log);
    const auto& line = log.lines().front();
    EXPECT_NE(line.level, Log::Level::Log);
    for (const auto& fragment : input.mentions) {
        EXPECT_NE(line.text.find(fragment), std::string::npos)
            << "\"" << fragment << "\" is not in: " << line.text;
    }
    input.check(*manager);
}

namespace {
// A case of a table test is named by its label.
template <typename Case>
std::string LabelOf(const ::testing::TestParamInfo<Case>& param) {
    return param.param.label;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(GameData, GameDataBadInput, ::testing::ValuesIn(BadInputs()),
                         LabelOf<BadInput>);

// ---- Read from the text or from a tree ----------------------------------------------------

namespace {

// The same database with its card array given twice, the first time as null: a tree keeps the
// second, but the reader that takes rows straight from the text stops at a key given twice, so
// this text is always read through a tree.
std::string ThroughATree(const std::string& text) {
    return "{\"cardDataBaseData\": null, " + text.substr(1);
}

// Everything a load leaves behind, as comparable text.
std::string Loaded(const GameDataManager& m) {
    json all = {{"cards", platform::ToJson(m.cardDatabase)},
                {"equipment", platform::ToJson(m.equipmentDatabase)},
                {"unlocks", platform::ToJson(m.equipmentUnlockDatabase)},
                {"traits", platform::ToJson(m.tavernTraitDatabase)},
                {"quests", platform::ToJson(m.tavernQuestDatabase)},
                {"bounties", platform::ToJson(m.bountyRewardDatabase)},
                {"treasures", platform::ToJson(m.treasureEventDatabase)},
                {"characters", platform::ToJson(m.characterDatabase)},
                {"achievements", platform::ToJson(m.characterAchievementDatabase)},
                {"synergies", platform::ToJson(m.cardSynergyDatabase)},
                {"playerDecks", platform::ToJson(m.playerDecks)},
                {"dungeonDecks", platform::ToJson(m.dungeonDecks)}};
    json texts = json::array();
    for (const auto& row : m.gameData.cardDataBaseData) {
        texts.push_back(row.abilityDescription);
    }
    for (const auto& row : m.gameData.tavernTraitDataBaseData) {
        texts.push_back(row.description);
    }
    for (const auto& row : m.gameData.dungeonSpawnPoolsData) {
        texts.push_back(row.cardNames);
    }
    for (const auto& row : m.gameData.cardBucketData) {
        texts.push_back(row.bucketName + ":" + row.cards);
    }
    all["unconvertedTexts"] = texts;
    return all.dump(1);
}

struct ReadableText {
    std::string label;
    // Turns the fixture into the database text.
    std::function<std::string(json&)> make;
};

std::vector<ReadableText> ReadableTexts() {
    return {
        {"TheFixture", [](json& d) { return Dump(d); }},
        {"KeysNothingReadsHoldingNestedValues",
         [](json& d) {
             d["notes"] = {{"list", {1, {{"deep", {true, nullptr}}}}}, {"text", "x"}};
             d["cardDataBaseData"][0]["comment"] = {{"a", {1, 2}}, {"b", json::object()}};
             d["cardDataBaseData"][1]["extra"] = 3.5;
             return Dump(d);
         }},
        {"NullColumnsAndANullArray",
         [](json& d) {
             d["cardDataBaseData"][0]["health"] = nullptr;
             d["cardDataBaseData"][1]["cardName"] = nullptr;
             d["cardBucketData"] = nullptr;
             return Dump(d);
         }},
        {"EnumerationsGivenAsTheirNumbers",
         [](json& d) {
             d["cardDataBaseData"][0]["cardGroup"] = 1;
             d["equipmentDataBaseData"][1]["equipmentItem"] = 3;
             return Dump(d);
         }},
        {"ColumnsOfTheWrongKind",
         [](json& d) {
             d["cardDataBaseData"][0]["energy"] = 1.5;
             d["cardDataBaseData"][1]["hasCardAbility"] = 1;
             d["cardDataBaseData"][2]["difficulty"] = false;
             d["playerDeckData"][0]["amount"] = 10000000000LL;
             d["playerDeckData"][1]["amount"] = -10000000000LL;
             d["characterDataBaseData"][1]["characterName"] = 7.25;
             return Dump(d);
         }},
        {"UnknownNamesInNameColumnsAndOthers",
         [](json& d) {
             d["cardDataBaseData"][3]["cardName"] = "Spoon";
             d["equipmentDataBaseData"][0]["equipmentType"] = "Hat";
             d["cardSynergyData"][0]["cardName"] = 12;
             return Dump(d);
         }},
        {"TwoFaultyColumnsNameTheFirstColumn",
         [](json& d) {
             // The text holds the keys in alphabetical order: abilityDescription before health.
             d["cardDataBaseData"][2]["abilityDescription"] = 5;
             d["cardDataBaseData"][2]["health"] = "x";
             return Dump(d);
         }},
        {"MoreRowsThanTheGameCanUse",
         [](json& d) {
             const json stats = d["playerStatsData"][0];
             for (std::size_t i = 0; i < GameDataManager::maxStartingDecks; ++i) {
                 d["playerStatsData"].push_back(stats);
             }
             return Dump(d);
         }},
        {"ArraysOutOfTheirUsualOrder",
         [](json& d) {
             std::string text = "{";
             for (const char* key : {"cardSynergyData", "characterDataBaseData", "dungeonDecksData",
                                     "equipmentDataBaseData"}) {
                 text += "\"" + std::string(key) + "\":" + d[key].dump() + ",";
                 d.erase(key);
             }
             return text + Dump(d).substr(1);
         }},
    };
}

class GameDataReaders : public ::testing::TestWithParam<ReadableText> {};

}  // namespace

TEST_P(GameDataReaders, TakeTheTextWithoutATreeAndLoadWhatATreeLoads) {
    json database = Fixture();
    const std::string text = GetParam().make(database);

    std::unique_ptr<GameDataManager> straight, tree;
    std::string directLines, treeLines;
    {
        LogCapture log;
        straight = Load(text);
        directLines = AllLines(log);
    }
    {
        LogCapture log;
        tree = Load(ThroughATree(text));
        treeLines = AllLines(log);
    }

    EXPECT_TRUE(straight->readWithoutATree);
    EXPECT_FALSE(tree->readWithoutATree);
    EXPECT_EQ(Loaded(*straight), Loaded(*tree));
    EXPECT_EQ(directLines, treeLines);
}

INSTANTIATE_TEST_SUITE_P(GameData, GameDataReaders, ::testing::ValuesIn(ReadableTexts()),
                         LabelOf<ReadableText>);

TEST(GameDataReaders, AColumnGivenTwiceKeepsItsLastValue) {
    json database = Fixture();
    std::string text = Dump(database);
    const std::string health = "\"health\":3";
    ASSERT_NE(text.find(health), std::string::npos);
    text.replace(text.find(health), health.size(), "\"health\":\"x\",\"health\":7");
    LogCapture log;
    auto manager = Load(text);
    EXPECT_TRUE(log.lines().empty()) << AllLines(log);
    EXPECT_EQ(CardIn(*manager, Name::Dagger).health, 7);
}

// ---- Each card row converted once ----------------------------------------------------------

namespace {

struct ConversionCase {
    std::string label;
    // Turns the fixture into the database text.
    std::function<std::string(json&)> make;
    std::size_t conversions;
    std::size_t cards;
};

std::vector<ConversionCase> ConversionCases() {
    return {
        {"FromTheText", [](json& d) { return Dump(d); }, 6, 6},
        {"ThroughATree", [](json& d) { return ThroughATree(Dump(d)); }, 6, 6},
        // Converting the row is what finds the fault: it is not tried again for the database.
        {"ARowWhoseAbilitiesDoNotConvert",
         [](json& d) {
             d["cardDataBaseData"][1]["abilityActionAmount"] = "two";
             return Dump(d);
         },
         6, 5},
        // A column that cannot be read stops the row before it is converted at all.
        {"ARowWithAColumnOfTheWrongKind",
         [](json& d) {
             d["cardDataBaseData"][2]["health"] = "x";
             return Dump(d);
         },
         5, 5},
    };
}

class GameDataCardConversions : public ::testing::TestWithParam<ConversionCase> {};

}  // namespace

TEST_P(GameDataCardConversions, HappenOnceForEachRowRead) {
    json database = Fixture();
    const std::string text = GetParam().make(database);
    LogCapture log;
    auto manager = Load(text);
    EXPECT_EQ(manager->cardRowConversions, GetParam().conversions);
    EXPECT_EQ(manager->cardDatabase.size(), GetParam().cards);
}

INSTANTIATE_TEST_SUITE_P(GameData, GameDataCardConversions, ::testing::ValuesIn(ConversionCases()),
                         LabelOf<ConversionCase>);

// ---- Locale -------------------------------------------------------------------------------

namespace {

// Switches the C and C++ number formats to a comma locale while it lives, when one exists.
class CommaLocale {
public:
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                try {
                    previousGlobal = std::locale::global(std::locale(name));
                } catch (const std::runtime_error&) {
                }
                active = true;
                return;
            }
        }
    }
    ~CommaLocale() {
        if (active) {
            std::setlocale(LC_ALL, "C");
            std::locale::global(previousGlobal);
        }
    }
    bool active = false;

private:
    std::locale previousGlobal;
};

}  // namespace

TEST(GameDataLocale, DecimalsReadTheSameUnderACommaLocale) {
    CommaLocale locale;
    if (!locale.active) {
        GTEST_SKIP() << "no comma locale is installed";
    }
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    auto manager = Load(FixtureText());
    EXPECT_EQ(CardIn(*manager, Name::Dagger).difficulty, 0.5f);
    EXPECT_EQ(CardIn(*manager, Name::Fireball).difficulty, 10.75f);
    EXPECT_EQ(CardIn(*manager, Name::Sword).complexity, 0.125f);
    auto copy = manager->GetCardDataFromCardDatabaseByCardName(Name::Dagger);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->complexity, 1.25f);
}

// ---- Start-up -----------------------------------------------------------------------------

namespace {

class GameDataStartup : public ::testing::Test {
protected:
    GameDataManager* Create(std::string text) {
        auto* manager = platform::SceneManager::Get().sceneRoot().CreateChild<GameDataManager>();
        manager->gameDataJson = std::move(text);
        manager->progressStoreIsInit = [this] { return storeIsInit; };
        return manager;
    }

    bool storeIsInit = false;
    Harness harness;
};

}  // namespace

TEST_F(GameDataStartup, WaitsForTheProgressStoreHoweverEarlyItStarts) {
    GameDataManager* manager = Create(FixtureText());
    harness.StepFrames(30);
    EXPECT_FALSE(manager->dataIsLoaded);
    EXPECT_TRUE(manager->cardDatabase.empty());
    EXPECT_TRUE(manager->gameData.cardDataBaseData.empty());

    storeIsInit = true;
    harness.StepFrames(1);
    EXPECT_EQ(manager->cardDatabase.size(), 6u);
    EXPECT_FALSE(manager->dataIsLoaded);
    harness.StepFrames(1);
    EXPECT_TRUE(manager->dataIsLoaded);
}

TEST_F(GameDataStartup, LoadsOnTheFirstFrameWhenTheStoreIsAlreadyReady) {
    storeIsInit = true;
    GameDataManager* manager = Create(FixtureText());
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
    ASSERT_TRUE(progress->isInit);
    harness.StepFrames(2);
    EXPECT_TRUE(manager->dataIsLoaded);
    EXPECT_EQ(manager->cardDatabase.size(), 6u);
}

TEST_F(GameDataStartup, ABrokenFileStillEndsLoading) {
    storeIsInit = true;
    for (const std::string& text :
         {std::string("{ not json"), std::string(R"({"cardDataBaseData": [{"health": 1e400}]})"),
          "{\"cardDataBaseData\": " + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        SCOPED_TRACE(text.substr(0, 40));
        LogCapture log;
        GameDataManager* manager = Create(text);
        harness.StepFrames(2);
        EXPECT_TRUE(manager->dataIsLoaded);
        EXPECT_TRUE(manager->cardDatabase.empty());
        EXPECT_EQ(log.Count(Log::Level::Error), 1);
        platform::DestroyImmediate(manager);
        harness.StepFrames(1);
    }
}

TEST_F(GameDataStartup, ASecondManagerLeavesTheFirstInPlace) {
    storeIsInit = true;
    GameDataManager* first = Create(FixtureText());
    harness.StepFrames(2);
    Create("{ not json");
    harness.StepFrames(3);
    EXPECT_EQ(GameDataManager::Instance(), first);
    EXPECT_TRUE(first->dataIsLoaded);
    EXPECT_EQ(first->cardDatabase.size(), 6u);
}

// ---- The file -----------------------------------------------------------------------------

TEST(GameDataFile, ReadsTheWholeText) {
    auto text = GameDataManager::ReadGameDataFile(testing_support::FixtureDirectory() /
                                                  "gamedata-small.json");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, FixtureText());
}

TEST(GameDataFile, AMissingFileIsOneErrorNamingThePath) {
    LogCapture log;
    auto text = GameDataManager::ReadGameDataFile("/nonexistent/tarnwick/gamedata.json");
    EXPECT_FALSE(text.has_value());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Log::Level::Error);
    EXPECT_TRUE(log.Contains("/nonexistent/tarnwick/gamedata.json"));
}

TEST(GameDataFile, TheShippedDatabaseLivesInTheAssets) {
    auto path = GameDataManager::DefaultGameDataPath();
    EXPECT_EQ(path.filename(), "gamedata.json");
    EXPECT_EQ(path.parent_path(), AssetDirectory());
}
