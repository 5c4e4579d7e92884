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
#include "data/GameDataRows.h"
#include "data/PersistentDataManager.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

using nlohmann::json;
using namespace game_data_rows;

namespace {

constexpr int kMaxDungeonDecks = GameDataManager::maxDungeonDecks;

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
    fromEvents = ReadArraysFromEvents(text, raw);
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
