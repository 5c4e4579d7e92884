#include "data/GameDataManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "board/Card.h"
#include "data/AssetPaths.h"
#include "data/CardAbility.h"
#include "data/ColumnText.h"
#include "data/PersistentDataManager.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"
#include "platform/JsonEvents.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

using nlohmann::json;

namespace {

constexpr int kMaxDungeonDecks = GameDataManager::maxDungeonDecks;
// How much of an offending value an error message quotes.
constexpr std::size_t kQuotedValueLength = 60;

// What is wrong with one column of one row.
struct ColumnFault {
    std::string key;
    std::string problem;
};

// Only JSON parsed by platform::TryParseJson reaches here, so the dump's depth is bounded.
std::string Quote(const json& value) {
    std::string text = platform::DumpJson(value);
    if (text.size() > kQuotedValueLength) {
        text = text.substr(0, kQuotedValueLength) + "...";
    }
    return text;
}

std::string_view KindOf(const json& value) {
    return value.type_name();
}

// ---- Text columns -------------------------------------------------------------------------

using column_text::Split;
using column_text::Trim;

// from_chars takes no plus sign; a number may still be written with one, but not with two signs.
bool DropPlusSign(std::string_view& text) {
    if (text.empty() || text.front() != '+') {
        return true;
    }
    text.remove_prefix(1);
    return !text.empty() && text.front() != '-' && text.front() != '+';
}

// A decimal number written with a point, whatever the locale of the machine: from_chars never
// looks at the locale. Blank text counts as 0.
bool ParseDecimal(std::string_view text, float& value) {
    text = Trim(text);
    if (text.empty()) {
        value = 0;
        return true;
    }
    if (!DropPlusSign(text)) {
        return false;
    }
    float parsed = 0;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseInteger(std::string_view text, int& value) {
    if (!DropPlusSign(text)) {
        return false;
    }
    int parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

std::string Join(const std::vector<std::string_view>& pieces) {
    std::string joined;
    for (auto piece : pieces) {
        joined += (joined.empty() ? "" : ", ") + std::string(piece);
    }
    return joined;
}

std::string JoinNumbers(const std::set<int>& numbers) {
    std::string joined;
    for (int number : numbers) {
        joined += (joined.empty() ? "" : ", ") + std::to_string(number);
    }
    return joined;
}

std::string PieceProblem(std::string_view piece, std::size_t index, std::string_view expected) {
    return fmt::format("piece {} \"{}\" is not {}", index + 1, piece, expected);
}

// ---- Conversions --------------------------------------------------------------------------

// The names of a list column; group, when not 0, is the list's place among the groups of its
// column, which a fault names.
template <platform::NamedEnum E>
std::optional<ColumnFault> ParseNames(std::string_view key, std::string_view text, char separator,
                                      std::string_view expected, std::vector<E>& names,
                                      std::size_t group = 0) {
    auto pieces = Split(text, separator);
    names.reserve(names.size() + pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto value = platform::EnumFromName<E>(pieces[i]);
        if (!value) {
            return ColumnFault{
                std::string(key),
                PieceProblem(pieces[i], i,
                             group == 0 ? std::string(expected)
                                        : fmt::format("{} (in group {})", expected, group))};
        }
        names.push_back(*value);
    }
    return std::nullopt;
}

// A synergy row's card and the cards that go well with it; a blank list is no cards.
std::optional<ColumnFault> ParseSynergy(const CardSynergyData& row, Card::CardName& cardName,
                                        std::vector<Card::CardName>& synergyCards) {
    auto name = platform::EnumFromName<Card::CardName>(Trim(row.cardName));
    if (!name) {
        return ColumnFault{"cardName",
                           fmt::format("holds \"{}\", expected a card name", row.cardName)};
    }
    cardName = *name;
    if (Trim(row.synergyCards).empty()) {
        return std::nullopt;
    }
    return ParseNames("synergyCards", row.synergyCards, ',', "a card name", synergyCards);
}

std::optional<ColumnFault> TooFewPieces(std::string_view key, std::size_t pieces,
                                        std::size_t triggers) {
    if (pieces >= triggers) {
        return std::nullopt;
    }
    return ColumnFault{std::string(key),
                       fmt::format("has {} pieces for {} triggers", pieces, triggers)};
}

// One card row as a CardData; the fault when a column cannot be read as the card needs.
std::optional<ColumnFault> ConvertCard(const CardDataBaseData& row, CardData& card) {
    card.cardName = row.cardName;
    card.cardGroup = row.cardGroup;
    card.cardClass = row.cardClass;
    card.cardType = row.cardType;
    card.energy = row.energy;
    card.score = row.score;
    if (row.health == -1) {
        card.isPermanent = true;
    } else {
        card.health = row.health;
        card.maxHealth = row.health;
    }
    if (!ParseDecimal(row.difficulty, card.difficulty)) {
        return ColumnFault{"difficulty", fmt::format("holds \"{}\", expected a decimal number "
                                                     "with a point",
                                                     row.difficulty)};
    }
    if (!ParseDecimal(row.complexity, card.complexity)) {
        return ColumnFault{"complexity", fmt::format("holds \"{}\", expected a decimal number "
                                                     "with a point",
                                                     row.complexity)};
    }
    card.cardImage = "";
    if (!row.hasCardAbility) {
        return std::nullopt;
    }

    auto triggers = Split(row.abilityTrigger, '/');
    if (triggers.size() > GameDataManager::maxAbilitiesPerCard) {
        return ColumnFault{"abilityTrigger",
                           fmt::format("has {} triggers, more than the {} a card can hold",
                                       triggers.size(), GameDataManager::maxAbilitiesPerCard)};
    }
    auto filterGroups = Split(row.abilityTargetFilter, '/');
    auto actions = Split(row.abilityActionType, '/');
    auto amounts = Split(row.abilityActionAmount, '/');
    for (auto fault : {TooFewPieces("abilityTargetFilter", filterGroups.size(), triggers.size()),
                       TooFewPieces("abilityActionType", actions.size(), triggers.size()),
                       TooFewPieces("abilityActionAmount", amounts.size(), triggers.size())}) {
        if (fault) {
            return fault;
        }
    }

    std::vector<CardAbility> abilities;
    abilities.reserve(triggers.size());
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        CardAbility ability;
        auto trigger = platform::EnumFromName<CardAbility::AbilityTrigger>(triggers[i]);
        if (!trigger) {
            return ColumnFault{"abilityTrigger",
                               PieceProblem(triggers[i], i, "an ability trigger")};
        }
        ability.abilityTrigger = *trigger;
        if (const auto filters =
                std::count(filterGroups[i].begin(), filterGroups[i].end(), ',') + 1;
            static_cast<std::size_t>(filters) > GameDataManager::maxTargetFiltersPerAbility) {
            return ColumnFault{
                "abilityTargetFilter",
                fmt::format("group {} has {} filters, more than the {} an ability "
                            "can hold",
                            i + 1, filters, GameDataManager::maxTargetFiltersPerAbility)};
        }
        if (auto fault = ParseNames("abilityTargetFilter", filterGroups[i], ',', "a target filter",
                                    ability.abilityTargetFilters, i + 1)) {
            return fault;
        }
        auto action = platform::EnumFromName<CardAbility::AbilityActionType>(actions[i]);
        if (!action) {
            return ColumnFault{"abilityActionType", PieceProblem(actions[i], i, "an action type")};
        }
        ability.abilityActionType = *action;
        if (!ParseInteger(amounts[i], ability.abilityActionAmount)) {
            return ColumnFault{"abilityActionAmount", PieceProblem(amounts[i], i, "an integer")};
        }
        abilities.push_back(std::move(ability));
    }
    card.cardAbilities = std::move(abilities);
    return std::nullopt;
}

// ---- Rows ---------------------------------------------------------------------------------

bool ReadValue(const json& value, int& field) {
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return false;
        }
        field = static_cast<int>(number);
        return true;
    }
    if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return false;
        }
        field = static_cast<int>(number);
        return true;
    }
    return false;
}

