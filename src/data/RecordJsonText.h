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
//
// The one difference from the tree: a record whose stored form fixes the order of its keys
// (KeysInListedOrder: the run snapshot, the run summary) is written with its keys in that
// order, which the tree, a sorted map, cannot hold. Its text is the tree's text with that
// record's keys in another order; every other text is the tree's byte for byte. Texts that are
// stored or sent are made here, so they keep the order.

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

// A record whose keys are written in the order it lists its members
// (TW_RECORD_KEYS_IN_LISTED_ORDER); the keys of every other record are sorted byte by byte.
template <typename T>
concept KeysInListedOrder = requires(const T& record) {
    twKeysInListedOrder(record);
};

// Puts a record's members, each with its name, from the order the record lists them into the
// order its keys are written, the one order that every writer of the record's text asks for.
// An object holds a key once: a member listed twice is kept once, where it is first listed.
template <typename Record, typename Named>
void PutInKeyOrder(std::vector<Named>& members) {
    if constexpr (!KeysInListedOrder<Record>) {
        std::stable_sort(members.begin(), members.end(),
                         [](const Named& a, const Named& b) { return a.name < b.name; });
        members.erase(std::unique(members.begin(), members.end(),
                                  [](const Named& a, const Named& b) { return a.name == b.name; }),
                      members.end());
    } else {
        std::vector<Named> once;
        once.reserve(members.size());
        for (Named& member : members) {
            if (std::none_of(once.begin(), once.end(),
                             [&](const Named& kept) { return kept.name == member.name; })) {
                once.push_back(std::move(member));
            }
        }
        members = std::move(once);
    }
}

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

// The members of the record in the order of its keys, worked out once per type from a fresh
// record: the offset of a member is the same in every record of the type.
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
        PutInKeyOrder<Record>(found);
        std::vector<Member> inOrder;
        inOrder.reserve(found.size());
        for (Found& each : found) {
            if (!inOrder.empty()) {
                each.member.key += ',';
            }
            platform::AppendJsonString(each.member.key, each.name);
            each.member.key += ':';
            inOrder.push_back(std::move(each.member));
        }
        return inOrder;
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

// Whether a T holds, at any depth, a record whose keys are written in their listed order: the
// one kind of value whose text is not the tree's byte for byte.
template <typename T>
bool HoldsKeysInListedOrder() {
    if constexpr (IsOptional<T>::value || IsVector<T>::value || IsArray<T>::value ||
                  IsSharedPointer<T>::value) {
        return HoldsKeysInListedOrder<typename json_text::Inner<T>::type>();
    } else if constexpr (json_text::DirectRecord<T>) {
        if constexpr (KeysInListedOrder<T>) {
            return true;
        } else {
            bool holds = false;
            const T record{};
            twForEachStoredMember(record, [&](std::string_view, const auto& member) {
                holds = holds || HoldsKeysInListedOrder<std::decay_t<decltype(member)>>();
            });
            return holds;
        }
    } else {
        return false;
    }
}

// Whether the text of a T is written without nlohmann throughout (no member of a type the
// direct writer does not know): what the save's speed depends on.
template <typename T>
bool WritesDirectly() {
    return json_text::WrittenDirectly<T>();
}

// Appends the JSON text of the value, exactly as platform::ToJsonText(value, style) makes it but
// for the keys of records written in their listed order (KeysInListedOrder).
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

// The JSON text of the value, as AppendJsonText writes it.
template <typename T>
std::string JsonText(const T& value,
                     platform::JsonEnumStyle style = platform::JsonEnumStyle::Names) {
    std::string out;
    AppendJsonText(out, value, style);
    return out;
}

}  // namespace record_json
