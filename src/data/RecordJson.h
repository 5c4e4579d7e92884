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

#include "data/StoredRecord.h"
#include "platform/Json.h"

namespace record_json {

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

}  // namespace record_json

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

// Defines the to_json and from_json declared by TW_RECORD_JSON_DECLARE, over the members the
// record lists; written at the record's namespace in one source.
#define TW_RECORD_JSON_DEFINE(Type)                                                               \
    void to_json(nlohmann::json& twJson_, const Type& twRecord_) {                                \
        twJson_ = nlohmann::json::object();                                                       \
        twForEachStoredMember(twRecord_, [&twJson_](const char* twName_, const auto& twMember_) { \
            twJson_[twName_] = twMember_;                                                         \
        });                                                                                       \
    }                                                                                             \
    void from_json(const nlohmann::json& twJson_, Type& twRecord_) {                              \
        const std::string_view twRecordName_ = twRecordName(twRecord_);                           \
        ::record_json::RequireObject(twJson_, twRecordName_);                                     \
        twReadEachStoredMember(twRecord_, [&](const char* twName_, auto& twMember_) {             \
            ::record_json::ReadMember(twJson_, twName_, twMember_, twRecordName_);                \
        });                                                                                       \
    }