bool ReadValue(const json& value, bool& field) {
    if (!value.is_boolean()) {
        return false;
    }
    field = value.get<bool>();
    return true;
}

bool ReadValue(const json& value, std::string& field) {
    if (!value.is_string()) {
        return false;
    }
    field = value.get<std::string>();
    return true;
}

// Enumeration columns hold a value's name (a value's number is taken too, as in saved data).
// What they expect is named after the enumeration, as its reader reports it.
template <platform::NamedEnum E>
bool ReadValue(const json& value, E& field, std::string& expected) {
    try {
        value.get_to(field);
        return true;
    } catch (const json::type_error& error) {
        constexpr std::string_view kMarker = "is not a value of ";
        std::string_view message = error.what();
        auto found = message.find(kMarker);
        expected = found == std::string_view::npos
                       ? std::string("a known name")
                       : "a name of " + std::string(message.substr(found + kMarker.size()));
        return false;
    }
}

template <typename T>
bool ReadValue(const json& value, T& field, std::string& expected) {
    if (ReadValue(value, field)) {
        return true;
    }
    if constexpr (std::is_same_v<T, int>) {
        expected = "an integer";
    } else if constexpr (std::is_same_v<T, bool>) {
        expected = "true or false";
    } else {
        expected = "a text";
    }
    return false;
}

ColumnFault WrongValue(const char* key, const json& value, std::string_view expected) {
    return ColumnFault{
        key, fmt::format("holds {} ({}), expected {}", Quote(value), KindOf(value), expected)};
}

// Reads the columns of one row object into its record; stops at the first column that does
// not hold what its field needs. A missing or null column keeps the field's default.
class RowReader {
public:
    explicit RowReader(const json& rowObject) : row(rowObject) {}

    template <typename T>
    void operator()(const char* key, T& field) {
        if (fault) {
            return;
        }
        auto found = row.find(key);
        if (found == row.end() || found->is_null()) {
            return;
        }
        std::string expected;
        if (!ReadValue(*found, field, expected)) {
            fault = WrongValue(key, *found, expected);
        }
    }

    std::optional<ColumnFault> fault;

private:
    const json& row;
};

// The columns of each row type, in the order of the file. NameKey is the column that names a
// row in messages (empty where a row has no name).
template <typename V>
void Columns(CardDataBaseData& row, V&& column) {
    column("cardName", row.cardName);
    column("cardGroup", row.cardGroup);
    column("cardClass", row.cardClass);
    column("cardType", row.cardType);
    column("health", row.health);
    column("energy", row.energy);
    column("score", row.score);
    column("difficulty", row.difficulty);
    column("complexity", row.complexity);
    column("hasCardAbility", row.hasCardAbility);
    column("abilityDescription", row.abilityDescription);
    column("abilityTrigger", row.abilityTrigger);
    column("abilityTargetFilter", row.abilityTargetFilter);
    column("abilityActionType", row.abilityActionType);
    column("abilityActionAmount", row.abilityActionAmount);
}
constexpr std::string_view NameKey(const CardDataBaseData*) {
    return "cardName";
}

template <typename V>
void Columns(EquipmentDataBaseData& row, V&& column) {
    column("equipmentItem", row.equipmentItem);
    column("equipmentType", row.equipmentType);
    column("equipmentItemShapeType", row.equipmentItemShapeType);
    column("tier", row.tier);
    column("equipmentDescription", row.equipmentDescription);
}
constexpr std::string_view NameKey(const EquipmentDataBaseData*) {
    return "equipmentItem";
}

template <typename V>
void Columns(EquipmentUnlockDataBaseData& row, V&& column) {
    column("equipmentItem", row.equipmentItem);
    column("requiredXP", row.requiredXP);
    column("equipmentUnlockTaskType", row.equipmentUnlockTaskType);
    column("taskDesc", row.taskDesc);
    column("xpReward", row.xpReward);
}
constexpr std::string_view NameKey(const EquipmentUnlockDataBaseData*) {
    return "equipmentItem";
}

template <typename V>
void Columns(TavernTraitDataBaseData& row, V&& column) {
    column("tavernTraitType", row.tavernTraitType);
    column("description", row.description);
    column("tier", row.tier);
}
constexpr std::string_view NameKey(const TavernTraitDataBaseData*) {
    return "tavernTraitType";
}

template <typename V>
void Columns(TavernCharmDataBaseData& row, V&& column) {
    column("tavernCharmType", row.tavernCharmType);
    column("description", row.description);
    column("tier", row.tier);
}
constexpr std::string_view NameKey(const TavernCharmDataBaseData*) {
    return "tavernCharmType";
}

template <typename V>
void Columns(TavernQuestDataBaseData& row, V&& column) {
    column("tavernQuestType", row.tavernQuestType);
    column("description", row.description);
    column("tier", row.tier);
    column("reward", row.reward);
}
constexpr std::string_view NameKey(const TavernQuestDataBaseData*) {
    return "tavernQuestType";
}

template <typename V>
void Columns(BountyRewardDataBaseData& row, V&& column) {
    column("bountyRewardType", row.bountyRewardType);
    column("description", row.description);
    column("tier", row.tier);
    column("cost", row.cost);
}
constexpr std::string_view NameKey(const BountyRewardDataBaseData*) {
    return "bountyRewardType";
}

template <typename V>
void Columns(TreasureEventDataBaseData& row, V&& column) {
    column("treasureEventType", row.treasureEventType);
    column("tier", row.tier);
}
constexpr std::string_view NameKey(const TreasureEventDataBaseData*) {
    return "treasureEventType";
}

template <typename V>
void Columns(CharacterDataBaseData& row, V&& column) {
    column("characterDifficulty", row.characterDifficulty);
    column("characterName", row.characterName);
    column("characterDescription", row.characterDescription);
    column("equipmentItem", row.equipmentItem);
    column("cards", row.cards);
}
constexpr std::string_view NameKey(const CharacterDataBaseData*) {
    return "characterName";
}

