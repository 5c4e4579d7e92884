/*
 * Supplies the JSON conversions of the edge-case record and compares its directly written text
 * with the text of its JSON tree.
 */
#include "data/EdgeRecord.h"

#include <gtest/gtest.h>

#include <string_view>

#include "data/RecordJson.h"
#include "data/RecordJsonText.h"
#include "data/SharedRecordJson.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"

namespace edge_record {

TW_RECORD_JSON_DEFINE(Inner)
TW_RECORD_JSON_DEFINE(Edges)
TW_ENUM_JSON_DEFINE(Edges::Shade)

void to_json(nlohmann::json& json, const ByName& value) {
    // The map stands for the whole value, so the JSON is a bare object of names and numbers
    // without a "values" key.
    json = value.values;
}

void from_json(const nlohmann::json& json, ByName& value) {
    value.values = json.get<std::map<std::string, std::int32_t>>();
}

void ExpectWrittenAsTheTree(const Edges& edges, platform::JsonEnumStyle style) {
    EXPECT_EQ(record_json::JsonText(edges, style), platform::ToJsonText(edges, style));
    twForEachStoredMember(edges, [&](std::string_view name, const auto& member) {
        EXPECT_EQ(record_json::JsonText(member, style), platform::ToJsonText(member, style))
            << name;
    });
}

}  // namespace edge_record
