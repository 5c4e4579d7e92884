#pragma once

// The rows of the game database as the file holds them, shared by the two readers of its text:
// the one that takes its events as they come and the one that walks a parsed tree.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/GameDataManager.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace game_data_rows {

using nlohmann::json;

// How much of an offending value an error message quotes.
constexpr std::size_t kQuotedValueLength = 60;

// What is wrong with one column of one row.
struct ColumnFault {
    std::string key;
    std::string problem;
};

// Only JSON parsed by platform::TryParseJson reaches here, so the dump's depth is bounded.
inline std::string Quote(const json& value) {
    std::string text = platform::DumpJson(value);
    if (text.size() > kQuotedValueLength) {
        text = text.substr(0, kQuotedValueLength) + "...";
    }
    return text;
}

inline std::string_view KindOf(const json& value) {
    return value.type_name();
}

// ---- Rows ---------------------------------------------------------------------------------

inline bool ReadValue(const json& value, int& field) {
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

inline bool ReadValue(const json& value, bool& field) {
    if (!value.is_boolean()) {
        return false;
    }
    field = value.get<bool>();
    return true;
}

inline bool ReadValue(const json& value, std::string& field) {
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

inline ColumnFault WrongValue(const char* key, const json& value, std::string_view expected) {
    return ColumnFault{
        key, fmt::format("holds {} ({}), expected {}", Quote(value), KindOf(value), expected)};
}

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
inline constexpr std::array<std::string_view, std::tuple_size_v<RawDatabase>> ArrayKeys = {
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

inline RawDatabase EmptyRawDatabase() {
    return EmptyRawDatabase(std::make_index_sequence<ArrayKeys.size()>{});
}

template <typename Row>
constexpr std::string_view NameKeyOf() {
    return NameKey(static_cast<const Row*>(nullptr));
}

// Reads the arrays of the text from its events, without a tree, into raw (made by
// EmptyRawDatabase). False when the text holds what the rows of a sound file never hold; raw is
// then partly filled and the text must be read as a tree.
bool ReadArraysFromEvents(std::string_view text, RawDatabase& raw);

}  // namespace game_data_rows