template <typename V>
void Columns(CharacterAchievementDataBaseData& row, V&& column) {
    column("characterAchievementType", row.characterAchievementType);
    column("achievementDescription", row.achievementDescription);
}
constexpr std::string_view NameKey(const CharacterAchievementDataBaseData*) {
    return "characterAchievementType";
}

template <typename V>
void Columns(PlayerStatsData& row, V&& column) {
    column("playerID", row.playerID);
    column("health", row.health);
    column("energy", row.energy);
    column("torches", row.torches);
}
constexpr std::string_view NameKey(const PlayerStatsData*) {
    return {};
}

template <typename V>
void Columns(PlayerDeckData& row, V&& column) {
    column("playerID", row.playerID);
    column("amount", row.amount);
    column("cardName", row.cardName);
}
constexpr std::string_view NameKey(const PlayerDeckData*) {
    return "cardName";
}

template <typename V>
void Columns(DungeonDecksData& row, V&& column) {
    column("dungeonID", row.dungeonID);
    column("cardName", row.cardName);
    column("amount", row.amount);
}
constexpr std::string_view NameKey(const DungeonDecksData*) {
    return "cardName";
}

template <typename V>
void Columns(DungeonSpawnPoolsData& row, V&& column) {
    column("dungeonID", row.dungeonID);
    column("dungeonLevel", row.dungeonLevel);
    column("cardNames", row.cardNames);
}
constexpr std::string_view NameKey(const DungeonSpawnPoolsData*) {
    return {};
}

template <typename V>
void Columns(CardBucketData& row, V&& column) {
    column("bucketName", row.bucketName);
    column("cards", row.cards);
}
constexpr std::string_view NameKey(const CardBucketData*) {
    return "bucketName";
}

template <typename V>
void Columns(CardSynergyData& row, V&& column) {
    column("cardName", row.cardName);
    column("synergyCards", row.synergyCards);
}
constexpr std::string_view NameKey(const CardSynergyData*) {
    return "cardName";
}

// "cardDataBaseData" row 3 (Dagger): the words that place a fault in the file.
std::string RowLabel(std::string_view arrayKey, std::size_t index, std::string_view name) {
    if (name.empty()) {
        return fmt::format("\"{}\" row {}", arrayKey, index);
    }
    return fmt::format("\"{}\" row {} ({})", arrayKey, index, name);
}

std::string RowNameIn(const json& row, std::string_view nameKey) {
    if (nameKey.empty() || !row.is_object()) {
        return {};
    }
    auto found = row.find(nameKey);
    if (found == row.end() || found->is_null()) {
        return {};
    }
    return found->is_string() ? found->get<std::string>() : found->dump();
}

void LogRowFault(std::string_view arrayKey, std::size_t index, std::string_view name,
                 const ColumnFault& fault) {
    platform::Log::Error("game database: {}: key \"{}\" {}; row left out",
                         RowLabel(arrayKey, index, name), fault.key, fault.problem);
}

// ---- Checks made as the rows are read -------------------------------------------------------

// Faults that only show once a row's text columns are taken apart: such a row is left out.
template <typename Row>
std::optional<ColumnFault> CheckRow(const Row&) {
    return std::nullopt;
}

// What a card row's conversion reads, hashed: a row changed after it was converted has
// another hash (but for a one in 2^64 chance), and is converted again.
std::size_t RowHash(const CardDataBaseData& row) {
    std::size_t hash = 0;
    const auto mix = [&hash](std::size_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    };
    for (const int value :
         {static_cast<int>(row.cardName), static_cast<int>(row.cardGroup),
          static_cast<int>(row.cardClass), static_cast<int>(row.cardType), row.health, row.energy,
          row.score, static_cast<int>(row.hasCardAbility)}) {
        mix(std::hash<int>{}(value));
    }
    for (const std::string* text :
         {&row.difficulty, &row.complexity, &row.abilityTrigger, &row.abilityTargetFilter,
          &row.abilityActionType, &row.abilityActionAmount}) {
        mix(std::hash<std::string>{}(*text));
    }
    return hash;
}

std::optional<ColumnFault> CheckRow(const CharacterDataBaseData& row) {
    std::vector<Card::CardName> names;
    if (auto fault = ParseNames("cards", row.cards, ',', "a card name", names)) {
        return fault;
    }
    if (names.size() > static_cast<std::size_t>(GameDataManager::maxCardsInADeck)) {
        return ColumnFault{"cards", fmt::format("lists {} cards, more than the {} a deck can hold",
                                                names.size(), GameDataManager::maxCardsInADeck)};
    }
    return std::nullopt;
}

std::optional<ColumnFault> CheckAmount(int amount) {
    if (amount >= 0 && amount <= GameDataManager::maxCardsInADeck) {
        return std::nullopt;
    }
    return ColumnFault{"amount",
                       fmt::format("holds {}, expected 0 to {} (the cards a deck can hold)", amount,
                                   GameDataManager::maxCardsInADeck)};
}

std::optional<ColumnFault> CheckRow(const PlayerDeckData& row) {
    return CheckAmount(row.amount);
}

std::optional<ColumnFault> CheckRow(const DungeonDecksData& row) {
    return CheckAmount(row.amount);
}

// How many rows of an array the game can use; the rows after them are left out.
template <typename Row>
constexpr std::size_t MaxRows(const Row*) {
    return std::numeric_limits<std::size_t>::max();
}
constexpr std::size_t MaxRows(const PlayerStatsData*) {
    return GameDataManager::maxStartingDecks;
}
constexpr std::size_t MaxRows(const CharacterDataBaseData*) {
    return GameDataManager::maxCharacters;
}

std::optional<ColumnFault> CheckRow(const CardSynergyData& row) {
    Card::CardName name{};
    std::vector<Card::CardName> names;
    return ParseSynergy(row, name, names);
}

// What the rows read so far hold, for the rows that refer to them. Names of rows that were
// left out for a fault of their own are not reported again where other rows refer to them, nor
// is anything of an array that could not be read at all.
struct KnownNames {
    bool cardsRead = false;
    std::set<Card::CardName> cards;
    std::set<Card::CardName> rejectedCards;
    bool itemsRead = false;
    std::set<Equipment::EquipmentItem> items;
    std::set<Equipment::EquipmentItem> rejectedItems;
};

std::string MissingCards(const std::vector<Card::CardName>& names, const KnownNames& known) {
    std::vector<std::string_view> missing;
    if (!known.cardsRead) {
        return {};
    }
    for (auto name : names) {
        if (!known.cards.contains(name) && !known.rejectedCards.contains(name)) {
            missing.push_back(platform::EnumName(name));
        }
    }
    if (missing.empty()) {
        return {};
    }
    return fmt::format("no card row for {}; left out", Join(missing));
}

// A row that names a card or item the database does not hold: the row is kept and what it
// names is left out when it is converted.
template <typename Row>
std::string MissingReference(const Row&, const KnownNames&) {
    return {};
}

