// The game database that ships with the game: it loads without a complaint and keeps every rule
// that the loader trusts it to keep. Each failure names the row that breaks the rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/Card.h"
#include "data/AssetPaths.h"
#include "data/ColumnText.h"
#include "data/GameDataManager.h"
#include "data/Tavern.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"
#include "progression/TavernGenerator.h"
#include "support/Harness.h"

using nlohmann::json;
using testing_support::LogCapture;
using Name = Card::CardName;
using Trigger = CardAbility::AbilityTrigger;
using Filter = CardAbility::AbilityTargetFilter;
using Action = CardAbility::AbilityActionType;

namespace {

// Passed both to Rows and to RowName, so a failure message shows the same array key that the rows
// were read from.
constexpr const char* kCards = "cardDataBaseData";
// Taken from the loader rather than repeated here, so the range check on dungeon ids moves with
// the loader's own bound.
constexpr int kMaxDungeonDecks = GameDataManager::maxDungeonDecks;

// Owned copies: the texts split here are temporaries of the JSON rows.
std::string Trim(std::string_view text) {
    return std::string(column_text::Trim(text));
}

std::vector<std::string> Split(std::string_view text, char separator) {
    auto pieces = column_text::Split(text, separator);
    // The iterator range copies each piece into a std::string of its own before the local pieces
    // goes away, so the result does not depend on how long the argument lives.
    return {pieces.begin(), pieces.end()};
}

// A file that cannot be opened gives an empty string and no exception. The JSON parse of that text
// then fails quietly, and the test that uses it reports the problem through its is_object check.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The static local reads the file once per process, and the tests share that one copy. A failed
// read turns into an empty text, which the first test below asserts against with the path it
// tried.
const std::string& ShippedText() {
    static const std::string text =
        GameDataManager::ReadGameDataFile(GameDataManager::DefaultGameDataPath()).value_or("");
    return text;
}

// The last argument, false, turns off parse exceptions: bad JSON gives a discarded value for which
// is_object() is false. The tree lives until the process ends and is not changed, so helpers such
// as CardRowsByName and Candidates may hand out pointers into it.
const json& Shipped() {
    static const json database = json::parse(ShippedText(), nullptr, false);
    return database;
}

// Parsed once and without exceptions, in the same way as Shipped(). The text is an object that
// maps a key, such as a card name, to the English string for it.
const json& EnglishTexts() {
    static const json texts =
        json::parse(ReadText(AssetDirectory() / "localisation" / "English.json"), nullptr, false);
    return texts;
}

// Gives the array stored under key, or one shared empty array when the database is no object, the
// key is absent or its value is not an array. Callers can therefore loop without checks, but a
// loop over no rows also finds no problem. IsAJsonObjectWithEverySixteenArrays is the test that
// reports a missing or empty array.
const json& Rows(const char* key) {
    static const json none = json::array();
    const json& database = Shipped();
    // When the database is not an object, the end iterator stands in for a failed look-up, so the
    // next line has a single condition for "not found".
    auto found = database.is_object() ? database.find(key) : database.end();
    // Both outcomes are const objects of the same type, so this returns a reference and copies no
    // array. Pointers to the rows stay usable after the call for that reason.
    return found != database.end() && found->is_array() ? *found : none;
}

// A column that is absent or holds something other than a string reads as an empty string. Callers
// cannot tell that from a column that is really empty, so a check that needs text has to refuse
// the empty string.
std::string Text(const json& row, const char* column) {
    auto found = row.find(column);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A column that is absent, or holds text or a fraction such as 2.5, reads as 0. A rule for which 0
// is a good value therefore lets a missing column pass, while a rule such as "at least 1" catches
// it.
int Number(const json& row, const char* column) {
    auto found = row.find(column);
    return found != row.end() && found->is_number_integer() ? found->get<int>() : 0;
}

// "cardDataBaseData[12] (Dagger)": where a broken row is.
std::string RowName(const char* key, std::size_t index, const json& row) {
    std::string name;
    // The first column with text wins, so the order matters for rows that carry several. A
    // character row has both characterName and equipmentItem and is shown by its character.
    for (const char* column : {"cardName", "characterName", "equipmentItem", "bucketName"}) {
        if (!Text(row, column).empty()) {
            name = " (" + Text(row, column) + ")";
            break;
        }
    }
    // Number gives 0 for a missing column, and 0 is a real player id, so contains has to decide
    // whether the row belongs to a player at all. Ids are used only for rows without a name; a
    // playerDeckData row is shown by its card.
    if (name.empty() && row.contains("playerID")) {
        name = " (player " + std::to_string(Number(row, "playerID")) + ")";
    }
    if (name.empty() && row.contains("dungeonID")) {
        name = " (dungeon " + std::to_string(Number(row, "dungeonID")) + ")";
    }
    // The index counts from 0 and is the position in the JSON array, so the row can be found in
    // the file even when it has no usable name.
    return std::string(key) + "[" + std::to_string(index) + "]" + name;
}

// Puts every problem on an indented line of its own. The tests collect their problems and expect
// the list to be empty at the end, so one run shows all broken rows and not just the first.
std::string Report(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& problem : problems) {
        text += "\n  " + problem;
    }
    return text;
}

// Wraps the look-up as a plain yes or no. Every instantiation has the same signature, which lets
// one table of columns hold checks for many different enumerations.
template <platform::NamedEnum E>
bool IsName(std::string_view name) {
    return platform::EnumFromName<E>(name).has_value();
}

// The parsed abilities of one card row, piece by piece.
struct RowAbility {
    std::string trigger;
    // The comma-separated pieces of this ability's own group, in file order. The order matters to
    // EveryCardReferenceHasACardRow, which takes the card to create from the first one.
    std::vector<std::string> filters;
    std::string action;
    // Kept as text so that a malformed amount can be quoted in the message; Integer converts it
    // where a number is needed.
    std::string amount;
};

// The four ability columns run in parallel: pieces split at '/' belong together by position, and
// the filter piece is split again at ','. With triggers "T1/T2" and filters "F1,F2/F3", the first
// ability gets T1 with F1 and F2, the second gets T2 with F3.
std::vector<RowAbility> AbilitiesOf(const json& row) {
    std::vector<RowAbility> abilities;
    // A row without the flag counts as having no abilities, whatever its ability columns hold.
    if (!row.value("hasCardAbility", false)) {
        return abilities;
    }
    auto triggers = Split(Text(row, "abilityTrigger"), '/');
    auto filters = Split(Text(row, "abilityTargetFilter"), '/');
    auto actions = Split(Text(row, "abilityActionType"), '/');
    auto amounts = Split(Text(row, "abilityActionAmount"), '/');
    // The triggers decide how many abilities there are. A shorter column leaves its missing pieces
    // empty, and surplus pieces in a longer one are dropped.
    // CardNumbersAndAbilityColumnsAreWellFormed compares the raw counts before it calls this,
    // since the result no longer shows such a difference.
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        RowAbility ability;
        ability.trigger = triggers[i];
        ability.filters = i < filters.size() ? Split(filters[i], ',') : std::vector<std::string>{};
        ability.action = i < actions.size() ? actions[i] : "";
        ability.amount = i < amounts.size() ? amounts[i] : "";
        abilities.push_back(ability);
    }
    return abilities;
}

