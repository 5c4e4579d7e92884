#pragma once

// The JSON text of a saved record written straight from the record, byte for byte the text
// platform::ToJsonText makes of it, without building the nlohmann tree first: every save writes
// the texts of the records that changed, and the tree (a map per object, an allocation per
// value) costs many times the text itself.
//
// Written directly: flags, integers, floating-point numbers, strings, named enumerations (in
// the style asked for), optionals, vectors, arrays, shared records and records (their members
// in the order of the keys of a JSON object, sorted byte by byte, as nlohmann writes them). A
// member of any other type is written through nlohmann, so the text is the same whatever the
// record holds.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/RecordJson.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"

namespace record_json {

template <typename T>
concept StoredRecord = requires(const T& record) {
    twForEachStoredMember(record, [](std::string_view, const auto&) {});
};

template <typename T>
void AppendJsonText(std::string& out, const T& value,
                    platform::JsonEnumStyle style = platform::JsonEnumStyle::Names);

namespace json_text {

// Integers other than flags and characters; nlohmann writes the characters' types as numbers
// too, but nothing stored holds one, so they go through nlohmann.
template <typename T>
concept PlainInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
    !std::same_as<T, signed char> && !std::same_as<T, unsigned char> && !std::same_as<T, char8_t> &&
    !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>;

template <typename T>
concept PlainFloat = std::same_as<T, float> || std::same_as<T, double>;

// What an optional, a list or a shared record holds.
template <typename T>
struct Inner {
    using type = typename T::value_type;
};
template <typename T>
struct Inner<std::shared_ptr<T>> {
    using type = T;
};

// A record written member by member; the offsets of its members are found in a fresh one.
template <typename T>
concept DirectRecord = StoredRecord<T> && std::default_initializable<T>;

// One member of a record: its key as written (with the comma before it after the first), where
// it lies in the record, and how its value is written.
struct Member {
    std::string key;
    std::size_t offset = 0;
    // Its place among the members as the record lists them (twForEachStoredMember).
    std::size_t place = 0;
    void (*append)(std::string& out, const void* value, platform::JsonEnumStyle style) = nullptr;
    bool (*direct)() = nullptr;
};

template <typename T>
void AppendAt(std::string& out, const void* value, platform::JsonEnumStyle style) {
    AppendJsonText(out, *static_cast<const T*>(value), style);
}

template <typename T>
bool WrittenDirectly();

// The members of the record in the order nlohmann writes them, worked out once per type from a
// fresh record: the offset of a member is the same in every record of the type.
template <DirectRecord Record>
const std::vector<Member>& MembersInKeyOrder() {
    static const std::vector<Member> members = [] {
        struct Found {
            std::string_view name;
            Member member;
        };
        std::vector<Found> found;
        const Record record{};
        const auto* const base = reinterpret_cast<const char*>(&record);
        twForEachStoredMember(record, [&](std::string_view name, const auto& value) {
            using T = std::decay_t<decltype(value)>;
            const auto* const at = reinterpret_cast<const char*>(&value);
            Member member;
            member.offset = static_cast<std::size_t>(at - base);
            member.place = found.size();
            member.append = &AppendAt<T>;
            member.direct = &WrittenDirectly<T>;
            found.push_back({name, std::move(member)});
        });
        // An object holds a key once: a member listed twice is written once.
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return a.name < b.name; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const Found& a, const Found& b) { return a.name == b.name; }),
                    found.end());
        std::vector<Member> sorted;
        sorted.reserve(found.size());
        for (Found& each : found) {
            if (!sorted.empty()) {
                each.member.key += ',';
            }
            platform::AppendJsonString(each.member.key, each.name);
            each.member.key += ':';
            sorted.push_back(std::move(each.member));
        }
        return sorted;
    }();
    return members;
}

// A type that writes its own text (twAppendJsonText beside it).
template <typename T>
concept WritesItsOwnText = requires(std::string& out, const T& value) {
    twAppendJsonText(out, value);
};

template <typename T>
bool WrittenDirectly() {
    if constexpr (WritesItsOwnText<T>) {
        return true;
    } else if constexpr (std::same_as<T, bool> || PlainInteger<T> || PlainFloat<T> ||
                         std::same_as<T, std::string> || platform::NamedEnum<T>) {
        return true;
    } else if constexpr (IsOptional<T>::value || IsVector<T>::value || IsArray<T>::value ||
                         IsSharedPointer<T>::value) {
        return WrittenDirectly<typename Inner<T>::type>();
    } else if constexpr (DirectRecord<T>) {
        static const bool direct = [] {
            for (const Member& member : MembersInKeyOrder<T>()) {
                if (!member.direct()) {
                    return false;
                }
            }
            return true;
        }();
        return direct;
    } else {
        return false;
    }
}

}  // namespace json_text

// Whether the text of a T is written without nlohmann throughout (no member of a type the
// direct writer does not know): what the save's speed depends on.
template <typename T>
bool WritesDirectly() {
    return json_text::WrittenDirectly<T>();
}

// Appends the JSON text of the value, exactly as platform::ToJsonText(value, style) makes it.
template <typename T>
void AppendJsonText(std::string& out, const T& value, platform::JsonEnumStyle style) {
    if constexpr (json_text::WritesItsOwnText<T>) {
        twAppendJsonText(out, value);
    } else if constexpr (std::same_as<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (json_text::PlainInteger<T>) {
        platform::AppendJsonInteger(out, value);
    } else if constexpr (json_text::PlainFloat<T>) {
        platform::AppendJsonNumber(out, static_cast<double>(value));
    } else if constexpr (std::same_as<T, std::string>) {
        platform::AppendJsonString(out, value);
    } else if constexpr (platform::NamedEnum<T>) {
        // As platform::EnumToJson: a value without a name is its number in either style.
        const std::string_view name = platform::EnumName(value);
        if (style == platform::JsonEnumStyle::Numbers || name.empty()) {
            platform::AppendJsonInteger(out, static_cast<long long>(value));
        } else {
            platform::AppendJsonString(out, name);
        }
    } else if constexpr (IsOptional<T>::value || IsSharedPointer<T>::value) {
        if (value) {
            AppendJsonText(out, *value, style);
        } else {
            out += "null";
        }
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        using Element = typename T::value_type;
        out += '[';
        bool first = true;
        for (const Element& element : value) {
            if (!first) {
                out += ',';
            }
            first = false;
            AppendJsonText(out, element, style);
        }
        out += ']';
    } else if constexpr (json_text::DirectRecord<T>) {
        const auto* const base = reinterpret_cast<const char*>(&value);
        out += '{';
        for (const json_text::Member& member : json_text::MembersInKeyOrder<T>()) {
            out += member.key;
            member.append(out, base + member.offset, style);
        }
        out += '}';
    } else {
        out += platform::ToJsonText(value, style);
    }
}

// The JSON text of the value, exactly as platform::ToJsonText(value, style) makes it.
template <typename T>
std::string JsonText(const T& value,
                     platform::JsonEnumStyle style = platform::JsonEnumStyle::Names) {
    std::string out;
    AppendJsonText(out, value, style);
    return out;
}

}  // namespace record_json
