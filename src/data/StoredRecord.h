#pragma once

// The light half of the saved records' JSON form (data/RecordJson.h): what a record header
// needs to declare its conversions without the JSON library. A record lists its stored members
// once; its to_json and from_json are defined in a source under src/data/ by
// TW_RECORD_JSON_DEFINE.
//
//   struct Paint {
//       std::int32_t layers = 0;
//       TW_RECORD_JSON_DECLARE(Paint, layers)
//   };
//   TW_RECORD_JSON_DEFINE(Paint)                                     // in one source

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/MacroList.h"

namespace record_json {

// The 3×3 cell mask of an inventory item, first index outermost.
using CellGrid = std::array<std::array<std::int32_t, 3>, 3>;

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
#define TW_RECORD_SAME_STORED(Type, ...)                                       \
    friend bool twSameStored(const Type& twRecordA_, const Type& twRecordB_) { \
        return true TW_FOR_EACH(TW_RECORD_SAME_, __VA_ARGS__);                 \
    }

#define TW_RECORD_VISIT_(member) twVisit_(#member, twRecord_.member);

// Declares twForEachStoredMember of a record: visit(name, member) for each listed member, in
// the order listed; and twReadEachStoredMember, the same over a record being read.
#define TW_RECORD_FOR_EACH_STORED_MEMBER(Type, ...)                              \
    template <typename Visit>                                                    \
    friend void twForEachStoredMember(const Type& twRecord_, Visit&& twVisit_) { \
        TW_FOR_EACH(TW_RECORD_VISIT_, __VA_ARGS__)                               \
    }                                                                            \
    template <typename Visit>                                                    \
    friend void twReadEachStoredMember(Type& twRecord_, Visit&& twVisit_) {      \
        TW_FOR_EACH(TW_RECORD_VISIT_, __VA_ARGS__)                               \
    }

// Declares that the record's JSON keys are written in the order its members are listed, not
// sorted byte by byte as a JSON object's keys otherwise are: for a record whose stored form
// fixes the order of its keys (record_json::KeysInListedOrder). Reading maps keys by name, so
// a text in either order reads the same.
#define TW_RECORD_KEYS_IN_LISTED_ORDER(Type)                 \
    friend constexpr bool twKeysInListedOrder(const Type&) { \
        return true;                                         \
    }

// Declares to_json and from_json of a record over the listed members, in declaration order
// (defined by TW_RECORD_JSON_DEFINE), and twSameStored and twForEachStoredMember over the same
// members.
#define TW_RECORD_JSON_DECLARE(Type, ...)                                \
    TW_RECORD_SAME_STORED(Type, __VA_ARGS__)                             \
    TW_RECORD_FOR_EACH_STORED_MEMBER(Type, __VA_ARGS__)                  \
    friend std::string_view twRecordName(const Type&) {                  \
        return #Type;                                                    \
    }                                                                    \
    friend void to_json(nlohmann::json& twJson_, const Type& twRecord_); \
    friend void from_json(const nlohmann::json& twJson_, Type& twRecord_);