// Accepts a text only if all of it is one int. "+3" gives 3 and "-2" gives -2, while an empty
// text, "3x" or a number too large for int gives nothing.
std::optional<int> Integer(std::string_view text) {
    // std::from_chars takes a minus sign but no plus sign, so a leading plus has to go first. A
    // lone "+" becomes empty here and is refused below.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character it cannot use: for "3x" it reads 3
    // and end points at the x. Comparing end with the end of the text is what refuses such
    // leftovers.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Digits, a point and digits, with an optional minus sign in front.
std::optional<float> Decimal(const std::string& text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // The digits begin behind the optional minus sign. For "-1.5" start is 1 and point is 2, so
    // there is one digit on either side of the point.
    const std::size_t start = text.starts_with('-') ? 1 : 0;
    const std::size_t point = text.find('.', start);
    // Refuses "5", which has no point, ".5", which has no digit before it, and "5.", which has
    // none after it.
    if (point == std::string::npos || point == start || point + 1 == text.size()) {
        return std::nullopt;
    }
    // Only the first point is exempt, so the second one in "1.5.2" fails the digit check, as does
    // a letter, a space or an exponent. Without this pass std::stof would read the front of such a
    // text and ignore the rest.
    for (std::size_t i = start; i < text.size(); ++i) {
        if (i != point && !isDigit(text[i])) {
            return std::nullopt;
        }
    }
    return std::stof(text);
}

// The first card row of each name, as the card look-up finds it.
std::map<std::string, const json*> CardRowsByName() {
    std::map<std::string, const json*> rows;
    for (const json& row : Rows(kCards)) {
        // emplace leaves an existing key alone, so the first of several rows with one name stays
        // in the map. The pointer leads into the static tree behind Rows and outlives the map.
        rows.emplace(Text(row, "cardName"), &row);
    }
    return rows;
}

// Family names without their tier digit. The tests append 1 to 3 to get card names, which makes
// thirty cards for these ten families, and FamilyOf goes the other way.
const std::vector<std::string>& NeutralFamilies() {
    static const std::vector<std::string> families = {
        "DamageDealer", "MonsterSpawner", "MonsterHealer", "MonsterEnergy", "Freezer",
        "Shocker",      "Curser",         "Burner",        "Blocker",       "ExtraDamageDealer"};
    return families;
}

// What a tavern level lets the monster pool choose at its most modest: the base values plus
// the smallest modifiers of that level.
struct CandidateLimit {
    // Used in failure messages only; Candidates selects by the two values below.
    int level = 0;
    // Both limits are inclusive: a card whose value equals the limit is still a candidate.
    float difficulty = 0;
    float complexity = 0;
};

// Picks the scored Monster minions that a limit admits. With a limit of 1.5 for both values, a
// card of difficulty 1.5 and complexity 1.0 is taken, and one of difficulty 2.0 is left out. The
// callers then reduce the result to families or compare it with a list of names.
std::vector<const json*> Candidates(const CandidateLimit& limit) {
    std::vector<const json*> candidates;
    for (const json& row : Rows(kCards)) {
        auto difficulty = Decimal(Text(row, "difficulty"));
        auto complexity = Decimal(Text(row, "complexity"));
        // The two optionals are tested before they are dereferenced. A row whose difficulty or
        // complexity is not a decimal is left out here, and
        // CardNumbersAndAbilityColumnsAreWellFormed is the test that names it.
        if (Text(row, "cardClass") == "Monster" && Text(row, "cardType") == "Minion" &&
            Number(row, "score") != 0 && difficulty && complexity &&
            *difficulty <= limit.difficulty && *complexity <= limit.complexity) {
            candidates.push_back(&row);
        }
    }
    return candidates;
}

// Cuts off the last character, which is taken to be a one-digit tier: "MonsterHealer2" becomes
// "MonsterHealer". An empty name is returned as it is, before size() - 1 could wrap around.
std::string FamilyOf(const std::string& cardName) {
    return cardName.empty() ? cardName : cardName.substr(0, cardName.size() - 1);
}

}  // namespace

// ---- Loading ----------------------------------------------------------------------------

TEST(ShippedGameData, IsAJsonObjectWithEverySixteenArrays) {
    ASSERT_FALSE(ShippedText().empty()) << GameDataManager::DefaultGameDataPath();
    ASSERT_TRUE(Shipped().is_object()) << "assets/gamedata.json is not a JSON object";
    for (const char* key :
         {"cardDataBaseData", "equipmentDataBaseData", "equipmentUnlockDataBaseData",
          "tavernTraitDataBaseData", "tavernCharmDataBaseData", "tavernQuestDataBaseData",
          "bountyRewardDataBaseData", "treasureEventDataBaseData", "characterDataBaseData",
          "characterAchievementDataBaseData", "playerStatsData", "playerDeckData",
          "dungeonDecksData", "dungeonSpawnPoolsData", "cardBucketData", "cardSynergyData"}) {
        // This has to be an ASSERT: operator[] on a const JSON object must not be asked for a key
        // that is absent, and the next two lines use it.
        ASSERT_TRUE(Shipped().contains(key)) << "missing array " << key;
        EXPECT_TRUE(Shipped()[key].is_array()) << key << " is not an array";
        // Most other tests loop over rows and collect problems, so an empty table would pass them
        // without a word. It is caught here.
        EXPECT_FALSE(Shipped()[key].empty()) << key << " has no rows";
    }
}

