#pragma once

// Enumerations declared once from a single list, with their name table generated from the
// same list, so that a value, its number and its name cannot drift apart. This header is the
// light half: the names, and the JSON conversions declared only (defined in a source through
// TW_ENUM_JSON_DEFINE of platform/EnumNames.h), so that naming such an enumeration does not
// bring in the JSON library.
//
//   #define COLOUR_LIST(X) X(Red) X(Green) X(Blue)
//   struct Paint { TW_ENUM_DECLARE(Colour, COLOUR_LIST) };           // numbered 0, 1, 2
//   TW_ENUM_JSON_DEFINE(Paint::Colour)                               // in one source
//
//   #define MODE_LIST(X) X(tutorial, 0) X(normal, 1)
//   struct Game { TW_ENUM_VALUED_DECLARE(Mode, MODE_LIST) };         // explicit numbers
//
// TW_ENUM_NS_DECLARE and TW_ENUM_VALUED_NS_DECLARE do the same at namespace scope.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace platform {

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

template <typename E>
concept NamedEnum = requires(E value) {
    { TwEnumEntries(value) } -> std::convertible_to<std::span<const EnumEntry<E>>>;
};

// Every value of a named enumeration, in declaration order.
template <NamedEnum E>
std::span<const EnumEntry<E>> EnumEntries() {
    return TwEnumEntries(E{});
}

// The name of a value; empty for a number that is not a value of the enumeration.
template <NamedEnum E>
std::string_view EnumName(E value) {
    auto entries = EnumEntries<E>();
    auto index = static_cast<std::size_t>(static_cast<long long>(value));
    if (index < entries.size() && entries[index].value == value) {
        return entries[index].name;
    }
    for (const auto& entry : entries) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return {};
}

// The value of a name (case-sensitive); nothing for a name that is not a value.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    static const std::unordered_map<std::string_view, E> byName = [] {
        std::unordered_map<std::string_view, E> map;
        for (const auto& entry : EnumEntries<E>()) {
            map.emplace(entry.name, entry.value);
        }
        return map;
    }();
    auto found = byName.find(name);
    if (found == byName.end()) {
        return std::nullopt;
    }
    return found->second;
}

template <NamedEnum E>
bool IsEnumValue(E value) {
    return !EnumName(value).empty();
}

template <NamedEnum E>
std::string EnumNameString(E value) {
    return std::string(EnumName(value));
}

// How enumeration values are written to JSON on this thread. Reading accepts both forms.
enum class JsonEnumStyle { Names, Numbers };

JsonEnumStyle CurrentJsonEnumStyle();

// Writes enumeration values in the given style until it goes out of scope.
class ScopedJsonEnumStyle {
public:
    explicit ScopedJsonEnumStyle(JsonEnumStyle style);
    ~ScopedJsonEnumStyle();
    ScopedJsonEnumStyle(const ScopedJsonEnumStyle&) = delete;
    ScopedJsonEnumStyle& operator=(const ScopedJsonEnumStyle&) = delete;

private:
    JsonEnumStyle previous;
};

}  // namespace platform

#define TW_ENUM_VALUE_(name) name,
#define TW_ENUM_ENTRY_(name) ::platform::EnumEntry<TwEnumType_>{TwEnumType_::name, #name},
#define TW_ENUM_VALUED_VALUE_(name, number) name = number,
#define TW_ENUM_VALUED_ENTRY_(name, number) \
    ::platform::EnumEntry<TwEnumType_>{TwEnumType_::name, #name},

#define TW_ENUM_NAMES_(SPECIFIER, Name, LIST, ENTRY)                             \
    SPECIFIER std::span<const ::platform::EnumEntry<Name>> TwEnumEntries(Name) { \
        using TwEnumType_ = Name;                                                \
        static constexpr ::platform::EnumEntry<Name> entries[] = {LIST(ENTRY)};  \
        return entries;                                                          \
    }                                                                            \
    SPECIFIER constexpr std::string_view TwEnumTypeName(Name) {                  \
        return #Name;                                                            \
    }

#define TW_ENUM_JSON_DECLARE_(SPECIFIER, Name)                \
    SPECIFIER void to_json(nlohmann::json& json, Name value); \
    SPECIFIER void from_json(const nlohmann::json& json, Name& value);

#define TW_ENUM_DECLARE(Name, LIST)                    \
    enum class Name : int { LIST(TW_ENUM_VALUE_) };    \
    TW_ENUM_NAMES_(friend, Name, LIST, TW_ENUM_ENTRY_) \
    TW_ENUM_JSON_DECLARE_(friend, Name)

#define TW_ENUM_VALUED_DECLARE(Name, LIST)                    \
    enum class Name : int { LIST(TW_ENUM_VALUED_VALUE_) };    \
    TW_ENUM_NAMES_(friend, Name, LIST, TW_ENUM_VALUED_ENTRY_) \
    TW_ENUM_JSON_DECLARE_(friend, Name)

#define TW_ENUM_NS_DECLARE(Name, LIST)                 \
    enum class Name : int { LIST(TW_ENUM_VALUE_) };    \
    TW_ENUM_NAMES_(inline, Name, LIST, TW_ENUM_ENTRY_) \
    TW_ENUM_JSON_DECLARE_(, Name)

#define TW_ENUM_VALUED_NS_DECLARE(Name, LIST)                 \
    enum class Name : int { LIST(TW_ENUM_VALUED_VALUE_) };    \
    TW_ENUM_NAMES_(inline, Name, LIST, TW_ENUM_VALUED_ENTRY_) \
    TW_ENUM_JSON_DECLARE_(, Name)
