#pragma once

// Compares the direct text of a saved value with the text of its JSON tree.

#include <gtest/gtest.h>

#include <string>

#include "data/RecordJsonText.h"
#include "platform/Json.h"

namespace text_comparison {

using platform::JsonEnumStyle;

inline constexpr JsonEnumStyle kStyles[] = {JsonEnumStyle::Names, JsonEnumStyle::Numbers};

inline const char* StyleName(JsonEnumStyle style) {
    return style == JsonEnumStyle::Names ? "names" : "numbers";
}

// Where the two texts part, with a little of each around it: a whole snapshot is too long to
// read in a failure.
inline std::string WhereTheyDiffer(const std::string& direct, const std::string& tree) {
    std::size_t at = 0;
    while (at < direct.size() && at < tree.size() && direct[at] == tree[at]) {
        ++at;
    }
    const std::size_t from = at > 60 ? at - 60 : 0;
    return "at byte " + std::to_string(at) + "\n  direct: ..." + direct.substr(from, 140) +
           "\n  tree:   ..." + tree.substr(from, 140);
}

// Whether the direct text of the value is the tree's, in both enumeration styles; a failure
// names what was written.
template <typename T>
bool SameText(const T& value, const std::string& what) {
    bool same = true;
    for (const JsonEnumStyle style : kStyles) {
        const std::string direct = record_json::JsonText(value, style);
        const std::string tree = platform::ToJsonText(value, style);
        if (direct != tree) {
            ADD_FAILURE() << what << " (" << StyleName(style) << ") "
                          << WhereTheyDiffer(direct, tree);
            same = false;
        }
        // Appended after text already there, as the saves append.
        std::string appended = "[";
        record_json::AppendJsonText(appended, value, style);
        EXPECT_EQ(appended, "[" + tree) << what;
    }
    return same;
}

}  // namespace text_comparison