// Runs the real loader over the shipped text, ParseGameData first and CreateGameData after it, and
// compares what comes out with the raw JSON. Two things must hold: nothing was logged, and no row
// of the compared tables was lost on the way.
TEST(ShippedGameData, LoadsWithoutAComplaintAndKeepsEveryRow) {
    // Declared before the manager, so that the capture is in place for whatever the manager logs
    // from its construction on.
    LogCapture log;
    GameDataManager manager;
    manager.gameDataJson = ShippedText();
    ASSERT_TRUE(manager.ParseGameData());
    manager.CreateGameData();

    // Only the text of each captured line is copied, because Report takes plain strings.
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) {
        lines.push_back(line.text);
    }
    EXPECT_TRUE(lines.empty()) << "the loader complained:" << Report(lines);
    // Start-up takes the rows straight from the text, without a parsed tree.
    EXPECT_TRUE(manager.readWithoutATree);
    // And converts each card row once.
    EXPECT_EQ(manager.cardRowConversions, Rows(kCards).size());
    // The raw row count is the yardstick: if the loader left out a row, its table would be shorter
    // than the array it came from.
    EXPECT_EQ(manager.cardDatabase.size(), Rows(kCards).size());
    EXPECT_EQ(manager.equipmentDatabase.size(), Rows("equipmentDataBaseData").size());
    EXPECT_EQ(manager.characterDatabase.size(), Rows("characterDataBaseData").size());
    // Decks are counted against playerStatsData, which has one row per player, and not against
    // playerDeckData, whose rows are the single cards of those decks.
    EXPECT_EQ(manager.playerDecks.size(), Rows("playerStatsData").size());
    EXPECT_EQ(manager.cardSynergyDatabase.size(), Rows("cardSynergyData").size());
    const json& characters = Rows("characterDataBaseData");
    // Bounded by both sizes because the comparison of the sizes above is an EXPECT and lets the
    // test go on; a shorter table must not be indexed past its end here.
    for (std::size_t i = 0; i < manager.characterDatabase.size() && i < characters.size(); ++i) {
        EXPECT_EQ(manager.characterDatabase[i].cards.size(),
                  Split(Text(characters[i], "cards"), ',').size())
            << RowName("characterDataBaseData", i, characters[i]);
    }
}

// ---- Names --------------------------------------------------------------------------------

