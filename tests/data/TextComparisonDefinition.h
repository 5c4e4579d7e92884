#pragma once

// The bodies of the comparisons of data/TextComparison.h, for the sources that compile them
// for a family of saved values.

#include <gtest/gtest.h>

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
        if (direct != tree) {
            ADD_FAILURE() << what << " (" << styleName << ") " << WhereTheyDiffer(direct, tree);
            same = false;
        }
        // Appended after text already there, as the saves append.
        std::string appended = "[";
        record_json::AppendJsonText(appended, value, style);
        EXPECT_EQ(appended, "[" + tree) << what;
    }
    return same;
}

template <typename T>
bool WritesDirectly() {
    return record_json::WritesDirectly<T>();
}

}  // namespace text_comparison
