#pragma once

// Named enumerations (platform/NamedEnum.h) with their JSON conversions: values are read and
// written as their names (or numbers, see Json.h).
//
// TW_ENUM and its kin declare an enumeration with its conversions inline, for a header that
// already needs the JSON library:
//
//   #define COLOUR_LIST(X) X(Red) X(Green) X(Blue)
//   struct Paint { TW_ENUM(Colour, COLOUR_LIST) };           // numbered 0, 1, 2
//
//   #define MODE_LIST(X) X(tutorial, 0) X(normal, 1)
//   struct Game { TW_ENUM_VALUED(Mode, MODE_LIST) };         // explicit numbers
//
// TW_ENUM_NS and TW_ENUM_VALUED_NS do the same at namespace scope. An enumeration declared
// with TW_ENUM_DECLARE (and kin) gets its conversions from TW_ENUM_JSON_DEFINE in one source.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/NamedEnum.h"

namespace platform {

// A value without a name is written as its number in either style, so that nothing is lost
// (reading it back still fails loudly).
template <NamedEnum E>
void EnumToJson(nlohmann::json& json, E value) {
    const std::string_view name = EnumName(value);
    if (CurrentJsonEnumStyle() == JsonEnumStyle::Numbers || name.empty()) {
        json = static_cast<long long>(value);
    } else {
        json = name;
    }
}

// The number of a JSON integer when it fits the type; a wider one must not wrap around
// onto a valid value.
template <typename Number>
std::optional<Number> JsonIntegerIn(const nlohmann::json& json) {
    if (json.is_number_unsigned()) {
        const auto number = json.get<std::uint64_t>();
        if (std::in_range<Number>(number)) {
            return static_cast<Number>(number);
        }
    } else if (json.is_number_integer()) {
        const auto number = json.get<std::int64_t>();
        if (std::in_range<Number>(number)) {
            return static_cast<Number>(number);
        }
    }
    return std::nullopt;
}

[[noreturn]] void ThrowBadEnumJson(const nlohmann::json& json, std::string_view enumName);

// Accepts a value name or a value number; anything else throws nlohmann::json::type_error.
template <NamedEnum E>
void EnumFromJson(const nlohmann::json& json, E& value, std::string_view enumName) {
    if (json.is_string()) {
        if (auto found = EnumFromName<E>(json.get_ref<const std::string&>())) {
            value = *found;
            return;
        }
    } else if (auto number = JsonIntegerIn<std::underlying_type_t<E>>(json)) {
        const auto candidate = static_cast<E>(*number);
        if (IsEnumValue(candidate)) {
            value = candidate;
            return;
        }
    }
    ThrowBadEnumJson(json, enumName);
}

}  // namespace platform

#define TW_ENUM_FUNCTIONS_(SPECIFIER, Name, LIST, ENTRY)                         \
    SPECIFIER std::span<const ::platform::EnumEntry<Name>> TwEnumEntries(Name) { \
        using TwEnumType_ = Name;                                                \
        static constexpr ::platform::EnumEntry<Name> entries[] = {LIST(ENTRY)};  \
        return entries;                                                          \
    }                                                                            \
    SPECIFIER void to_json(nlohmann::json& json, Name value) {                   \
        ::platform::EnumToJson(json, value);                                     \
    }                                                                            \
    SPECIFIER void from_json(const nlohmann::json& json, Name& value) {          \
        ::platform::EnumFromJson(json, value, #Name);                            \
    }

#define TW_ENUM(Name, LIST)                         \
    enum class Name : int { LIST(TW_ENUM_VALUE_) }; \
    TW_ENUM_FUNCTIONS_(friend, Name, LIST, TW_ENUM_ENTRY_)

#define TW_ENUM_VALUED(Name, LIST)                         \
    enum class Name : int { LIST(TW_ENUM_VALUED_VALUE_) }; \
    TW_ENUM_FUNCTIONS_(friend, Name, LIST, TW_ENUM_VALUED_ENTRY_)

#define TW_ENUM_NS(Name, LIST)                      \
    enum class Name : int { LIST(TW_ENUM_VALUE_) }; \
    TW_ENUM_FUNCTIONS_(inline, Name, LIST, TW_ENUM_ENTRY_)

#define TW_ENUM_VALUED_NS(Name, LIST)                      \
    enum class Name : int { LIST(TW_ENUM_VALUED_VALUE_) }; \
    TW_ENUM_FUNCTIONS_(inline, Name, LIST, TW_ENUM_VALUED_ENTRY_)

// Defines the conversions declared by TW_ENUM_DECLARE and kin; written at the namespace of the
// enumeration (or of the class that holds it), with the name qualified as far as needed.
#define TW_ENUM_JSON_DEFINE(QualifiedName)                                      \
    void to_json(nlohmann::json& json, QualifiedName value) {                   \
        ::platform::EnumToJson(json, value);                                    \
    }                                                                           \
    void from_json(const nlohmann::json& json, QualifiedName& value) {          \
        ::platform::EnumFromJson(json, value, TwEnumTypeName(QualifiedName{})); \
    }
