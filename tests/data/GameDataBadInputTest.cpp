// Faulty game-data files: each fault is reported once and the rest of the file still loads.

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/GameDataLoading.h"
#include "data/GameDataManager.h"
#include "support/Harness.h"

using nlohmann::json;
using platform::Log;
using testing_support::LogCapture;
using Name = Card::CardName;
using namespace game_data_loading;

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

INSTANTIATE_TEST_SUITE_P(GameData, GameDataBadInput, ::testing::ValuesIn(BadInputs()),
                         LabelOf<BadInput>);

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
