// The game database's arrays taken straight from the text's events, without a parsed tree.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/GameDataRows.h"
#include "platform/EnumNames.h"
#include "platform/JsonEvents.h"

namespace game_data_rows {
namespace {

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

}  // namespace

bool ReadArraysFromEvents(std::string_view text, RawDatabase& raw) {
    DatabaseEvents events(raw);
    return platform::ReadJsonEvents(text, events);
}

}  // namespace game_data_rows