std::string MissingReference(const CharacterDataBaseData& row, const KnownNames& known) {
    std::vector<Card::CardName> names;
    ParseNames("cards", row.cards, ',', "a card name", names);
    std::string problem = MissingCards(names, known);
    if (known.itemsRead && !known.items.contains(row.equipmentItem) &&
        !known.rejectedItems.contains(row.equipmentItem)) {
        problem += fmt::format("{}class item {} has no row in \"equipmentDataBaseData\"",
                               problem.empty() ? "" : "; ", platform::EnumName(row.equipmentItem));
    }
    return problem;
}

std::string MissingReference(const PlayerDeckData& row, const KnownNames& known) {
    return row.amount > 0 ? MissingCards({row.cardName}, known) : std::string{};
}

std::string MissingReference(const DungeonDecksData& row, const KnownNames& known) {
    return row.amount > 0 ? MissingCards({row.cardName}, known) : std::string{};
}

// ---- The arrays as the file holds them -------------------------------------------------------

// One element of an array of rows as read, before the checks that need the whole row.
template <typename Row>
struct RawRow {
    Row row;
    // False for an element that is not an object; quoted and kind then describe it.
    bool isObject = true;
    std::string quoted;
    std::string_view kind;
    // The first column, in column order, that does not hold what its field needs.
    std::optional<ColumnFault> fault;
    int faultColumn = 0;
    // The row's name as messages quote it, when that is not simply what its name column was
    // read as (the column is missing, null, faulty or holds no text); none otherwise.
    std::optional<std::string> name;
};

enum class ArrayShape { Missing, Rows, NotAnArray };

// One array key of the file as read: its rows, or what it holds instead.
template <typename Row>
struct RawArray {
    std::string_view key;
    ArrayShape shape = ArrayShape::Missing;
    // Of an array key that holds no array.
    std::string quoted;
    std::string_view kind;
    // The elements the array holds; only the first MaxRows of them need be in rows.
    std::size_t size = 0;
    std::vector<RawRow<Row>> rows;
};

// Every array of the file; ArrayKeys gives their keys in the same order.
using RawDatabase =
    std::tuple<RawArray<CardDataBaseData>, RawArray<EquipmentDataBaseData>,
               RawArray<EquipmentUnlockDataBaseData>, RawArray<TavernTraitDataBaseData>,
               RawArray<TavernCharmDataBaseData>, RawArray<TavernQuestDataBaseData>,
               RawArray<BountyRewardDataBaseData>, RawArray<TreasureEventDataBaseData>,
               RawArray<CharacterDataBaseData>, RawArray<CharacterAchievementDataBaseData>,
               RawArray<PlayerStatsData>, RawArray<PlayerDeckData>, RawArray<DungeonDecksData>,
               RawArray<DungeonSpawnPoolsData>, RawArray<CardBucketData>,
               RawArray<CardSynergyData>>;
constexpr std::array<std::string_view, std::tuple_size_v<RawDatabase>> ArrayKeys = {
    "cardDataBaseData",
    "equipmentDataBaseData",
    "equipmentUnlockDataBaseData",
    "tavernTraitDataBaseData",
    "tavernCharmDataBaseData",
    "tavernQuestDataBaseData",
    "bountyRewardDataBaseData",
    "treasureEventDataBaseData",
    "characterDataBaseData",
    "characterAchievementDataBaseData",
    "playerStatsData",
    "playerDeckData",
    "dungeonDecksData",
    "dungeonSpawnPoolsData",
    "cardBucketData",
    "cardSynergyData"};

template <std::size_t... I>
RawDatabase EmptyRawDatabase(std::index_sequence<I...>) {
    RawDatabase raw;
    ((std::get<I>(raw).key = ArrayKeys[I]), ...);
    return raw;
}

RawDatabase EmptyRawDatabase() {
    return EmptyRawDatabase(std::make_index_sequence<ArrayKeys.size()>{});
}

template <typename Row>
constexpr std::string_view NameKeyOf() {
    return NameKey(static_cast<const Row*>(nullptr));
}

// The text of a name column's field, as the file wrote it.
template <typename T>
std::string NameText(const T& field) {
    if constexpr (std::is_same_v<T, std::string>) {
        return field;
    } else if constexpr (platform::NamedEnum<T>) {
        return std::string(platform::EnumName(field));
    } else {
        return std::to_string(field);
    }
}

// The row's name for messages: what RowNameIn finds in the row's object.
template <typename Row>
std::string RowName(const RawRow<Row>& raw) {
    if (raw.name) {
        return *raw.name;
    }
    constexpr std::string_view nameKey = NameKeyOf<Row>();
    std::string name;
    if constexpr (!nameKey.empty()) {
        Row row = raw.row;
        Columns(row, [&](const char* key, const auto& field) {
            if (key == nameKey) {
                name = NameText(field);
            }
        });
    }
    return name;
}

// ---- Reading the arrays from a parsed tree ---------------------------------------------------

template <typename Row>
void ReadArrayFromTree(const json& root, RawArray<Row>& raw) {
    auto found = root.find(raw.key);
    if (found == root.end() || found->is_null()) {
        return;
    }
    if (!found->is_array()) {
        raw.shape = ArrayShape::NotAnArray;
        raw.quoted = Quote(*found);
        raw.kind = KindOf(*found);
        return;
    }
    raw.shape = ArrayShape::Rows;
    raw.size = found->size();
    const std::size_t rowCount = std::min(raw.size, MaxRows(static_cast<const Row*>(nullptr)));
    raw.rows.reserve(rowCount);
    for (std::size_t index = 0; index < rowCount; ++index) {
        const json& rowJson = (*found)[index];
        RawRow<Row>& entry = raw.rows.emplace_back();
        if (!rowJson.is_object()) {
            entry.isObject = false;
            entry.quoted = Quote(rowJson);
            entry.kind = KindOf(rowJson);
            continue;
        }
        RowReader reader(rowJson);
        Columns(entry.row, reader);
        entry.fault = std::move(reader.fault);
        entry.name = RowNameIn(rowJson, NameKeyOf<Row>());
    }
}

// ---- Reading the arrays straight from the text ------------------------------------------------

// One scalar of the text as the event reader met it.
struct Scalar {
    enum class Kind { Null, Boolean, Integer, Unsigned, Float, String };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double number = 0;
    std::string* text = nullptr;

    // The value as a parsed tree holds it (the text moved into it).
    json ToJson() const {
        switch (kind) {
            case Kind::Boolean:
                return json(boolean);
            case Kind::Integer:
                return json(integer);
            case Kind::Unsigned:
                return json(unsignedInteger);
            case Kind::Float:
                return json(number);
            case Kind::String:
                return json(std::move(*text));
            case Kind::Null:
                break;
        }
        return json(nullptr);
    }
};

// The common case of each kind of field, read without a tree; false for anything else, which
// is then read as ReadValue reads it from a tree.
bool ReadPlainly(int& field, const Scalar& value) {
    if (value.kind == Scalar::Kind::Unsigned &&
        value.unsignedInteger <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        field = static_cast<int>(value.unsignedInteger);
        return true;
    }
    if (value.kind == Scalar::Kind::Integer && std::in_range<int>(value.integer)) {
        field = static_cast<int>(value.integer);
        return true;
    }
    return false;
}

