// A record and an enumeration whose conversions are declared in the type and defined apart
// read and write exactly as the same type with its conversions inline: the same text in both
// enumeration styles, the same defaults for missing keys, the same named errors.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/RecordJson.h"
#include "data/RecordJsonText.h"
#include "platform/EnumNames.h"
#include "platform/Json.h"

namespace {

using platform::JsonEnumStyle;
using platform::ScopedJsonEnumStyle;

#define DECLARED_TEST_COLOUR_LIST(X) X(Red, 2) X(Green, 5) X(Blue, 9)

struct Inline {
    TW_ENUM_VALUED(Colour, DECLARED_TEST_COLOUR_LIST)
    struct Part {
        std::int32_t size = 1;
        TW_RECORD_JSON(Part, size)
    };
    Colour colour = Colour::Green;
    std::optional<std::vector<Part>> parts;
    std::string label = "none";
    float weight = 0.5f;
    TW_RECORD_JSON(Inline, colour, parts, label, weight)
};

struct Declared {
    TW_ENUM_VALUED_DECLARE(Colour, DECLARED_TEST_COLOUR_LIST)
    struct Part {
        std::int32_t size = 1;
        TW_RECORD_JSON_DECLARE(Part, size)
    };
    Colour colour = Colour::Green;
    std::optional<std::vector<Part>> parts;
    std::string label = "none";
    float weight = 0.5f;
    TW_RECORD_JSON_DECLARE(Declared, colour, parts, label, weight)
};

TW_ENUM_JSON_DEFINE(Declared::Colour)
TW_RECORD_JSON_DEFINE(Declared::Part)
TW_RECORD_JSON_DEFINE(Declared)

// The text each form reads and writes back, and the error each gives, with the record's name
// as the inline form names it.
std::string Reread(const std::string& text, bool declared) {
    try {
        return declared ? nlohmann::json(nlohmann::json::parse(text).get<Declared>()).dump()
                        : nlohmann::json(nlohmann::json::parse(text).get<Inline>()).dump();
    } catch (const nlohmann::json::type_error& error) {
        std::string message = error.what();
        // The two types differ only in name; the rest of the message must match.
        for (const std::string name : {"Declared", "Inline"}) {
            for (auto at = message.find(name); at != std::string::npos; at = message.find(name)) {
                message.replace(at, name.size(), "Record");
            }
        }
        return "error: " + message;
    }
}

TEST(DeclaredRecordJson, ReadsAndWritesAsTheInlineForm) {
    const std::vector<std::string> texts = {
        "{}",
        R"({"colour": "Blue", "parts": [{"size": 3}, {}], "label": "x", "weight": -0.0})",
        R"({"colour": 9, "parts": null, "unknown": true})",
        R"({"colour": "Purple"})",
        R"({"colour": 3})",
        R"({"parts": [{"size": 2.5}]})",
        R"({"parts": [{"size": true}]})",
        R"({"label": 4})",
        R"([1, 2])",
    };
    for (const auto& text : texts) {
        for (auto style : {JsonEnumStyle::Names, JsonEnumStyle::Numbers}) {
            ScopedJsonEnumStyle scoped(style);
            SCOPED_TRACE(text);
            EXPECT_EQ(Reread(text, true), Reread(text, false));
        }
    }
}

TEST(DeclaredRecordJson, ErrorsNameTheNestedRecordByItsOwnName) {
    try {
        (void)nlohmann::json::parse(R"({"parts": [{"size": "big"}]})").get<Declared>();
        FAIL() << "a string is not a size";
    } catch (const nlohmann::json::type_error& error) {
        EXPECT_NE(std::string(error.what()).find("Declared.parts: Part.size"), std::string::npos)
            << error.what();
    }
}

TEST(DeclaredRecordJson, TheDirectTextIsTheTreeText) {
    Declared record;
    record.colour = Declared::Colour::Red;
    record.parts = std::vector<Declared::Part>{{4}, {}};
    record.label = "G\u00fcn \"q\"";
    for (auto style : {JsonEnumStyle::Names, JsonEnumStyle::Numbers}) {
        std::string direct;
        record_json::AppendJsonText(direct, record, style);
        EXPECT_EQ(direct, platform::ToJsonText(record, style));
    }
}

}  // namespace
