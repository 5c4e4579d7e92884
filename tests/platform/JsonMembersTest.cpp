/*
 * Checks that a JSON object can be cut into its top-level members without parsing their values,
 * and that an object with unreadable parts still yields the rest. A table of texts goes through
 * the splitter and only the keys are compared. The later tests compare the readable remainder with
 * a parsed expectation, and the dropped members with a list of dotted paths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/JsonMembers.h"

namespace {

using platform::ReadableMembers;
using platform::SplitJsonObjectMembers;

struct Split {
    std::string label;
    std::string text;
    // The keys found, or none when the text is not an object at its top level.
    std::optional<std::vector<std::string>> keys;
    friend void PrintTo(const Split& split, std::ostream* out) { *out << split.label; }
};

class JsonObjectMembers : public ::testing::TestWithParam<Split> {};

TEST_P(JsonObjectMembers, AreFoundWithoutParsingTheirValues) {
    const auto members = SplitJsonObjectMembers(GetParam().text);
    // Has to be fatal: past the early return both optionals hold a value, which the dereference of
    // keys relies on.
    ASSERT_EQ(members.has_value(), GetParam().keys.has_value());
    if (!members) {
        return;
    }
    std::vector<std::string> keys;
    for (const auto& member : *members) {
        keys.push_back(member.key);
    }
    EXPECT_EQ(keys, *GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    , JsonObjectMembers,
    ::testing::Values(
        Split{"Empty", " {} ", std::vector<std::string>{}},
        Split{"Plain", R"({"a": 1, "b": "x", "c": [1, {"d": 2}], "e": null})",
              std::vector<std::string>{"a", "b", "c", "e"}},
        Split{"BracketsInStrings", R"({"a": "}{,][", "b\"q": "\\"})",
              std::vector<std::string>{"a", "b\"q"}},
        Split{"ADamagedNumber", R"({"a": 1e400, "b": 2})", std::vector<std::string>{"a", "b"}},
        Split{"DeepNesting", "{\"a\": " + std::string(5000, '[') + std::string(5000, ']') + "}",
              std::vector<std::string>{"a"}},
        Split{"Truncated", R"({"a": 1, "b": [1, 2)", std::nullopt},
        Split{"UnclosedString", R"({"a": "open)", std::nullopt},
        Split{"MissingColon", R"({"a" 1})", std::nullopt},
        Split{"MissingValue", R"({"a": , "b": 1})", std::nullopt},
        Split{"MismatchedBracket", R"({"a": 1])", std::nullopt},
        Split{"TextAfter", R"({"a": 1} more)", std::nullopt},
        Split{"AnArray", "[1, 2]", std::nullopt}),
    [](const auto& param) { return param.param.label; });

// The number 1e400 overflows a double. Inside an object only the member itself goes, reported as
// deck.gold, but an array is not looked into, so list is dropped whole under its own key.
TEST(JsonReadableMembers, LeaveOutWhatCannotBeReadAndLookIntoObjects) {
    std::vector<std::string> lost;
    const auto readable = ReadableMembers(
        R"({"deck": {"gold": 1e400, "health": 5}, "list": [1e400], "name": "Ann"})", lost);
    ASSERT_TRUE(readable.has_value());
    EXPECT_EQ(*readable, nlohmann::json::parse(R"({"deck": {"health": 5}, "name": "Ann"})"));
    EXPECT_EQ(lost, (std::vector<std::string>{"deck.gold", "list"}));
}

TEST(JsonReadableMembers, StopLookingInAtTheirDepth) {
    std::string text = "1e400";
    for (int level = 0; level < 20; ++level) {
        text = "{\"a\": " + text + "}";
    }
    std::vector<std::string> lost;
    // With a depth of 3 the search enters a, a.a and a.a.a. The fourth a is still an object, but
    // it is given up whole as a.a.a.a, leaving an empty object in its place.
    const auto readable = ReadableMembers(text, lost, 3);
    ASSERT_TRUE(readable.has_value());
    EXPECT_EQ(*readable, nlohmann::json::parse(R"({"a": {"a": {"a": {}}}})"));
    EXPECT_EQ(lost, (std::vector<std::string>{"a.a.a.a"}));
}

}  // namespace