bool ReadPlainly(bool& field, const Scalar& value) {
    if (value.kind != Scalar::Kind::Boolean) {
        return false;
    }
    field = value.boolean;
    return true;
}

bool ReadPlainly(std::string& field, const Scalar& value) {
    if (value.kind != Scalar::Kind::String) {
        return false;
    }
    // Copied, not moved: the text is the parser's own buffer, which would otherwise grow again
    // from nothing for the next token.
    field = *value.text;
    return true;
}

template <platform::NamedEnum E>
bool ReadPlainly(E& field, const Scalar& value) {
    if (value.kind != Scalar::Kind::String) {
        return false;
    }
    auto found = platform::EnumFromName<E>(*value.text);
    if (!found) {
        return false;
    }
    field = *found;
    return true;
}

// Where the rows of one array go as their events arrive.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void StartArray() = 0;
    virtual void StartRow() = 0;
    // The column of the key in the current row: -1 for a key the row type does not read, -2
    // for a column the row already had.
    virtual int Column(std::string_view key) = 0;
    virtual void Value(int column, Scalar& value) = 0;
};

template <typename Row>
class RowsOf final : public RowSink {
public:
    explicit RowsOf(RawArray<Row>& target) : array(target) {}

    void StartArray() override {
        array.shape = ArrayShape::Rows;
        array.size = 0;
        array.rows.clear();
    }

    void StartRow() override {
        RawRow<Row>& entry = array.rows.emplace_back();
        ++array.size;
        if constexpr (!NameKeyOf<Row>().empty()) {
            // Without its name column a row has no name in messages.
            entry.name.emplace();
        }
        seen = 0;
    }

    int Column(std::string_view key) override {
        const auto& keys = Keys();
        for (std::size_t column = 0; column < keys.size(); ++column) {
            if (keys[column] == key) {
                const std::uint32_t bit = 1u << column;
                if ((seen & bit) != 0) {
                    return -2;
                }
                seen |= bit;
                return static_cast<int>(column);
            }
        }
        return -1;
    }

    void Value(int column, Scalar& value) override {
        RawRow<Row>& entry = array.rows.back();
        int index = 0;
        Columns(entry.row, [&](const char* key, auto& field) {
            if (index++ == column) {
                Read(entry, column, key, field, value);
            }
        });
    }

private:
    static const std::vector<std::string_view>& Keys() {
        static const std::vector<std::string_view> keys = [] {
            std::vector<std::string_view> names;
            Row row;
            Columns(row, [&](const char* key, auto&) { names.push_back(key); });
            return names;
        }();
        return keys;
    }

    // As RowReader reads one column; a null keeps the field's default.
    template <typename T>
    static void Read(RawRow<Row>& entry, int column, const char* key, T& field, Scalar& value) {
        if (value.kind == Scalar::Kind::Null) {
            return;
        }
        constexpr std::string_view nameKey = NameKeyOf<Row>();
        const bool isName = !nameKey.empty() && key == nameKey;
        if (ReadPlainly(field, value)) {
            if (isName) {
                if constexpr (platform::NamedEnum<T>) {
                    if (platform::EnumName(field) != *value.text) {
                        entry.name = *value.text;
                        return;
                    }
                }
                entry.name.reset();
            }
            return;
        }
        const json tree = value.ToJson();
        if (isName) {
            entry.name = tree.is_string() ? tree.get<std::string>() : tree.dump();
        }
        std::string expected;
        if (!ReadValue(tree, field, expected) && (!entry.fault || column < entry.faultColumn)) {
            entry.fault = WrongValue(key, tree, expected);
            entry.faultColumn = column;
        }
    }

    RawArray<Row>& array;
    std::uint32_t seen = 0;
};

// Takes the arrays of the database straight from the text's events, without a tree. What the
// rows of a sound file never hold stops it (a root that is no object, an array key that holds
// no array, an element that is no object, a column that holds an array or an object, a key
// given twice, text that is not JSON): the text is then read as a whole tree, which reports
// each of these as it always has.
class DatabaseEvents final : public nlohmann::json_sax<json> {
public:
    explicit DatabaseEvents(RawDatabase& target) {
        std::apply([this](auto&... arrays) { (sinks.push_back(SinkFor(arrays)), ...); }, target);
    }

