#pragma once

// The bodies of the comparisons of data/TextComparison.h, for the sources that compile them
// for a family of saved values.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/RecordJsonText.h"
#include "data/TextComparison.h"
#include "platform/Json.h"

namespace text_comparison {

template <typename T>
bool SameText(const T& value, const std::string& what) {
    using platform::JsonEnumStyle;
    bool same = true;
    for (const JsonEnumStyle style : {JsonEnumStyle::Names, JsonEnumStyle::Numbers}) {
        const char* const styleName = style == JsonEnumStyle::Names ? "names" : "numbers";
        const std::string direct = record_json::JsonText(value, style);
        const std::string tree = platform::ToJsonText(value, style);
        // Where a record keeps its keys in their listed order, which the tree cannot hold, the
        // text read back and written by the tree is the tree's text; anywhere else the text is
        // the tree's as it stands.
        const std::string compared = record_json::HoldsKeysInListedOrder<T>()
                                         ? platform::DumpJson(nlohmann::json::parse(direct))
                                         : direct;
        if (compared != tree) {
            ADD_FAILURE() << what << " (" << styleName << ") " << WhereTheyDiffer(compared, tree);
            same = false;
        }
        // Appended after text already there, as the saves append.
        std::string appended = "[";
        record_json::AppendJsonText(appended, value, style);
        EXPECT_EQ(appended, "[" + direct) << what;
    }
    return same;
}

template <typename T>
bool WritesDirectly() {
    return record_json::WritesDirectly<T>();
}

}  // namespace text_comparison