TEST(ShippedGameData, EveryEnumerationNameExists) {
    // One entry per column of names, all checked by the same loop. A new column that holds
    // enumeration names needs an entry in the table below to be covered.
    struct Column {
        const char* key;
        const char* column;
        // IsName for the enumeration of this very column, so a name that exists only in some other
        // enumeration is still reported.
        std::function<bool(std::string_view)> isName;
        char separator;  // 0: one name
    };
    const std::vector<Column> columns = {
        {kCards, "cardName", IsName<Card::CardName>, 0},
        {kCards, "cardGroup", IsName<Card::CardGroup>, 0},
        {kCards, "cardClass", IsName<Card::CardClass>, 0},
        {kCards, "cardType", IsName<Card::CardType>, 0},
        {"equipmentDataBaseData", "equipmentItem", IsName<Equipment::EquipmentItem>, 0},
        {"equipmentDataBaseData", "equipmentType", IsName<Equipment::EquipmentType>, 0},
        {"equipmentDataBaseData", "equipmentItemShapeType",
         IsName<GridItemGeneratorEnumerations::ItemShapeType>, 0},
        {"equipmentUnlockDataBaseData", "equipmentItem", IsName<Equipment::EquipmentItem>, 0},
        {"equipmentUnlockDataBaseData", "equipmentUnlockTaskType",
         IsName<EquipmentUnlockData::EquipmentUnlockTaskType>, 0},
        {"tavernTraitDataBaseData", "tavernTraitType", IsName<TavernTrait::TavernTraitType>, 0},
        {"tavernCharmDataBaseData", "tavernCharmType", IsName<TavernCharm::TavernCharmType>, 0},
        {"tavernQuestDataBaseData", "tavernQuestType", IsName<TavernQuest::TavernQuestType>, 0},
        {"bountyRewardDataBaseData", "bountyRewardType", IsName<BountyReward::BountyRewardType>, 0},
        {"treasureEventDataBaseData", "treasureEventType", IsName<TreasureEvent::TreasureEventType>,
         0},
        {"characterDataBaseData", "characterName", IsName<Character::CharacterName>, 0},
        {"characterDataBaseData", "equipmentItem", IsName<Equipment::EquipmentItem>, 0},
        {"characterDataBaseData", "cards", IsName<Card::CardName>, ','},
        {"characterAchievementDataBaseData", "characterAchievementType",
         IsName<CharacterAchievement::CharacterAchievementType>, 0},
        {"playerDeckData", "cardName", IsName<Card::CardName>, 0},
        {"dungeonDecksData", "cardName", IsName<Card::CardName>, 0},
        {"dungeonSpawnPoolsData", "cardNames", IsName<Card::CardName>, ','},
        {"cardBucketData", "cards", IsName<Card::CardName>, ','},
        {"cardSynergyData", "cardName", IsName<Card::CardName>, 0},
        {"cardSynergyData", "synergyCards", IsName<Card::CardName>, ','},
    };
    std::vector<std::string> problems;
    for (const Column& c : columns) {
        const json& rows = Rows(c.key);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string value = Text(rows[i], c.column);
            // Only synergyCards may be blank; a blank list in another column goes on to the check
            // below. The column is compared as a string_view because comparing two const char*
            // would compare addresses and not text.
            if (c.separator != 0 && Trim(value).empty() &&
                std::string_view(c.column) == "synergyCards") {
                continue;  // a card may go well with nothing
            }
            // Without a separator the value stays whole as a list of one, so single names and
            // lists share the loop below. A comma in a single-name column is then part of the name
            // and makes it unknown.
            std::vector<std::string> pieces =
                c.separator == 0 ? std::vector<std::string>{value} : Split(value, c.separator);
            for (const auto& piece : pieces) {
                if (!c.isName(piece)) {
                    problems.push_back(RowName(c.key, i, rows[i]) + ": " + c.column + " \"" +
                                       piece + "\" is not a name of its enumeration");
                }
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// Counts the rows by name and then walks the enumeration rather than the rows. That way a name
// without a row shows up as 0 and a duplicate as 2 or more. Rows whose name is outside the
// enumeration are left to EveryEnumerationNameExists.
TEST(ShippedGameData, EveryCardNameHasExactlyOneCardRow) {
    std::map<std::string, int> rowsPerName;
    for (const json& row : Rows(kCards)) {
        ++rowsPerName[Text(row, "cardName")];
    }
    std::vector<std::string> problems;
    for (const auto& entry : platform::EnumEntries<Card::CardName>()) {
        // operator[] adds a missing name with a count of 0, which is just the number the message
        // needs.
        int count = rowsPerName[std::string(entry.name)];
        if (count != 1) {
            problems.push_back(std::string(entry.name) + " has " + std::to_string(count) +
                               " card rows");
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// Goes a step beyond EveryEnumerationNameExists: a name can belong to the enumeration and still
// have no row in the card table. Both the columns that list cards and the abilities that create
// them are followed to a row.
TEST(ShippedGameData, EveryCardReferenceHasACardRow) {
    auto cards = CardRowsByName();
    struct Column {
        const char* key;
        const char* column;
        char separator;
    };
    std::vector<std::string> problems;
    for (const Column& c :
         {Column{"characterDataBaseData", "cards", ','}, Column{"playerDeckData", "cardName", 0},
          Column{"dungeonDecksData", "cardName", 0},
          Column{"dungeonSpawnPoolsData", "cardNames", ','}, Column{"cardBucketData", "cards", ','},
          Column{"cardSynergyData", "cardName", 0},
          Column{"cardSynergyData", "synergyCards", ','}}) {
        const json& rows = Rows(c.key);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string value = Text(rows[i], c.column);
            // A blank list refers to no card, so there is nothing to follow. Whether a list may be
            // blank is decided elsewhere; starting cards, for one, are required by
            // EveryCharacterHasOneRowAndATierOneClassItemRow.
            if (c.separator != 0 && Trim(value).empty()) {
                continue;
            }
            for (const auto& piece :
                 c.separator == 0 ? std::vector<std::string>{value} : Split(value, c.separator)) {
                if (!cards.count(piece)) {
                    problems.push_back(RowName(c.key, i, rows[i]) + ": " + c.column + " names \"" +
                                       piece + "\", which has no card row");
                }
            }
        }
    }
    // Cards that abilities create by name: the first filter names them.
    const json& rows = Rows(kCards);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const auto& ability : AbilitiesOf(rows[i])) {
            // For these four actions the first filter must name the card to create. An action that
            // works the same way has to be added here, or its card goes unchecked.
            bool createsByName =
                ability.action == "SpawnMonster" || ability.action == "AddCardBasedOnEnergy" ||
                ability.action == "AddCardsOfName" || ability.action == "LootCardOfName";
            if (!createsByName) {
                continue;
            }
            std::string first = ability.filters.empty() ? "" : ability.filters.front();
            // rfind from position 0 matches only at the very start, so this tests for the prefix.
            // "Name_" is five characters long, and substr(5) turns "Name_Dagger" into "Dagger".
            // The prefix test has to come first, because substr(5) throws on a text shorter than
            // five characters.
            if (first.rfind("Name_", 0) != 0 || !cards.count(first.substr(5))) {
                problems.push_back(RowName(kCards, i, rows[i]) + ": " + ability.action +
                                   " needs a first filter Name_ of a card with a row, has \"" +
                                   first + "\"");
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// ---- Card rows ------------------------------------------------------------------------------

TEST(ShippedGameData, CardNumbersAndAbilityColumnsAreWellFormed) {
    std::vector<std::string> problems;
    const json& rows = Rows(kCards);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        std::string where = RowName(kCards, i, row);
        for (const char* column : {"difficulty", "complexity"}) {
            if (!Decimal(Text(row, column))) {
                problems.push_back(where + ": " + column + " \"" + Text(row, column) +
                                   "\" is not a decimal number with a point");
            }
        }
        // Both -1 and 0 pass here. The tests for neutral monsters and bosses ask for at least 1 on
        // the cards that need health.
        if (Number(row, "health") < -1) {
            problems.push_back(where + ": health below -1");
        }
        // The rest concerns abilities. A row without the flag has its number columns checked, but
        // not its ability columns.
        if (!row.value("hasCardAbility", false)) {
            continue;
        }
        // Counts the pieces in the raw columns, since AbilitiesOf fills up or drops pieces to fit
        // the triggers and would hide a difference.
        std::size_t counts[4] = {};
        const char* columns[4] = {"abilityTrigger", "abilityTargetFilter", "abilityActionType",
                                  "abilityActionAmount"};
        for (int c = 0; c < 4; ++c) {
            counts[c] = Split(Text(row, columns[c]), '/').size();
        }
        if (counts[1] != counts[0] || counts[2] != counts[0] || counts[3] != counts[0]) {
            problems.push_back(where + ": ability columns hold " + std::to_string(counts[0]) +
                               ", " + std::to_string(counts[1]) + ", " + std::to_string(counts[2]) +
                               " and " + std::to_string(counts[3]) + " pieces");
            // With uneven columns the pieces no longer pair up by position, so checking them one
            // by one would blame the wrong ability. The count is reported alone.
            continue;
        }
        auto abilities = AbilitiesOf(row);
        for (std::size_t a = 0; a < abilities.size(); ++a) {
            const RowAbility& ability = abilities[a];
            // Messages count abilities from 1, while the # marks in the card texts count them from
            // 0.
            std::string piece = where + " ability " + std::to_string(a + 1);
            if (!IsName<Trigger>(ability.trigger)) {
                problems.push_back(piece + ": trigger \"" + ability.trigger + "\" is unknown");
            }
            for (const auto& filter : ability.filters) {
                if (!IsName<Filter>(filter)) {
                    problems.push_back(piece + ": target filter \"" + filter + "\" is unknown");
                }
            }
            if (!IsName<Action>(ability.action)) {
                problems.push_back(piece + ": action \"" + ability.action + "\" is unknown");
            }
            // Any integer will do for most actions, zero and negative ones included. Only
            // DealRandomDamage is held to a minimum, and only once the amount has proved to be a
            // number, since the second branch dereferences it.
            auto amount = Integer(ability.amount);
            if (!amount) {
                problems.push_back(piece + ": amount \"" + ability.amount + "\" is not an integer");
            } else if (ability.action == "DealRandomDamage" && *amount < 1) {
                problems.push_back(piece +
                                   ": DealRandomDamage needs an amount of at least 1, has " +
                                   ability.amount);
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// Each card needs two texts: for a card called Dagger, "Dagger.name" and "Dagger" itself. The
// second describes the abilities and may point at them with marks such as #0, so its marks are
// compared with the number of abilities in the card row.
TEST(ShippedGameData, EveryCardHasAnEnglishNameAndTextMatchingItsAbilities) {
    const json& texts = EnglishTexts();
    // Stops the test here if the file is missing or broken; otherwise each card would add two
    // lines about texts that are absent.
    ASSERT_TRUE(texts.is_object()) << "assets/localisation/English.json is not a JSON object";
    std::vector<std::string> problems;
    const json& rows = Rows(kCards);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string name = Text(rows[i], "cardName");
        std::string where = RowName(kCards, i, rows[i]);
        // contains comes before operator[], which on a const object requires the key to exist.
        if (!texts.contains(name + ".name") || !texts[name + ".name"].is_string()) {
            problems.push_back(where + ": no English text \"" + name + ".name\"");
        }
        if (!texts.contains(name) || !texts[name].is_string()) {
            problems.push_back(where + ": no English ability text \"" + name + "\"");
            continue;
        }
        std::string text = texts[name].get<std::string>();
        // A card without the ability flag gives 0 here, so any numbered mark in its text is
        // reported.
        std::size_t abilities = AbilitiesOf(rows[i]).size();
        // Each "#" and the digit after it names an ability by its index.
        for (std::size_t at = text.find('#'); at != std::string::npos;
             at = text.find('#', at + 1)) {
            // A "#" that ends the text or stands before something other than a digit is ordinary
            // text. The length is tested first so that the character after it exists when it is
            // read.
            if (at + 1 >= text.size() || text[at + 1] < '0' || text[at + 1] > '9') {
                continue;
            }
            // Indices start at 0: a card with two abilities may show #0 and #1, and #2 is
            // reported. Just one digit is read, so "#12" counts as ability 1 followed by a plain
            // 2.
            if (static_cast<std::size_t>(text[at + 1] - '0') >= abilities) {
                problems.push_back(where + ": text shows #" + text[at + 1] + " but the card has " +
                                   std::to_string(abilities) + " abilities");
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// ---- Characters, decks and items -------------------------------------------------------------

TEST(ShippedGameData, EveryCharacterHasOneRowAndATierOneClassItemRow) {
    // Maps each item name to its first equipment row, so that the class item of a character can be
    // followed to its type and tier.
    std::map<std::string, const json*> equipment;
    for (const json& row : Rows("equipmentDataBaseData")) {
        equipment.emplace(Text(row, "equipmentItem"), &row);
    }
    std::map<std::string, int> rowsPerCharacter;
    std::vector<std::string> problems;
    const json& rows = Rows("characterDataBaseData");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string where = RowName("characterDataBaseData", i, rows[i]);
        ++rowsPerCharacter[Text(rows[i], "characterName")];
        std::string item = Text(rows[i], "equipmentItem");
        // A class item must have a row of type ClassEquipment and tier 1, and its name must end in
        // '1'. The digit matters as much as the tier, because
        // ClassItemFamiliesHaveUnlockRowsForTiersTwoToFour cuts it off to build the names of the
        // higher tiers.
        auto found = equipment.find(item);
        if (found == equipment.end()) {
            problems.push_back(where + ": class item " + item + " has no equipment row");
        } else if (Text(*found->second, "equipmentType") != "ClassEquipment" ||
                   Number(*found->second, "tier") != 1 || item.empty() || item.back() != '1') {
            problems.push_back(where + ": class item " + item +
                               " is not tier 1 of a class item family");
        }
        // The test for card references skips blank lists, so a character without starting cards
        // has to be caught here.
        if (Trim(Text(rows[i], "cards")).empty()) {
            problems.push_back(where + ": no starting cards");
        }
    }
    // Walks the enumeration and not the rows, so a character with no row at all is found as well
    // as one with two.
    for (const auto& entry : platform::EnumEntries<Character::CharacterName>()) {
        if (rowsPerCharacter[std::string(entry.name)] != 1) {
            problems.push_back(std::string(entry.name) + " has " +
                               std::to_string(rowsPerCharacter[std::string(entry.name)]) +
                               " character rows");
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// Takes the names of the tier 1 class items, drops the final '1' and builds the names for tiers 2,
// 3 and 4. An item X1 therefore asks for X2, X3 and X4, each with a row in the equipment table and
// a row in the unlock table.
TEST(ShippedGameData, ClassItemFamiliesHaveUnlockRowsForTiersTwoToFour) {
    std::set<std::string> equipment;
    std::vector<std::string> families;
    for (const json& row : Rows("equipmentDataBaseData")) {
        std::string item = Text(row, "equipmentItem");
        equipment.insert(item);
        if (Text(row, "equipmentType") == "ClassEquipment" && Number(row, "tier") == 1 &&
            !item.empty() && item.back() == '1') {
            families.push_back(item.substr(0, item.size() - 1));
        }
    }
    // The items that characters start with are a second source of families. They count even if
    // their equipment row is absent or has another type, so the higher tiers are asked for in that
    // case too.
    for (const json& row : Rows("characterDataBaseData")) {
        std::string item = Text(row, "equipmentItem");
        if (!item.empty() && item.back() == '1') {
            families.push_back(item.substr(0, item.size() - 1));
        }
    }
    std::set<std::string> unlocks;
    for (const json& row : Rows("equipmentUnlockDataBaseData")) {
        unlocks.insert(Text(row, "equipmentItem"));
    }
    std::vector<std::string> problems;
    // Both sources usually name the same families; going through a set keeps each problem from
    // being reported twice.
    for (const auto& family : std::set<std::string>(families.begin(), families.end())) {
        for (int tier = 2; tier <= 4; ++tier) {
            std::string item = family + std::to_string(tier);
            if (!equipment.count(item)) {
                problems.push_back(item + ": no equipment row");
            }
            if (!unlocks.count(item)) {
                problems.push_back(item + ": no equipmentUnlockDataBaseData row");
            }
        }
    }
    // With no family found, the loop above would check nothing and the test would pass
    // empty-handed.
    EXPECT_FALSE(families.empty());
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// Player ids start at 0 and have exactly one stats row each. Dungeon ids start at 1 and may
// repeat, since each row is one card entry of a deck. Both must run without a gap.
TEST(ShippedGameData, PlayerAndDungeonIdsRunWithoutGaps) {
    std::vector<std::string> problems;
    const json& stats = Rows("playerStatsData");
    std::map<int, int> statsPerId;
    for (const json& row : stats) {
        ++statsPerId[Number(row, "playerID")];
    }
    // With n rows, finding each id from 0 to n - 1 exactly once leaves no room for any other id.
    // Three rows with the ids 0, 1 and 3 are reported because player 2 has no row.
    for (int id = 0; id < static_cast<int>(stats.size()); ++id) {
        if (statsPerId[id] != 1) {
            problems.push_back("playerStatsData: player " + std::to_string(id) + " has " +
                               std::to_string(statsPerId[id]) + " rows; ids must run 0, 1, 2 ...");
        }
    }
    const json& decks = Rows("playerDeckData");
    for (std::size_t i = 0; i < decks.size(); ++i) {
        int id = Number(decks[i], "playerID");
        if (!statsPerId.count(id) || id < 0 || id >= static_cast<int>(stats.size())) {
            problems.push_back(RowName("playerDeckData", i, decks[i]) +
                               ": no playerStatsData row for this player");
        }
        if (Number(decks[i], "amount") < 0) {
            problems.push_back(RowName("playerDeckData", i, decks[i]) + ": negative amount");
        }
    }
    // The set drops the repeats that come from several rows per deck and sorts the ids, which the
    // search for gaps below relies on.
    std::set<int> dungeonIds;
    const json& dungeons = Rows("dungeonDecksData");
    for (std::size_t i = 0; i < dungeons.size(); ++i) {
        int id = Number(dungeons[i], "dungeonID");
        dungeonIds.insert(id);
        if (id < 1 || id > kMaxDungeonDecks) {
            problems.push_back(RowName("dungeonDecksData", i, dungeons[i]) +
                               ": id outside 1 to 101");
        }
    }
    // Walks the sorted ids next to a counter. For 1, 2 and 4 the counter stands at 3 when 4 comes
    // up, and that is the gap.
    int expected = 1;
    for (int id : dungeonIds) {
        if (id != expected) {
            problems.push_back("dungeonDecksData: dungeon " + std::to_string(id) +
                               " follows a gap; expected " + std::to_string(expected));
            // After the first gap all later ids are off the counter as well, so going on would
            // only repeat the same finding.
            break;
        }
        ++expected;
    }
    // An unbroken run can still be too short: the ids 1, 2 and 3 have no gap but leave tavern
    // levels 4 and 5 without a deck.
    for (int level = 1; level <= 5; ++level) {
        if (!dungeonIds.count(level)) {
            problems.push_back("dungeonDecksData: no dungeon deck for tavern level " +
                               std::to_string(level));
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// The loader refuses what the game cannot use; the shipped file keeps within the same bounds.
TEST(ShippedGameData, CountsAndAmountsStayWithinWhatTheGameCanUse) {
    std::vector<std::string> problems;
    const int deckLimit = GameDataManager::maxCardsInADeck;
    // Shared by the player and the dungeon decks, which differ only in their array and id column.
    // It checks the amount of each row and then the total of each deck, because several rows that
    // are fine alone can exceed the limit together.
    auto checkDeckRows = [&](const char* key, const char* idKey) {
        const json& rows = Rows(key);
        std::map<int, int> cardsPerDeck;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int amount = Number(rows[i], "amount");
            if (amount < 0 || amount > deckLimit) {
                problems.push_back(RowName(key, i, rows[i]) + ": amount " + std::to_string(amount) +
                                   " is outside 0 to " + std::to_string(deckLimit));
            }
            // Rows with the same id add up here, wherever they stand in the array. An amount
            // outside the range is added too, so one oversized row can be reported both as a row
            // and as a deck.
            cardsPerDeck[Number(rows[i], idKey)] += amount;
        }
        for (const auto& [id, cards] : cardsPerDeck) {
            if (cards > deckLimit) {
                problems.push_back(std::string(key) + ": deck " + std::to_string(id) + " holds " +
                                   std::to_string(cards) + " cards, more than " +
                                   std::to_string(deckLimit));
            }
        }
    };
    checkDeckRows("playerDeckData", "playerID");
    checkDeckRows("dungeonDecksData", "dungeonID");
    if (Rows("playerStatsData").size() > GameDataManager::maxStartingDecks) {
        problems.push_back("playerStatsData: more rows than starting decks the game can use");
    }
    const json& characters = Rows("characterDataBaseData");
    if (characters.size() > GameDataManager::maxCharacters) {
        problems.push_back("characterDataBaseData: more rows than characters the game can use");
    }
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Each listed name is one card, so repeated names count each time. The cast keeps the
        // comparison between unsigned values.
        if (Split(Text(characters[i], "cards"), ',').size() > static_cast<std::size_t>(deckLimit)) {
            problems.push_back(RowName("characterDataBaseData", i, characters[i]) +
                               ": more cards than a deck can hold");
        }
    }
    const json& cards = Rows(kCards);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i].value("hasCardAbility", false)) {
            continue;
        }
        // The number of triggers is the number of abilities, the same measure that AbilitiesOf
        // uses.
        if (Split(Text(cards[i], "abilityTrigger"), '/').size() >
            GameDataManager::maxAbilitiesPerCard) {
            problems.push_back(RowName(kCards, i, cards[i]) + ": more abilities than a card holds");
        }
        // Splits the raw column instead of calling AbilitiesOf, which would drop the filter groups
        // beyond the last trigger. A card with two oversized groups gets two lines.
        for (const auto& group : Split(Text(cards[i], "abilityTargetFilter"), '/')) {
            if (Split(group, ',').size() > GameDataManager::maxTargetFiltersPerAbility) {
                problems.push_back(RowName(kCards, i, cards[i]) +
                                   ": more target filters than an ability holds");
            }
        }
    }
    // Without rows the deck check has no totals to compare, so the test insists that there are
    // some.
    EXPECT_FALSE(Rows("dungeonDecksData").empty());
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// ---- Monsters ---------------------------------------------------------------------------------

TEST(ShippedGameData, NeutralFamiliesHaveThreeTiersAndAreTheOnlyRandomMinions) {
    // The rule is checked in both directions. The first pass makes sure that each neutral name has
    // a fitting row and gathers the names; the second goes through all card rows and reports any
    // other that would qualify.
    auto cards = CardRowsByName();
    std::set<std::string> neutralNames;
    std::vector<std::string> problems;
    for (const auto& family : NeutralFamilies()) {
        for (int tier = 1; tier <= 3; ++tier) {
            std::string name = family + std::to_string(tier);
            neutralNames.insert(name);
            auto found = cards.find(name);
            if (found == cards.end()) {
                problems.push_back(name + ": no card row");
                continue;
            }
            const json& row = *found->second;
            // A neutral monster needs a score above 0, which is stricter than the pass below:
            // there any score other than 0 counts, negative ones included.
            if (Text(row, "cardGroup") != "Neutral" || Text(row, "cardClass") != "Monster" ||
                Text(row, "cardType") != "Minion" || Number(row, "score") <= 0) {
                problems.push_back(name +
                                   ": a neutral monster is group Neutral, class Monster, type "
                                   "Minion, score above 0");
            }
            if (Number(row, "health") < 1) {
                problems.push_back(name + ": a neutral monster needs health to lose");
            }
        }
    }
    // The monster pool takes every Monster minion with a score, and reads its family from its
    // name: anything else must keep score 0.
    const json& rows = Rows(kCards);
    // The conditions on class, type and score are the ones that Candidates uses. A row that meets
    // them under a name outside the thirty neutral ones would also appear among its results.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        if (Text(row, "cardClass") == "Monster" && Text(row, "cardType") == "Minion" &&
            Number(row, "score") != 0 && !neutralNames.count(Text(row, "cardName"))) {
            problems.push_back(RowName(kCards, i, row) +
                               ": a Monster minion with a score would join the neutral pool");
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// For each level the candidates within the limits are reduced to their families, and all ten
// families must be among them. The limits are written as base plus modifier: level 4 allows
// difficulty 2.0 + 1.0 = 3.0 and complexity 2.5 + 1.0 = 3.5. All of them are multiples of one
// half, which a float holds exactly, so a card right at the limit compares as equal.
TEST(ShippedGameData, EveryNeutralFamilyHasCandidatesAtTavernLevelsOneToFive) {
    // After the first completed game: the base values and the smallest modifiers of each level.
    const std::vector<CandidateLimit> limits = {{1, 1.0f + 0.0f, 0.5f + 0.5f},
                                                {2, 1.5f + 0.0f, 1.5f + 0.0f},
                                                {3, 1.5f + 0.5f, 1.5f + 0.5f},
                                                {4, 2.0f + 1.0f, 2.5f + 1.0f},
                                                {5, 3.0f + 1.0f, 3.5f + 2.0f}};
    std::vector<std::string> problems;
    for (const auto& limit : limits) {
        // One card of any tier is enough for its family. At level 1 that means a card whose
        // difficulty and complexity are both at most 1.0.
        std::set<std::string> families;
        for (const json* row : Candidates(limit)) {
            families.insert(FamilyOf(Text(*row, "cardName")));
        }
        for (const auto& family : NeutralFamilies()) {
            if (!families.count(family)) {
                problems.push_back("tavern level " + std::to_string(limit.level) + ": no " +
                                   family + " card within difficulty " +
                                   std::to_string(limit.difficulty) + " and complexity " +
                                   std::to_string(limit.complexity));
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// Each level has a list of names as well as limits, and a monster must satisfy both. One match per
// level is enough, in contrast to the test above, which asks for every family.
TEST(ShippedGameData, TheFirstGameHasMonstersAtEveryTavernLevel) {
    // Before the first completed game each level draws only from its own short list.
    const std::vector<std::string> level2 = {"DamageDealer1",  "DamageDealer2", "MonsterHealer1",
                                             "MonsterHealer2", "Freezer1",      "Freezer2",
                                             "Shocker1",       "Shocker2"};
    // Level 3 offers what level 2 does and DamageDealer3 besides; level 5 extends level 4 in the
    // same way. A change to a shorter list therefore reaches the longer one built from it.
    std::vector<std::string> level3 = level2;
    level3.push_back("DamageDealer3");
    const std::vector<std::string> level4 = {
        "DamageDealer1",  "DamageDealer2", "DamageDealer3", "MonsterHealer1", "MonsterHealer2",
        "MonsterHealer3", "Freezer1",      "Freezer2",      "Freezer3",       "Shocker1",
        "Shocker2",       "Shocker3",      "Curser2",       "Burner2"};
    std::vector<std::string> level5 = level4;
    level5.push_back("Blocker3");
    level5.push_back("ExtraDamageDealer1");
    struct Level {
        CandidateLimit limit;
        std::vector<std::string> names;
    };
    // The names are matched against the limits of their own level. Levels 3 to 5 share the limits
    // 1.5 and 2.0 and differ only in their lists, so a change to a card's difficulty or complexity
    // can empty several levels at once.
    const std::vector<Level> levels = {
        {{1, 1.0f, 1.0f},
         {"DamageDealer1", "MonsterHealer1", "MonsterHealer2", "Freezer2", "Shocker2"}},
        {{2, 1.0f, 1.5f}, level2},
        {{3, 1.5f, 2.0f}, level3},
        {{4, 1.5f, 2.0f}, level4},
        {{5, 1.5f, 2.0f}, level5}};
    std::vector<std::string> problems;
    for (const auto& level : levels) {
        std::set<std::string> allowed(level.names.begin(), level.names.end());
        int count = 0;
        // Counts the candidates that are also on the list. A listed card whose values exceed the
        // limits is absent from Candidates and adds nothing.
        for (const json* row : Candidates(level.limit)) {
            count += allowed.count(Text(*row, "cardName")) ? 1 : 0;
        }
        if (count == 0) {
            problems.push_back("tavern level " + std::to_string(level.limit.level) +
                               " of the first game has no candidate monster");
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// Builds the expected card names from the boss enumeration, so a boss added there is asked for its
// three tiers without a change here. The six small slimes are added by hand and held to the same
// rule.
TEST(ShippedGameData, BossFamiliesHaveTheirCards) {
    auto cards = CardRowsByName();
    std::vector<std::string> names = {"SleepySlime"};
    for (const auto& entry : platform::EnumEntries<Tavern::TavernBossName>()) {
        // SleepySlime has a single card without a tier digit and is already in the list, so it
        // must not be expanded to SleepySlime1 to 3.
        if (entry.name == "SleepySlime") {
            continue;
        }
        for (int tier = 1; tier <= 3; ++tier) {
            names.push_back(std::string(entry.name) + std::to_string(tier));
        }
    }
    for (int n = 1; n <= 6; ++n) {
        names.push_back("SmallSlime" + std::to_string(n));
    }
    std::vector<std::string> problems;
    for (const auto& name : names) {
        auto found = cards.find(name);
        if (found == cards.end()) {
            problems.push_back(name + ": a boss without a card row");
        } else if (Text(*found->second, "cardType") != "Boss" ||
                   Text(*found->second, "cardClass") != "Monster" ||
                   Number(*found->second, "health") < 1) {
            problems.push_back(name + ": a boss is a Monster of type Boss with health");
        }
    }
    // The guards need a card row and nothing more; their type and health are not checked, unlike
    // those of the bosses.
    for (const char* guard : {"OgreRoyalGuard1", "OgreRoyalGuard2"}) {
        if (!cards.count(guard)) {
            problems.push_back(std::string(guard) + ": the ogre king's guard has no card row");
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// CheckTables works on loaded tables and not on JSON rows, so the real loader has to run first.
// The problems it returns start the list, and the unique cards without a row are added to it.
TEST(ShippedGameData, TheTavernTablesFillEveryTavernSetAndItsUniquesHaveCards) {
    LogCapture log;
    GameDataManager manager;
    manager.gameDataJson = ShippedText();
    ASSERT_TRUE(manager.ParseGameData());
    manager.CreateGameData();
    std::vector<std::string> problems = TavernGenerator::CheckTables(
        {manager.treasureEventDatabase, manager.tavernQuestDatabase, manager.tavernTraitDatabase});
    const auto cards = CardRowsByName();
    for (Card::CardName unique : TavernGenerator::UniqueCards()) {
        const std::string name(platform::EnumName(unique));
        if (!cards.count(name)) {
            problems.push_back(name + ": a tavern unique without a card row");
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// The abilities that other rules of the game look for on a named card.
TEST(ShippedGameData, SpecialCardsCarryTheAbilitiesTheirRulesRead) {
    // One requirement: the card must hold an ability with this action and, if a filter is given,
    // that filter on the same ability.
    struct Need {
        std::string card;
        std::string action;
        std::string filter;  // empty: any filters
    };
    // A card may stand here several times, once per ability it needs. SoulChest has to have both a
    // CheckDefeatedAdjacentEnemies and a Treasure ability, in any order.
    std::vector<Need> needs = {
        {"Exit", "Exit", ""},
        {"Merchant", "Draft", ""},
        {"BoneGolem", "DealDamage", ""},
        {"Blocker1", "PreventDamageAmount", "DamageType_Physical"},
        {"Blocker3", "Immune", "Immune_Lightning"},
        {"SoulChest", "CheckDefeatedAdjacentEnemies", ""},
        {"SoulChest", "Treasure", ""},
        {"CursedNumberChest", "CheckSelectedCardsAmountForUnlock", ""},
        {"CursedNumberChest", "IncreaseUnlockCounter", ""},
        {"MechanicalChest", "CheckSelectedDirectionForUnlock", ""},
        {"MechanicalChest", "IncreaseUnlockCounter", ""},
        {"HiddenSymbolChest", "CheckSymbolForUnlock", ""},
        {"MapFragment", "CheckSelectedDirectionForCombine", ""},
        {"MapFragment", "CheckAmountOfMapFragments", ""},
        {"KeyFragment", "CombineKeyFragments", ""},
        {"KeyChest", "Treasure", ""},
        {"Chest", "Treasure", ""},
        {"TreasureImp", "Treasure", ""},
        {"AncientAltar", "DestroyRandomPlayerCardToUnlock", ""},
        {"AncientAltar", "Treasure", ""},
        {"RevengeBoss1", "IncreaseAbilityAmountByMonsterDefeated", ""},
        {"RevengeBoss2", "IncreaseAbilityAmountByMonsterDiscarded", ""},
        {"RevengeBoss3", "IncreaseAbilityAmountBySelectedCards", ""},
        {"FireBomb", "DealDamage", ""},
        {"FireSprite", "DealDamage", ""},
        {"IceSprite", "DealDamage", ""},
        {"GrumpyTavernDweller", "DealDamage", "Target_Player"},
        {"MeatBomb", "ChangeValue", ""},
        {"SpiritBomb", "ChangeEnergyValue", ""},
        {"LightningSprite", "DealRandomDamage", ""},
        {"Mimic", "DealRandomDamage", ""},
    };
    // The numbered cards follow a pattern and are generated: six barkeepers with two needs each
    // add twelve entries, and the three tiers below add nine more.
    for (int n = 1; n <= 6; ++n) {
        needs.push_back({"Barkeeper" + std::to_string(n), "DealDamage", ""});
        needs.push_back({"Barkeeper" + std::to_string(n), "ChangeAbilityActionAmount", ""});
    }
    for (int tier = 1; tier <= 3; ++tier) {
        std::string t = std::to_string(tier);
        needs.push_back({"BigSlime" + t, "Split", ""});
        needs.push_back({"LichKing" + t, "DiscardAmountOfRandomCards", ""});
        needs.push_back({"OgreKing" + t, "DrawCardsFromPile", ""});
    }
    auto cards = CardRowsByName();
    std::vector<std::string> problems;
    for (const Need& need : needs) {
        auto found = cards.find(need.card);
        if (found == cards.end()) {
            problems.push_back(need.card + ": no card row");
            continue;
        }
        auto abilities = AbilitiesOf(*found->second);
        // Action and filter must meet in one ability. A card with the right action on one ability
        // and the right filter on another does not satisfy the need.
        bool met = std::any_of(abilities.begin(), abilities.end(), [&](const RowAbility& a) {
            return a.action == need.action &&
                   (need.filter.empty() ||
                    std::find(a.filters.begin(), a.filters.end(), need.filter) != a.filters.end());
        });
        if (!met) {
            problems.push_back(need.card + ": needs a " + need.action + " ability" +
                               (need.filter.empty() ? "" : " with " + need.filter));
        }
    }
    // Having at least one direction ability is already among the needs; this adds the upper bound
    // of four. A missing MapFragment row has been reported by then, so it is passed over here.
    if (auto map = cards.find("MapFragment"); map != cards.end()) {
        auto abilities = AbilitiesOf(*map->second);
        auto directions = std::count_if(
            abilities.begin(), abilities.end(),
            [](const RowAbility& a) { return a.action == "CheckSelectedDirectionForCombine"; });
        if (directions < 1 || directions > 4) {
            problems.push_back("MapFragment: holds " + std::to_string(directions) +
                               " direction abilities; one to four fit the four directions");
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}

// Covers cards that are offered by name or by class and not through a reference in the data, so
// the test for card references does not reach them. The bonfire cards must also be in their group,
// while the treasure rewards need only a row.
TEST(ShippedGameData, MenusFindTheCardsTheyOffer) {
    auto cards = CardRowsByName();
    std::vector<std::string> problems;
    for (const char* name : {"BonfireSoup", "BonfireBeef", "BonfireBeer", "BonfireAle",
                             "BonfireTee", "BonfireMushroom", "BonfireFlame", "BonfireFury",
                             "BonfirePotatoe", "BonfireSparkingWater", "BonfireMonsterMeat",
                             "BonfireMonsterBlood", "BonfireCursedBread", "BonfireCursedWater"}) {
        auto found = cards.find(name);
        if (found == cards.end() || Text(*found->second, "cardGroup") != "Bonfire") {
            problems.push_back(std::string(name) + ": a bonfire card of group Bonfire is needed");
        }
    }
    for (const char* name :
         {"BagOfGold", "GoldenDagger", "GoldenIdol", "CursedGold", "BloodGold", "ForbiddenGold"}) {
        if (!cards.count(name)) {
            problems.push_back(std::string(name) + ": the treasure reward offers it");
        }
    }
    // The draft offers any card of another class than Monster or Treasure with a score; those
    // scores are its rarities.
    const json& rows = Rows(kCards);
    // Goes over all rows because the rule depends on the class and not on a list of names. The
    // range includes 0, so a card without a score passes; -1 and 4 are reported.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        std::string cls = Text(row, "cardClass");
        int score = Number(row, "score");
        if (cls != "Monster" && cls != "Treasure" && (score < 0 || score > 3)) {
            problems.push_back(RowName(kCards, i, row) + ": a draft rarity runs 0 to 3");
        }
    }
    EXPECT_TRUE(problems.empty()) << Report(problems);
}