    bool null() override { return OnScalar(Scalar{}); }
    bool boolean(bool value) override {
        Scalar scalar;
        scalar.kind = Scalar::Kind::Boolean;
        scalar.boolean = value;
        return OnScalar(scalar);
    }
    bool number_integer(number_integer_t value) override {
        Scalar scalar;
        scalar.kind = Scalar::Kind::Integer;
        scalar.integer = value;
        return OnScalar(scalar);
    }
    bool number_unsigned(number_unsigned_t value) override {
        Scalar scalar;
        scalar.kind = Scalar::Kind::Unsigned;
        scalar.unsignedInteger = value;
        return OnScalar(scalar);
    }
    bool number_float(number_float_t value, const string_t&) override {
        Scalar scalar;
        scalar.kind = Scalar::Kind::Float;
        scalar.number = value;
        return OnScalar(scalar);
    }
    bool string(string_t& value) override {
        Scalar scalar;
        scalar.kind = Scalar::Kind::String;
        scalar.text = &value;
        return OnScalar(scalar);
    }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override {
        if (skipDepth > 0 || skipNext) {
            return Enter();
        }
        switch (place) {
            case Place::Start:
                place = Place::Root;
                return true;
            case Place::InArray:
                sink->StartRow();
                place = Place::InRow;
                return true;
            default:
                return false;
        }
    }
    bool start_array(std::size_t) override {
        if (skipDepth > 0 || skipNext) {
            return Enter();
        }
        if (place != Place::ArrayValue) {
            return false;
        }
        sink->StartArray();
        place = Place::InArray;
        return true;
    }
    bool key(string_t& key) override {
        if (skipDepth > 0) {
            return true;
        }
        if (place == Place::Root) {
            const auto found = std::find(ArrayKeys.begin(), ArrayKeys.end(), key);
            if (found == ArrayKeys.end()) {
                skipNext = true;
                return true;
            }
            const auto index = static_cast<std::size_t>(found - ArrayKeys.begin());
            if (arraysSeen[index]) {
                return false;
            }
            arraysSeen[index] = true;
            sink = sinks[index].get();
            place = Place::ArrayValue;
            return true;
        }
        // In a row.
        column = sink->Column(key);
        if (column == -2) {
            return false;
        }
        if (column == -1) {
            skipNext = true;
            return true;
        }
        place = Place::ColumnValue;
        return true;
    }
    bool end_object() override {
        if (skipDepth > 0) {
            return Leave();
        }
        if (place == Place::InRow) {
            place = Place::InArray;
        } else {
            place = Place::End;
        }
        return true;
    }
    bool end_array() override {
        if (skipDepth > 0) {
            return Leave();
        }
        place = Place::Root;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    enum class Place { Start, Root, ArrayValue, InArray, InRow, ColumnValue, End };

    template <typename Row>
    static std::unique_ptr<RowSink> SinkFor(RawArray<Row>& array) {
        return std::make_unique<RowsOf<Row>>(array);
    }

    bool OnScalar(Scalar scalar) {
        if (skipDepth > 0) {
            return true;
        }
        if (skipNext) {
            skipNext = false;
            return true;
        }
        if (place == Place::ArrayValue && scalar.kind == Scalar::Kind::Null) {
            // A null array loads as a missing one.
            place = Place::Root;
            return true;
        }
        if (place != Place::ColumnValue) {
            return false;
        }
        sink->Value(column, scalar);
        place = Place::InRow;
        return true;
    }

    // An array or object under a key that nothing reads is passed over whole.
    bool Enter() {
        skipNext = false;
        ++skipDepth;
        return true;
    }
    bool Leave() {
        --skipDepth;
        return true;
    }

    std::vector<std::unique_ptr<RowSink>> sinks;
    std::array<bool, ArrayKeys.size()> arraysSeen{};
    RowSink* sink = nullptr;
    Place place = Place::Start;
    int column = -1;
    bool skipNext = false;
    int skipDepth = 0;
};

// ---- Checking the rows ----------------------------------------------------------------------

// The rows of one array of the file, and the rows left out for a faulty column other than the
// one that names them (read up to that column).
template <typename Row>
struct ReadResult {
    std::vector<Row> rows;
    std::vector<Row> rejected;
    // Of card rows: the card each kept row converts to, made as the row was checked.
    std::vector<CardData> cards;
    // Of card rows: how many were converted while being checked.
    std::size_t conversions = 0;
    bool arrayRead = false;
};

// A row that is not an object, has a faulty column or a list column that cannot be taken apart
// is left out with an error; an array that is missing (when it must be there) or is not an
// array gives no rows and an error.
template <typename Row>
ReadResult<Row> ReadRows(RawArray<Row>& raw, bool required, const KnownNames& known) {
    ReadResult<Row> result;
    const std::string_view arrayKey = raw.key;
    if (raw.shape == ArrayShape::Missing) {
        if (required) {
            platform::Log::Error("game database: key \"{}\" is missing; it loads as empty",
                                 arrayKey);
        }
        return result;
    }
    if (raw.shape == ArrayShape::NotAnArray) {
        platform::Log::Error(
            "game database: key \"{}\" holds {} ({}), expected an array of rows; "
            "it loads as empty",
            arrayKey, raw.quoted, raw.kind);
        return result;
    }
    result.arrayRead = true;
    constexpr std::string_view nameKey = NameKeyOf<Row>();
    constexpr std::size_t maxRows = MaxRows(static_cast<const Row*>(nullptr));
    const std::size_t rowCount = std::min(raw.rows.size(), maxRows);
    if (raw.size > maxRows) {
        platform::Log::Error(
            "game database: key \"{}\" holds {} rows, more than the {} the game can use; rows {} "
            "and after are left out",
            arrayKey, raw.size, maxRows, maxRows);
    }
    result.rows.reserve(rowCount);
    constexpr bool isCard = std::is_same_v<Row, CardDataBaseData>;
    if constexpr (isCard) {
        result.cards.reserve(rowCount);
    }
    for (std::size_t index = 0; index < rowCount; ++index) {
        RawRow<Row>& entry = raw.rows[index];
        if (!entry.isObject) {
            platform::Log::Error(
                "game database: {} holds {} ({}), expected an object; row left out",
                RowLabel(arrayKey, index, {}), entry.quoted, entry.kind);
            continue;
        }
        Row& row = entry.row;
        CardData card;
        std::optional<ColumnFault> fault = std::move(entry.fault);
        if (!fault) {
            // A card row is checked by converting it; the card is kept for the database.
            if constexpr (isCard) {
                fault = ConvertCard(row, card);
                ++result.conversions;
            } else {
                fault = CheckRow(row);
            }
        }
        if (fault) {
            LogRowFault(arrayKey, index, RowName(entry), *fault);
            if (fault->key != nameKey) {
                result.rejected.push_back(std::move(row));
            }
            continue;
        }
        if (auto missing = MissingReference(row, known); !missing.empty()) {
            platform::Log::Error("game database: {}: {}", RowLabel(arrayKey, index, RowName(entry)),
                                 missing);
        }
        result.rows.push_back(std::move(row));
        if constexpr (isCard) {
            result.cards.push_back(std::move(card));
        }
    }
    return result;
}

// The arrays of the text, read from its events when it is a sound file (fromEvents) and from
// its parsed tree otherwise; none, with an error, when the text is no JSON object at all.
std::optional<RawDatabase> ReadArrays(std::string_view text, bool& fromEvents) {
    RawDatabase raw = EmptyRawDatabase();
    DatabaseEvents events(raw);
    fromEvents = platform::ReadJsonEvents(text, events);
    if (fromEvents) {
        return raw;
    }
    raw = EmptyRawDatabase();
    std::string problem;
    auto parsed = platform::TryParseJson(text, problem);
    if (!parsed) {
        platform::Log::Error(
            "game database: the text is not valid JSON ({}); every database "
            "stays empty",
            problem);
        return std::nullopt;
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        platform::Log::Error(
            "game database: the text holds {} ({}), expected an object of "
            "arrays; every database stays empty",
            Quote(root), KindOf(root));
        return std::nullopt;
    }
    std::apply([&](auto&... arrays) { (ReadArrayFromTree(root, arrays), ...); }, raw);
    return raw;
}
}  // namespace

// ---- GameDataManager ----------------------------------------------------------------------

void GameDataManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

void GameDataManager::Start() {
    if (Instance() != this) {
        return;
    }
    StartRoutine(CoStart(), "CoStart");
}

