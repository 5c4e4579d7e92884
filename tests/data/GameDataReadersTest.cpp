// The two ways of reading the game-data text agree, and each card row is converted once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/Card.h"
#include "data/GameDataLoading.h"
#include "data/GameDataManager.h"
#include "platform/Json.h"
#include "support/Harness.h"

using nlohmann::json;
using testing_support::LogCapture;
using Name = Card::CardName;
using namespace game_data_loading;

// ---- Read from the text or from a tree ----------------------------------------------------

namespace {

// The same database with its card array given twice, the first time as null: a tree keeps the
// second, but the reader that takes rows straight from the text stops at a key given twice, so
// this text is always read through a tree.
std::string ThroughATree(const std::string& text) {
    // Dropping the first character removes the text's opening brace, so {"a":1} becomes
    // {"cardDataBaseData": null, "a":1}. The text must therefore start with its brace and hold at
    // least one key, or the comma would stand before the closing brace.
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
    // The databases above hold converted rows, while these are strings of the rows as they were
    // read. They go in by array and row order, so a row missing from one load shows up as a
    // difference.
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
    // The indent of one puts each value on its own line, which lets a failed comparison show the
    // lines that differ and not one long string.
    return all.dump(1);
}

struct ReadableText {
    std::string label;
    // Turns the fixture into the database text.
    std::function<std::string(json&)> make;
};

// The straight reader has to manage each of these texts without falling back to a tree, because
// the test asserts that as well. A text that gives a top-level key twice does not belong here.
std::vector<ReadableText> ReadableTexts() {
    return {
        {"TheFixture", [](json& d) { return Dump(d); }},
        {"KeysNothingReadsHoldingNestedValues",
         [](json& d) {
             // The unread key holds an object with an array, another object and a null inside. The
             // reader has to skip all of it to the matching brace, or it would lose its place for
             // the arrays that follow.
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
             // This amount and the negative one below lie outside the 32-bit range, which ends at
             // 2147483647, so two readers that narrowed or refused them differently would be told
             // apart.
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
             // With two faults in one row, both ways have to complain about the same column, since
             // the test compares the log lines too.
             d["cardDataBaseData"][2]["health"] = "x";
             return Dump(d);
         }},
        {"MoreRowsThanTheGameCanUse",
         [](json& d) {
             // This is a copy and not a reference, because the array may move its rows when it
             // grows. The row already there plus maxStartingDecks copies makes at least one row
             // more than the limit.
             const json stats = d["playerStatsData"][0];
             for (std::size_t i = 0; i < GameDataManager::maxStartingDecks; ++i) {
                 d["playerStatsData"].push_back(stats);
             }
             return Dump(d);
         }},
        {"ArraysOutOfTheirUsualOrder",
         [](json& d) {
             // Four arrays are written by hand at the front and erased from the tree, so no key
             // appears twice in the joined text. Every piece ends in a comma, and the rest of the
             // dump follows without its opening brace.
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

// The same text is loaded twice, once as it is and once with the prefix that forces a tree, and
// both the loaded data and the log must match. Faulty rows thus need no expected values of their
// own: the tree's result is the measure.
TEST_P(GameDataReaders, TakeTheTextWithoutATreeAndLoadWhatATreeLoads) {
    json database = Fixture();
    const std::string text = GetParam().make(database);

    std::unique_ptr<GameDataManager> straight, tree;
    std::string directLines, treeLines;
    {
        // Each load has its own capture in its own scope, so the lines of one cannot end up among
        // the lines of the other.
        LogCapture log;
        straight = Load(text);
        directLines = AllLines(log);
    }
    {
        LogCapture log;
        tree = Load(ThroughATree(text));
        treeLines = AllLines(log);
    }

    // These two checks give the comparison below its meaning. If the straight load had fallen back
    // to a tree, the tree reader would only be compared with itself.
    EXPECT_TRUE(straight->readWithoutATree);
    EXPECT_FALSE(tree->readWithoutATree);
    EXPECT_EQ(Loaded(*straight), Loaded(*tree));
    EXPECT_EQ(directLines, treeLines);
}

// The last argument names the cases. Googletest needs such names to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(GameData, GameDataReaders, ::testing::ValuesIn(ReadableTexts()),
                         LabelOf<ReadableText>);

TEST(GameDataReaders, AColumnGivenTwiceKeepsItsLastValue) {
    json database = Fixture();
    std::string text = Dump(database);
    const std::string health = "\"health\":3";
    ASSERT_NE(text.find(health), std::string::npos);
    // The edit is made in the text because a tree cannot hold one key twice. The first value is of
    // the wrong kind, yet no line may be logged for it, as the 7 after it takes its place. The
    // assertion above matters because replacing at npos would throw.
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
    // Counts attempts, including those that fail, while the next field counts the cards that
    // reached the database. Of the fixture's six rows, a bad ability amount gives 6 and 5, and an
    // unreadable column gives 5 and 5.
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
    // The database size alone would not reveal a row converted twice. For the plain fixture, a
    // second pass over the rows would leave this count at 12 and not 6.
    EXPECT_EQ(manager->cardRowConversions, GetParam().conversions);
    EXPECT_EQ(manager->cardDatabase.size(), GetParam().cards);
}

INSTANTIATE_TEST_SUITE_P(GameData, GameDataCardConversions, ::testing::ValuesIn(ConversionCases()),
                         LabelOf<ConversionCase>);
