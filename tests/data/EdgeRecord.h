#pragma once

// A record of every kind of value a saved record holds, for comparing the text the saves write
// straight from a record with the text of its JSON tree at the edges of each kind. Its keys'
// byte order differs from their order here (capitals and the underscore sort before small
// letters).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

namespace edge_record {

#define TW_TEST_SHADE_LIST(X) X(Light) X(Dark)

struct Inner {
    std::int32_t b = 0;
    std::string a;
    TW_RECORD_JSON_DECLARE(Inner, b, a)
};

// A member of a type the direct writer does not know, which it leaves to the tree.
struct ByName {
    std::map<std::string, std::int32_t> values;
    friend void to_json(nlohmann::json& json, const ByName& value);
    friend void from_json(const nlohmann::json& json, ByName& value);
    friend bool twSameStored(const ByName& a, const ByName& b) { return a.values == b.values; }
};

struct Edges {
    TW_ENUM_DECLARE(Shade, TW_TEST_SHADE_LIST)

    float real = 0;
    double wide = 0;
    std::int32_t number = 0;
    std::int64_t large = 0;
    std::uint32_t count = 0;
    std::uint64_t Huge = 0;
    // Written through the tree: a type the direct writer leaves to it.
    std::int8_t tiny = 0;
    ByName _byName;
    bool flag = false;
    std::string text;
    std::vector<std::string> texts;
    Shade shade = Shade::Light;
    std::vector<Shade> shades;
    std::optional<std::optional<std::int32_t>> maybeMaybe;
    std::optional<std::vector<Inner>> inners;
    std::vector<std::vector<float>> rows;
    std::array<std::array<std::int32_t, 3>, 3> cells{};
    std::shared_ptr<Inner> shared;
    std::vector<bool> bits;
    Inner Z;

    TW_RECORD_JSON_DECLARE(Edges, real, wide, number, large, count, Huge, tiny, _byName, flag, text,
                           texts, shade, shades, maybeMaybe, inners, rows, cells, shared, bits, Z)
};

// Expects the direct text of the record, and of each of its members on its own (the saves
// write some members alone), to be the tree's in the style.
void ExpectWrittenAsTheTree(const Edges& edges, platform::JsonEnumStyle style);

}  // namespace edge_record