bool GameDataManager::ProgressStoreIsReady() const {
    if (progressStoreIsInit) {
        return progressStoreIsInit();
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress != nullptr && progress->isInit;
}

platform::Routine GameDataManager::CoStart() {
    dataIsLoaded = false;
    co_await platform::WaitUntil{[this] { return ProgressStoreIsReady(); }};
    StartRoutine(CoInit(), "CoInit");
}

platform::Routine GameDataManager::CoInit() {
    dataIsLoaded = false;
    Guarded("reading the rows", [this] { ParseGameData(); });
    co_await CoCreateGameData();
    dataIsLoaded = true;
}

platform::Routine GameDataManager::CoCreateGameData() {
    Guarded("building the databases", [this] { CreateGameData(); });
    co_await platform::NextFrame{};
}

void GameDataManager::Guarded(std::string_view step, const std::function<void()>& run) {
    try {
        run();
    } catch (const std::exception& error) {
        platform::Log::Error("game database: {} stopped ({}); every database stays empty", step,
                             error.what());
        gameData = GameData{};
        ClearDatabases();
    }
}

bool GameDataManager::ParseGameData() {
    gameData = GameData{};
    readWithoutATree = false;
    cardRowConversions = 0;
    convertedCards.clear();
    auto arrays = ReadArrays(gameDataJson, readWithoutATree);
    if (!arrays) {
        return false;
    }
    RawDatabase& raw = *arrays;
    KnownNames known;
    auto cards = ReadRows(std::get<RawArray<CardDataBaseData>>(raw), true, known);
    known.cardsRead = cards.arrayRead;
    cardRowConversions = cards.conversions;
    for (const auto& row : cards.rows) {
        known.cards.insert(row.cardName);
    }
    for (const auto& row : cards.rejected) {
        known.rejectedCards.insert(row.cardName);
    }
    auto items = ReadRows(std::get<RawArray<EquipmentDataBaseData>>(raw), true, known);
    known.itemsRead = items.arrayRead;
    for (const auto& row : items.rows) {
        known.items.insert(row.equipmentItem);
    }
    for (const auto& row : items.rejected) {
        known.rejectedItems.insert(row.equipmentItem);
    }

    auto& rows = gameData;
    rows.cardDataBaseData = std::move(cards.rows);
    convertedCards.reserve(cards.cards.size());
    for (std::size_t i = 0; i < cards.cards.size(); ++i) {
        convertedCards.push_back({RowHash(rows.cardDataBaseData[i]), std::move(cards.cards[i])});
    }
    rows.equipmentDataBaseData = std::move(items.rows);
    auto read = [&]<typename Row>(std::vector<Row>& target, bool required) {
        target = ReadRows(std::get<RawArray<Row>>(raw), required, known).rows;
    };
    read(rows.equipmentUnlockDataBaseData, true);
    read(rows.tavernTraitDataBaseData, true);
    read(rows.tavernCharmDataBaseData, false);
    read(rows.tavernQuestDataBaseData, true);
    read(rows.bountyRewardDataBaseData, true);
    read(rows.treasureEventDataBaseData, true);
    read(rows.characterDataBaseData, true);
    read(rows.characterAchievementDataBaseData, true);
    read(rows.playerStatsData, true);
    read(rows.playerDeckData, true);
    read(rows.dungeonDecksData, true);
    read(rows.dungeonSpawnPoolsData, false);
    read(rows.cardBucketData, false);
    read(rows.cardSynergyData, true);
    return true;
}

std::optional<CardData> GameDataManager::GetCardDataFromCardDatabaseByCardName(
    Card::CardName cardName) const {
    // CardData holds nothing but values (numbers, text, lists and optionals of them), so a plain
    // copy already shares nothing with the database: the same card Clone would give, without
    // the trip through JSON.
    for (const auto& card : cardDatabase) {
        if (card.cardName == cardName) {
            return card;
        }
    }
    return std::nullopt;
}

// Rows read from the file have been checked by ParseGameData, which reported their faults with
// their place in the file. Rows put into gameData by other code are still guarded here: a row
// that cannot be converted is left out with an error, and a card, item or base value that a
// row names but the database lacks is left out.
void GameDataManager::ClearDatabases() {
    playerDecks.clear();
    dungeonDecks.clear();
    cardDatabase.clear();
    equipmentDatabase.clear();
    equipmentUnlockDatabase.clear();
    tavernTraitDatabase.clear();
    tavernQuestDatabase.clear();
    bountyRewardDatabase.clear();
    treasureEventDatabase.clear();
    characterDatabase.clear();
    characterAchievementDatabase.clear();
    cardSynergyDatabase.clear();
}

void GameDataManager::CreateGameData() {
    ClearDatabases();
    const auto& rows = gameData;

    // The cards made while the rows were read are taken as they are; a row that was changed
    // or added since is converted here.
    const bool convertedOnRead = convertedCards.size() == rows.cardDataBaseData.size();
    cardDatabase.reserve(rows.cardDataBaseData.size());
    for (std::size_t i = 0; i < rows.cardDataBaseData.size(); ++i) {
        const auto& row = rows.cardDataBaseData[i];
        CardData card;
        if (convertedOnRead && convertedCards[i].rowHash == RowHash(row)) {
            card = std::move(convertedCards[i].card);
        } else {
            ++cardRowConversions;
            if (auto fault = ConvertCard(row, card)) {
                LogRowFault("cardDataBaseData", i, platform::EnumName(row.cardName), *fault);
                continue;
            }
        }
        cardDatabase.push_back(std::move(card));
    }
    convertedCards.clear();

    for (const auto& row : rows.equipmentDataBaseData) {
        Equipment item;
        item.equipmentItem = row.equipmentItem;
        item.equipmentType = row.equipmentType;
        item.tier = row.tier;
        item.equipmentItemShapeType = row.equipmentItemShapeType;
        item.equipmentDescription = "";
        equipmentDatabase.push_back(std::move(item));
    }

    for (const auto& row : rows.equipmentUnlockDataBaseData) {
        EquipmentUnlockData unlock;
        unlock.equipmentItem = row.equipmentItem;
        unlock.requiredXP = row.requiredXP;
        unlock.equipmentUnlockTaskType = row.equipmentUnlockTaskType;
        unlock.taskDesc = row.taskDesc;
        unlock.xpReward = row.xpReward;
        unlock.isUnlocked = false;
        unlock.currentXP = 0;
        unlock.taksCompleted = false;
        equipmentUnlockDatabase.push_back(std::move(unlock));
    }

    for (const auto& row : rows.tavernQuestDataBaseData) {
        TavernQuest quest;
        quest.tavernQuestType = row.tavernQuestType;
        quest.tier = row.tier;
        quest.reward = row.reward;
        quest.description = "";
        tavernQuestDatabase.push_back(std::move(quest));
    }

    for (const auto& row : rows.tavernTraitDataBaseData) {
        TavernTrait trait;
        trait.tavernTraitType = row.tavernTraitType;
        trait.tier = row.tier;
        trait.description = "";
        tavernTraitDatabase.push_back(std::move(trait));
    }

    for (const auto& row : rows.bountyRewardDataBaseData) {
        BountyReward reward;
        reward.bountyRewardType = row.bountyRewardType;
        reward.tier = row.tier;
        reward.cost = row.cost;
        reward.description = "";
        bountyRewardDatabase.push_back(std::move(reward));
    }

    for (const auto& row : rows.treasureEventDataBaseData) {
        TreasureEvent treasure;
        treasure.treasureEventType = row.treasureEventType;
        treasure.tier = row.tier;
        treasureEventDatabase.push_back(std::move(treasure));
    }

    for (std::size_t i = 0; i < rows.characterDataBaseData.size(); ++i) {
        const auto& row = rows.characterDataBaseData[i];
        std::vector<Card::CardName> cardNames;
        if (auto fault = ParseNames("cards", row.cards, ',', "a card name", cardNames)) {
            LogRowFault("characterDataBaseData", i, platform::EnumName(row.characterName), *fault);
            continue;
        }
        Character character;
        character.characterDifficulty = row.characterDifficulty;
        character.characterName = row.characterName;
        character.characterDescription = "";
        // The class item as the equipment database has it; a character whose item has no
        // row keeps the item the row names.
        auto classItem = std::find_if(
            equipmentDatabase.begin(), equipmentDatabase.end(),
            [&](const Equipment& item) { return item.equipmentItem == row.equipmentItem; });
        character.equipmentItem =
            classItem != equipmentDatabase.end() ? classItem->equipmentItem : row.equipmentItem;
        for (auto cardName : cardNames) {
            if (auto card = GetCardDataFromCardDatabaseByCardName(cardName)) {
                character.cards.push_back(std::move(*card));
            }
        }
        characterDatabase.push_back(std::move(character));
    }

    for (const auto& row : rows.characterAchievementDataBaseData) {
        CharacterAchievement achievement;
        achievement.characterAchievementType = row.characterAchievementType;
        achievement.achievementDescription = "";
        achievement.isCompleted = false;
        characterAchievementDatabase.push_back(std::move(achievement));
    }

    for (std::size_t i = 0; i < rows.cardSynergyData.size(); ++i) {
        const auto& row = rows.cardSynergyData[i];
        SynergyCards synergy;
        if (auto fault = ParseSynergy(row, synergy.cardName, synergy.synergyCards)) {
            LogRowFault("cardSynergyData", i, row.cardName, *fault);
            continue;
        }
        cardSynergyDatabase.push_back(std::move(synergy));
    }

    CreatePlayerDecks();
    CreateDungeonDecks();
}

namespace {

// The copies that deck rows add, up to what a deck can hold; the first row that would overfill
// the deck is reported once and the copies beyond are left out.
class DeckFiller {
public:
    DeckFiller(const GameDataManager& database, std::string label)
        : manager(database), deckLabel(std::move(label)) {}

    template <typename Add>
    void AddCopies(Card::CardName cardName, int amount, Add&& add) {
        for (int copy = 0; copy < amount; ++copy) {
            if (count == GameDataManager::maxCardsInADeck) {
                if (!reported) {
                    platform::Log::Error(
                        "game database: {} would hold more than {} cards; the copies beyond are "
                        "left out",
                        deckLabel, GameDataManager::maxCardsInADeck);
                    reported = true;
                }
                return;
            }
            auto card = manager.GetCardDataFromCardDatabaseByCardName(cardName);
            if (!card) {
                return;
            }
            add(std::move(*card));
            ++count;
        }
    }

private:
    const GameDataManager& manager;
    std::string deckLabel;
    int count = 0;
    bool reported = false;
};

}  // namespace

void GameDataManager::CreatePlayerDecks() {
    const auto& statsRows = gameData.playerStatsData;
    const int playerCount =
        static_cast<int>(std::min(statsRows.size(), GameDataManager::maxStartingDecks));
    // The first stats row of each id, and the deck rows of each id in row order.
    std::map<int, const PlayerStatsData*> statsOf;
    for (const auto& row : statsRows) {
        statsOf.try_emplace(row.playerID, &row);
    }
    std::map<int, std::vector<const PlayerDeckData*>> deckRowsOf;
    for (const auto& row : gameData.playerDeckData) {
        deckRowsOf[row.playerID].push_back(&row);
    }
    for (int playerID = 0; playerID < playerCount; ++playerID) {
        PlayerDeck deck;
        deck.playerID = playerID;
        if (auto stats = statsOf.find(playerID); stats != statsOf.end()) {
            deck.playerHealth = stats->second->health;
            deck.playerEnergy = stats->second->energy;
            deck.torchAmount = stats->second->torches;
        } else {
            platform::Log::Error(
                "game database: \"playerStatsData\" has {} rows but none with "
                "playerID {} (the ids run 0 to {} without a gap); that starting "
                "deck keeps the default base values",
                playerCount, playerID, playerCount - 1);
        }
        DeckFiller filler(*this, fmt::format("the starting deck of player {}", playerID));
        for (const PlayerDeckData* row : deckRowsOf[playerID]) {
            filler.AddCopies(row->cardName, row->amount,
                             [&deck](CardData card) { deck.AddNewCard(std::move(card)); });
        }
        playerDecks.push_back(std::move(deck));
    }

    std::set<int> unknownPlayers;
    for (const auto& [playerID, deckRows] : deckRowsOf) {
        if (playerID < 0 || playerID >= playerCount) {
            unknownPlayers.insert(playerID);
        }
    }
    if (!unknownPlayers.empty()) {
        platform::Log::Warning(
            "game database: \"playerDeckData\" rows with playerID {} belong to "
            "no starting deck; left out",
            JoinNumbers(unknownPlayers));
    }
}

void GameDataManager::CreateDungeonDecks() {
    const auto& deckRows = gameData.dungeonDecksData;
    std::map<int, std::vector<const DungeonDecksData*>> rowsOf;
    for (const auto& row : deckRows) {
        rowsOf[row.dungeonID].push_back(&row);
    }
    int dungeonID = 1;
    for (; dungeonID <= kMaxDungeonDecks; ++dungeonID) {
        auto rows = rowsOf.find(dungeonID);
        if (rows == rowsOf.end()) {
            break;
        }
        DungeonDeck deck;
        deck.dungeonDeckID = dungeonID;
        DeckFiller filler(*this, fmt::format("dungeon deck {}", dungeonID));
        for (const DungeonDecksData* row : rows->second) {
            filler.AddCopies(row->cardName, row->amount,
                             [&deck](CardData card) { deck.cards.push_back(std::move(card)); });
        }
        dungeonDecks.push_back(std::move(deck));
    }

    const int lastBuilt = static_cast<int>(dungeonDecks.size());
    std::set<int> leftOut;
    for (const auto& row : deckRows) {
        if (row.dungeonID < 1 || row.dungeonID > lastBuilt) {
            leftOut.insert(row.dungeonID);
        }
    }
    if (leftOut.empty()) {
        return;
    }
    // Only a run of ids that goes on past the limit is cut by it; ids after a gap are not.
    if (lastBuilt == kMaxDungeonDecks && leftOut.contains(kMaxDungeonDecks + 1)) {
        platform::Log::Error(
            "game database: more than {} dungeon decks; \"dungeonDecksData\" rows "
            "with dungeonID {} are ignored",
            kMaxDungeonDecks, JoinNumbers(leftOut));
    } else {
        platform::Log::Warning(
            "game database: \"dungeonDecksData\" rows with dungeonID {} are not "
            "loaded: dungeon decks run 1, 2, ... up to the first id without "
            "rows ({})",
            JoinNumbers(leftOut), dungeonID);
    }
}

std::filesystem::path GameDataManager::DefaultGameDataPath() {
    return AssetDirectory() / "gamedata.json";
}

std::optional<std::string> GameDataManager::ReadGameDataFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        platform::Log::Error("game database: no file at {}", path.string());
        return std::nullopt;
    }
    std::string problem;
    auto text = platform::ReadTextFile(path, problem);
    if (!text) {
        platform::Log::Error("game database: {} could not be read: {}", path.string(), problem);
    }
    return text;
}
