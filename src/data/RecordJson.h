#pragma once

// The JSON form shared by every saved record: one object per record with the member names as
// keys, lists as arrays, an empty optional as null. Reading keeps the default of a missing key;
// a key of the wrong kind throws nlohmann::json::type_error whose message names the record and
// the member ("PlayerDeck.cards: CardData.cardName: ..."), so whoever loads the data can say
// what was wrong with it.
//
//   struct Paint {
//       std::int32_t layers = 0;
//       TW_RECORD_JSON(Paint, layers)
//   };

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Json.h"

namespace record_json {

// The 3×3 cell mask of an inventory item, first index outermost.
using CellGrid = std::array<std::array<std::int32_t, 3>, 3>;

[[noreturn]] void ThrowMemberError(const nlohmann::json::type_error& error, std::string_view record,
                                   std::string_view member, const nlohmann::json& json);
void RequireObject(const nlohmann::json& json, std::string_view record);
// Throws the type error of a value that is not what its member needs.
[[noreturn]] void ThrowWrongKind(const nlohmann::json& json, std::string_view expected);

template <typename T>
void ReadValue(const nlohmann::json& json, T& value) {
    value = json.get<T>();
}

// Integers other than flags; the JSON library would take true as 1, cut 3.7 down to 3 and wrap
// 4294967297 round to 1, so these are read by hand: whole numbers within the member's range.
template <typename T>
concept RecordInteger = std::integral<T> && !std::same_as<T, bool>;

template <RecordInteger T>
void ReadValue(const nlohmann::json& json, T& value) {
    if (auto number = platform::JsonIntegerIn<T>(json)) {
        value = *number;
        return;
    }
    if (json.is_number_float()) {
        const double number = json.get<double>();
        if (std::trunc(number) == number &&
            number >= static_cast<double>(std::numeric_limits<T>::min()) &&
            number < std::ldexp(1.0, std::numeric_limits<T>::digits)) {
            value = static_cast<T>(number);
            return;
        }
    }
    ThrowWrongKind(json, "an integer of " + std::to_string(sizeof(T) * 8) + " bits");
}

// A number, not a flag, and one the member can hold (NaN and infinities as they are).
template <std::floating_point T>
void ReadValue(const nlohmann::json& json, T& value) {
    if (json.is_number()) {
        const double number = json.get<double>();
        if (!std::isfinite(number) ||
            std::fabs(number) <= static_cast<double>(std::numeric_limits<T>::max())) {
            value = static_cast<T>(number);
            return;
        }
    }
    ThrowWrongKind(json, "a number");
}

// Exactly three arrays of three integers; any other shape is of the wrong kind.
void ReadValue(const nlohmann::json& json, CellGrid& value);

// Element by element, so that the elements are read as strictly as members.
template <typename T>
void ReadValue(const nlohmann::json& json, std::vector<T>& value) {
    if (!json.is_array()) {
        ThrowWrongKind(json, "an array");
    }
    std::vector<T> items;
    items.reserve(json.size());
    for (const auto& element : json) {
        T item{};
        ReadValue(element, item);
        items.push_back(std::move(item));
    }
    value = std::move(items);
}

template <typename T>
void ReadValue(const nlohmann::json& json, std::optional<T>& value) {
    if (json.is_null()) {
        value.reset();
        return;
    }
    T inner{};
    ReadValue(json, inner);
    value = std::move(inner);
}

template <typename T>
void ReadMember(const nlohmann::json& json, const char* key, T& member, std::string_view record) {
    auto found = json.find(key);
    if (found == json.end()) {
        return;
    }
    try {
        ReadValue(*found, member);
    } catch (const nlohmann::json::type_error& error) {
        ThrowMemberError(error, record, key, *found);
    }
}

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsSharedPointer : std::false_type {};
template <typename T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};
template <typename T>
struct IsArray : std::false_type {};
template <typename T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// Whether two values are written as the same JSON text, compared member by written member
// without writing either: what lets a saved record's text be kept until the record changes.
// Floats compare by their bits, since 0.0 and -0.0 are equal and written differently; a type
// this does not know does not compile, so no member can be left out of the comparison.
template <typename T>
bool SameStored(const T& a, const T& b) {
    if constexpr (requires { twSameStored(a, b); }) {
        return twSameStored(a, b);
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T> ||
                         std::is_same_v<T, std::string>) {
        return a == b;
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!SameStored(a[i], b[i])) {
                return false;
            }
        }
        return true;
    } else if constexpr (IsOptional<T>::value) {
        return a.has_value() == b.has_value() && (!a || SameStored(*a, *b));
    } else if constexpr (IsSharedPointer<T>::value) {
        return a == b || (a && b && SameStored(*a, *b));
    } else {
        static_assert(sizeof(T) == 0, "SameStored does not know how this type is written");
        return false;
    }
}

}  // namespace record_json

#define TW_RECORD_SAME_(member) &&::record_json::SameStored(twRecordA_.member, twRecordB_.member)

// Declares twSameStored of a record over the listed members (record_json::SameStored).
#define TW_RECORD_SAME_STORED(Type, ...)                                                     \
    friend bool twSameStored(const Type& twRecordA_, const Type& twRecordB_) {               \
        return true NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TW_RECORD_SAME_, __VA_ARGS__)); \
    }

#define TW_RECORD_VISIT_(member) twVisit_(#member, twRecord_.member);

// Declares twForEachStoredMember of a record: visit(name, member) for each listed member, in
// the order listed.
#define TW_RECORD_FOR_EACH_STORED_MEMBER(Type, ...)                              \
    template <typename Visit>                                                    \
    friend void twForEachStoredMember(const Type& twRecord_, Visit&& twVisit_) { \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TW_RECORD_VISIT_, __VA_ARGS__)) \
    }

#define TW_RECORD_JSON_READ_(member) \
    ::record_json::ReadMember(nlohmann_json_j, #member, nlohmann_json_t.member, twRecordName_);

// Declares to_json and from_json of a record over the listed members, in declaration order,
// and twSameStored and twForEachStoredMember over the same members.
#define TW_RECORD_JSON(Type, ...)                                                         \
    TW_RECORD_SAME_STORED(Type, __VA_ARGS__)                                              \
    TW_RECORD_FOR_EACH_STORED_MEMBER(Type, __VA_ARGS__)                                   \
    friend void to_json(nlohmann::json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
        nlohmann_json_j = nlohmann::json::object();                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))          \
    }                                                                                     \
    friend void from_json(const nlohmann::json& nlohmann_json_j, Type& nlohmann_json_t) { \
        constexpr std::string_view twRecordName_ = #Type;                                 \
        ::record_json::RequireObject(nlohmann_json_j, twRecordName_);                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TW_RECORD_JSON_READ_, __VA_ARGS__))      \
    }
