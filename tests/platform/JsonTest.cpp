/*
 * Exercises the JSON layer from enumeration names up to files: enumerations written as names or
 * numbers, records converted through nlohmann's macros, outside text refused with a problem
 * instead of an exception, and compact text matched against nlohmann's own dump. The enumeration
 * style is state that outlives a single conversion, so two tests check that it is back at names
 * afterwards. Failures show up either in the problem string of the Try functions or in a
 * LogCapture, which must be created before the call whose lines it is to count.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/Json.h"
#include "platform/JsonEvents.h"
#include "support/Harness.h"
#include "support/TestPaths.h"

using platform::JsonEnumStyle;
using platform::Log;
using testing_support::LogCapture;

namespace {

#define JSON_TEST_SUIT_LIST(X) X(Hearts) X(Spades) X(Clubs)

struct Hand {
    // Without numbers of their own the values count up from zero in list order, so Hearts is 0,
    // Spades 1 and Clubs 2. The numeric tests below rely on that order.
    TW_ENUM(Suit, JSON_TEST_SUIT_LIST)
};

// Numbered with gaps and from below zero, as saved data may be.
#define JSON_TEST_MODE_LIST(X) X(tutorial, -1) X(normal, 0) X(cursed, 5) X(weekly, 12)

// Declared at namespace scope, where Suit sits inside a struct, so both places of declaration are
// covered.
TW_ENUM_VALUED_NS(Mode, JSON_TEST_MODE_LIST)

struct Record {
    Hand::Suit suit = Hand::Suit::Hearts;
    Mode mode = Mode::normal;
    std::vector<Mode> modes;
    std::optional<Mode> lastMode;
    std::optional<std::vector<int>> counts;
    std::string name;
    float health = 0.0f;

    // This form of the macro demands every listed key when reading, so an object with only suit
    // and mode is refused. A field left off the list would be neither written nor read.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Record, suit, mode, modes, lastMode, counts, name, health)
};

// Readers of saved data take a missing key as the field's default.
struct Lenient {
    // None of these defaults is what a zeroed field would hold (normal is 0), so a reader that
    // clears a missing field instead of keeping its default is caught.
    Mode mode = Mode::cursed;
    std::optional<int> level = 3;
    int gold = 7;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Lenient, mode, level, gold)
};

// Every field differs from its default in Record, so one that is lost on the way cannot pass for a
// value that was read.
Record FullRecord() {
    Record record;
    record.suit = Hand::Suit::Clubs;
    record.mode = Mode::weekly;
    record.modes = {Mode::tutorial, Mode::cursed, Mode::normal};
    record.lastMode = Mode::tutorial;
    // Present but empty, which must come back as an empty list and not as an absent one.
    record.counts = std::vector<int>{};
    record.name = "Gr\u00fcn \"Wolf\"";
    // Has no exact binary form, so the digits written must be enough to give back the very same
    // float; ExpectSame compares without a tolerance.
    record.health = 0.1f;
    return record;
}

// Compares field by field without stopping, so one run reports all differences. A field added to
// Record needs a line here too, or its loss goes unnoticed.
void ExpectSame(const Record& actual, const Record& expected) {
    EXPECT_EQ(actual.suit, expected.suit);
    EXPECT_EQ(actual.mode, expected.mode);
    EXPECT_EQ(actual.modes, expected.modes);
    EXPECT_EQ(actual.lastMode, expected.lastMode);
    EXPECT_EQ(actual.counts, expected.counts);
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.health, expected.health);
}

}  // namespace

TEST(JsonEnumNames, NamesAndNumbersFollowTheDeclaration) {
    const auto suits = platform::EnumEntries<Hand::Suit>();
    ASSERT_EQ(suits.size(), 3u);
    for (std::size_t i = 0; i < suits.size(); ++i) {
        // Holds only because Suit has no numbers of its own. The loop over Mode leaves this check
        // out, since its numbers have gaps.
        EXPECT_EQ(static_cast<int>(suits[i].value), static_cast<int>(i));
        EXPECT_EQ(platform::EnumName(suits[i].value), suits[i].name);
        EXPECT_EQ(platform::EnumFromName<Hand::Suit>(suits[i].name), suits[i].value);
    }
    EXPECT_EQ(platform::EnumName(Hand::Suit::Spades), "Spades");

    const auto modes = platform::EnumEntries<Mode>();
    ASSERT_EQ(modes.size(), 4u);
    EXPECT_EQ(static_cast<int>(Mode::tutorial), -1);
    EXPECT_EQ(static_cast<int>(Mode::weekly), 12);
    for (const auto& entry : modes) {
        EXPECT_EQ(platform::EnumName(entry.value), entry.name);
        EXPECT_EQ(platform::EnumFromName<Mode>(entry.name), entry.value);
    }
}

TEST(JsonEnumNames, UnknownNamesAndNumbersHaveNoValue) {
    EXPECT_FALSE(platform::EnumFromName<Hand::Suit>("Diamonds"));
    // Names match by exact case.
    EXPECT_FALSE(platform::EnumFromName<Hand::Suit>("hearts"));
    EXPECT_FALSE(platform::EnumFromName<Hand::Suit>(""));
    // 3 falls in the gap between normal (0) and cursed (5), so being between the lowest and
    // highest number is not enough to count as a value.
    EXPECT_EQ(platform::EnumName(static_cast<Mode>(3)), "");
    EXPECT_FALSE(platform::IsEnumValue(static_cast<Mode>(3)));
    // -1 is a number of Mode but not of Suit; each enumeration is checked against its own list.
    EXPECT_FALSE(platform::IsEnumValue(static_cast<Hand::Suit>(-1)));
}

TEST(JsonEnumStyles, WritesNamesOrNumbersAndReadsBoth) {
    EXPECT_EQ(platform::ToJsonText(Hand::Suit::Clubs), "\"Clubs\"");
    EXPECT_EQ(platform::ToJsonText(Hand::Suit::Clubs, JsonEnumStyle::Numbers), "2");
    EXPECT_EQ(platform::ToJsonText(Mode::tutorial), "\"tutorial\"");
    EXPECT_EQ(platform::ToJsonText(Mode::tutorial, JsonEnumStyle::Numbers), "-1");
    EXPECT_EQ(platform::ToJsonText(Mode::weekly, JsonEnumStyle::Numbers), "12");

    // Reading needs no style: the kind of the JSON value, string or number, decides how it is
    // looked up.
    EXPECT_EQ(nlohmann::json("Spades").get<Hand::Suit>(), Hand::Suit::Spades);
    EXPECT_EQ(nlohmann::json(1).get<Hand::Suit>(), Hand::Suit::Spades);
    EXPECT_EQ(nlohmann::json("cursed").get<Mode>(), Mode::cursed);
    EXPECT_EQ(nlohmann::json(5).get<Mode>(), Mode::cursed);
    EXPECT_EQ(nlohmann::json(-1).get<Mode>(), Mode::tutorial);
}

TEST(JsonEnumStyles, TheStyleIsRestoredWhenTheScopeEnds) {
    EXPECT_EQ(platform::CurrentJsonEnumStyle(), JsonEnumStyle::Names);
    {
        platform::ScopedJsonEnumStyle numbers(JsonEnumStyle::Numbers);
        {
            // Scopes nest. When this one ends, the style must go back to the Numbers of the scope
            // around it and not to the Names in force at the start, which the check for 5 below
            // proves.
            platform::ScopedJsonEnumStyle names(JsonEnumStyle::Names);
            EXPECT_EQ(nlohmann::json(Mode::cursed), "cursed");
        }
        EXPECT_EQ(nlohmann::json(Mode::cursed), 5);
    }
    EXPECT_EQ(platform::CurrentJsonEnumStyle(), JsonEnumStyle::Names);
}

TEST(JsonEnumStyles, AValueWithoutANameIsWrittenAsItsNumber) {
    EXPECT_EQ(platform::ToJsonText(static_cast<Mode>(3)), "3");
    // Writing is lenient and reading is strict: the unnamed value turns into the number 3 without
    // an error, and only the way back throws.
    EXPECT_THROW(nlohmann::json(static_cast<Mode>(3)).get<Mode>(), nlohmann::json::type_error);
}

TEST(JsonEnumStyles, ReadingAnythingButAValueThrows) {
    // Near misses as well as plain nonsense: 3 is one past Clubs, while 1.0 and the array holding
    // 1 resemble the valid number 1 but are not whole-number values themselves.
    const std::vector<nlohmann::json> bad = {
        "Diamonds",
        "hearts",
        "",
        3,
        -2,
        // Would wrap around onto 1 if the number were narrowed to the enumeration's type.
        std::int64_t{4294967297},
        std::numeric_limits<std::uint64_t>::max(),
        1.0,
        true,
        nullptr,
        nlohmann::json::array({1}),
    };
    for (const auto& json : bad) {
        SCOPED_TRACE(json.dump());
        EXPECT_THROW(json.get<Hand::Suit>(), nlohmann::json::type_error);
    }
    // Caught by hand because the message matters here: it must give both the offending name and
    // the enumeration it was meant for.
    try {
        nlohmann::json("Diamonds").get<Hand::Suit>();
        FAIL() << "no error";
    } catch (const nlohmann::json::type_error& error) {
        EXPECT_NE(std::string(error.what()).find("Diamonds"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Suit"), std::string::npos);
    }
}

TEST(JsonRecord, RoundTripsInBothStylesWithNothingLost) {
    const Record source = FullRecord();
    for (const auto style : {JsonEnumStyle::Names, JsonEnumStyle::Numbers}) {
        SCOPED_TRACE(style == JsonEnumStyle::Names ? "names" : "numbers");
        const std::string text = platform::ToJsonText(source, style);
        // The reader is not told which style was used, so both texts must be understood as they
        // are.
        const auto read = platform::FromJsonText<Record>(text, "the record");
        ASSERT_TRUE(read);
        ExpectSame(*read, source);
    }
}

TEST(JsonRecord, WritesEnumerationsAndAbsentValuesAsTheGameStoresThem) {
    Record source = FullRecord();
    // Takes away both optionals that FullRecord fills, to see how an absent value is written.
    source.lastMode.reset();
    source.counts.reset();

    const nlohmann::json names = platform::ToJson(source);
    EXPECT_EQ(names["suit"], "Clubs");
    EXPECT_EQ(names["modes"], nlohmann::json::parse(R"(["tutorial", "cursed", "normal"])"));
    // Absent values are written as null and their keys stay, because the reader of Record refuses
    // an object that lacks a key.
    EXPECT_TRUE(names["lastMode"].is_null());
    EXPECT_TRUE(names["counts"].is_null());

    const nlohmann::json numbers = platform::ToJson(source, JsonEnumStyle::Numbers);
    EXPECT_EQ(numbers["suit"], 2);
    EXPECT_EQ(numbers["modes"], nlohmann::json::parse("[-1, 5, 0]"));

    const auto read = platform::FromJson<Record>(names, "the record");
    ASSERT_TRUE(read);
    ExpectSame(*read, source);
}

TEST(JsonRecord, MissingKeysTakeTheFieldDefaults) {
    const auto empty = platform::FromJsonText<Lenient>("{}", "the record");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->mode, Mode::cursed);
    EXPECT_EQ(empty->level, 3);
    EXPECT_EQ(empty->gold, 7);

    // A null is not a missing key: level ends up empty instead of taking its default of 3.
    const auto nulled =
        platform::FromJsonText<Lenient>(R"({"level": null, "mode": "weekly"})", "the record");
    ASSERT_TRUE(nulled);
    EXPECT_EQ(nulled->mode, Mode::weekly);
    EXPECT_FALSE(nulled->level);
}

TEST(JsonClone, CopiesEveryValueThroughNumbers) {
    const Record source = FullRecord();
    Record copy = platform::JsonClone(source);
    ExpectSame(copy, source);
    // Growing the copy must leave the source at its three modes, so the two share no storage.
    copy.modes.push_back(Mode::weekly);
    EXPECT_EQ(source.modes.size(), 3u);
    // The style of the caller is untouched.
    EXPECT_EQ(platform::CurrentJsonEnumStyle(), JsonEnumStyle::Names);
}

TEST(JsonParse, BadTextLogsOneErrorWithThePositionAndGivesNothing) {
    LogCapture log;
    // The value of b is missing after the line break, so the position reported has to count lines
    // and not only bytes.
    EXPECT_FALSE(platform::ParseJson("{\"a\": 1,\n \"b\": }", "the test data"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, Log::Level::Error);
    EXPECT_TRUE(log.Contains("the test data"));
    EXPECT_TRUE(log.Contains("line 2"));
}

TEST(JsonParse, EmptyTextIsAnError) {
    LogCapture log;
    // Text without any content is neither null nor an empty object: it gives no value and logs an
    // error like other bad text.
    EXPECT_FALSE(platform::ParseJson("", "the empty file"));
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
}

TEST(JsonParse, GoodTextParsesSilently) {
    LogCapture log;
    const auto json = platform::ParseJson(R"({"name": "K\u00e4se", "list": [1, 2]})", "data");
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["name"], "K\u00e4se");
    EXPECT_TRUE(log.lines().empty());
}

TEST(JsonParse, TextThatDoesNotFitTheTypeLogsOneErrorAndGivesNothing) {
    // All of these are well-formed JSON, so the parse succeeds and the conversion has to fail: by
    // an unknown name, an unknown number, an unknown name within a list, missing keys, and an
    // array where an object belongs.
    const std::vector<std::string> cases = {
        R"({"suit": "Diamonds", "mode": "normal", "modes": [], "lastMode": null,
            "counts": null, "name": "", "health": 0})",
        R"({"suit": "Clubs", "mode": 99, "modes": [], "lastMode": null,
            "counts": null, "name": "", "health": 0})",
        R"({"suit": "Clubs", "mode": "normal", "modes": ["normal", "endless"],
            "lastMode": null, "counts": null, "name": "", "health": 0})",
        R"({"suit": "Clubs", "mode": "normal"})",
        R"([1, 2])",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        // Created anew for each text, so the count of one error belongs to this text alone.
        LogCapture log;
        EXPECT_FALSE(platform::FromJsonText<Record>(text, "the record"));
        EXPECT_EQ(log.Count(Log::Level::Error), 1);
        EXPECT_TRUE(log.Contains("the record"));
    }
}

namespace {

// Takes every event of the text and asks for the next.
class AcceptEveryEvent final : public nlohmann::json_sax<nlohmann::json> {
public:
    // A false from an event would end the reading, so each event answers true. A refusal seen in
    // the tests then comes from the reader and not from this class.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // In nlohmann's event parser the answer given here becomes the result of the parse, so false
    // reports the text as refused.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

// Nested(2, "1") gives [[1]], and with nothing inside the innermost array is empty. The depth must
// not be negative, since the cast would turn it into an enormous length.
std::string Nested(int depth, std::string_view inside = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(inside) +
           std::string(static_cast<std::size_t>(depth), ']');
}

struct OutsideText {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    std::string label;
    std::string text;
    // What the problem must say.
    std::string mentions;
};

class JsonOutsideTextRefused : public ::testing::TestWithParam<OutsideText> {};

}  // namespace

// Outside text that would throw something other than a syntax error, exhaust the stack of a
// recursive walk, or exhaust memory: one problem, never an exception.
TEST_P(JsonOutsideTextRefused, GivesNothingAndOneProblem) {
    std::string problem;
    // The Try form hands its problem back to the caller. ParseJson, given the same text below,
    // logs it together with the name of the source instead.
    EXPECT_FALSE(platform::TryParseJson(GetParam().text, problem));
    EXPECT_NE(problem.find(GetParam().mentions), std::string::npos) << problem;
    // Keeps a message short even when the text at fault is huge, such as the bad token of 100000
    // characters in the table.
    EXPECT_LE(problem.size(), 300u);

    LogCapture log;
    EXPECT_FALSE(platform::ParseJson(GetParam().text, "the stored file"));
    ASSERT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("the stored file"));

    // Read as events, the same text is refused too (and nothing is logged).
    AcceptEveryEvent acceptAll;
    EXPECT_FALSE(platform::ReadJsonEvents(GetParam().text, acceptAll));
    // The one line is still that of ParseJson above, as the same capture is in use; the event
    // reader has added none.
    EXPECT_EQ(log.lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    , JsonOutsideTextRefused,
    ::testing::Values(
        OutsideText{"NumberTooLargeForADouble", R"({"f": 1e400})", "number overflow"},
        OutsideText{"NegativeNumberTooLargeForADouble", "[-1e400]", "number overflow"},
        OutsideText{"NestedOneLevelTooDeep", Nested(platform::kMaxJsonDepth + 1), "more than 256"},
        OutsideText{"NestedAHundredThousandDeep", "{\"a\": " + Nested(100000) + "}",
                    "more than 256"},
        OutsideText{"ObjectsNestedTooDeep",
                    [] {
                        std::string text;
                        // Opens 300 objects around the number 1, and the return closes just as
                        // many. The text is well formed, so depth is the only ground for refusing
                        // it.
                        for (int i = 0; i < 300; ++i) {
                            text += "{\"a\":";
                        }
                        return text + "1" + std::string(300, '}');
                    }(),
                    "more than 256"},
        OutsideText{"NotUtf8", "[\"\xff\"]", "UTF-8"},
        OutsideText{"LoneSurrogateEscape", R"(["\ud800"])", "surrogate"},
        OutsideText{"LongBadTokenIsQuotedShort", "\"" + std::string(100000, 'x') + "\\q\"",
                    "invalid string"}),
    [](const auto& param) { return param.param.label; });

TEST(JsonParse, TextLongerThanAnyOutsideTextIsRefusedUnread) {
    // The quotes bring the text to two bytes over the limit. It is otherwise a valid JSON string,
    // so nothing but its length can get it refused.
    const std::string text = "\"" + std::string(platform::kMaxOutsideTextBytes, 'x') + "\"";
    std::string problem;
    EXPECT_FALSE(platform::TryParseJson(text, problem));
    EXPECT_NE(problem.find("bytes long"), std::string::npos) << problem;
    AcceptEveryEvent acceptAll;
    EXPECT_FALSE(platform::ReadJsonEvents(text, acceptAll));

    testing_support::TemporaryFolder folder;
    const auto path = folder.path() / "huge.json";
    {
        // The block ends the stream's life, so the whole text has been written out before the file
        // is read.
        std::ofstream file(path, std::ios::binary);
        file << text;
    }
    EXPECT_FALSE(platform::ReadTextFile(path, problem));
    EXPECT_NE(problem.find("bytes long"), std::string::npos) << problem;
}

TEST(JsonParse, TheDepthLimitItselfAndBracketsInsideStringsAreFine) {
    std::string problem;
    EXPECT_TRUE(platform::TryParseJson(Nested(platform::kMaxJsonDepth), problem)) << problem;
    AcceptEveryEvent acceptAll;
    EXPECT_TRUE(platform::ReadJsonEvents(Nested(platform::kMaxJsonDepth), acceptAll));
    // Two neighbours of 255 levels inside one array reach the limit of 256 each, though they open
    // 511 brackets in all. A reader that counted openings without taking off the closings would
    // refuse this.
    EXPECT_TRUE(platform::ReadJsonEvents(
        "[" + Nested(platform::kMaxJsonDepth - 1) + "," + Nested(platform::kMaxJsonDepth - 1) + "]",
        acceptAll));
    // The escaped quote must not be taken for the end of the string, or the braces after it would
    // count as nesting. Unescaped, the content is 1000 brackets, one quote and three braces, hence
    // the 1004 below.
    const std::string brackets = "\"" + std::string(1000, '[') + "\\\"{{{\"";
    const auto json = platform::TryParseJson("[" + brackets + "]", problem);
    ASSERT_TRUE(json) << problem;
    EXPECT_EQ((*json)[0].get<std::string>().size(), 1004u);
}

TEST(JsonFile, ReadsAFileAndLogsAMissingOne) {
    testing_support::TemporaryFolder folder;
    const auto path = folder.path() / "data.json";
    {
        std::ofstream file(path, std::ios::binary);
        file << R"({"mode": "cursed"})";
    }
    const auto json = platform::ReadJsonFile(path);
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["mode"].get<Mode>(), Mode::cursed);

    LogCapture log;
    // The log line has to name the file, as the caller gets nothing back but the missing value.
    EXPECT_FALSE(platform::ReadJsonFile(folder.path() / "missing.json"));
    EXPECT_EQ(log.Count(Log::Level::Error), 1);
    EXPECT_TRUE(log.Contains("missing.json"));
}

TEST(JsonText, TextThatIsNotUtf8IsWrittenWithAWarningInsteadOfThrowing) {
    LogCapture log;
    const std::string text = platform::DumpJson(nlohmann::json("bad \xff byte"));
    EXPECT_EQ(log.Count(Log::Level::Warning), 1);
    // What was written in place of the bad byte must itself be valid, so the text can be read
    // again.
    EXPECT_TRUE(platform::ParseJson(text, "the written text"));
}

// The compact writer must give nlohmann's own text byte for byte: stored entries are compared
// and nested as texts.
TEST(JsonText, CompactTextIsNlohmannsOwnByteForByte) {
    // An array and not a pointer, so that sizeof covers the nul in the middle. Below, the length
    // is passed along with it, less one for the terminator; a string built from the pointer alone
    // would stop at the inner nul.
    constexpr char kControls[] = "controls \x01\x08\x0c\x1f\x7f and a nul \0 inside";
    // Picks values where a writer of its own could easily differ: both ends of the integer range,
    // doubles with large and small exponents, a NaN, which nlohmann writes as null, control
    // characters, keys that need escaping or are empty, and binary data.
    const std::vector<nlohmann::json> values = {
        nullptr,
        true,
        false,
        0,
        -7,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::uint64_t>::max(),
        0.1,
        -2.5e-300,
        1e300,
        std::numeric_limits<double>::quiet_NaN(),
        "",
        "plain",
        "quote \" backslash \\ slash / tab \t newline \n return \r",
        std::string(kControls, sizeof kControls - 1),
        "Zürich, 東京, emoji \xF0\x9F\x8E\xB2",
        nlohmann::json::array(),
        nlohmann::json::object(),
        nlohmann::json::parse(R"({"b":[1,2.5,{"c\"":null}],"a":"x\"y","ü":{"":[]}})"),
        nlohmann::json::binary({1, 2, 3}),
    };
    for (const auto& value : values) {
        EXPECT_EQ(platform::DumpJson(value), value.dump()) << value.dump();
    }
}

TEST(JsonText, StoredEntriesAreWrittenBackAsNlohmannWritesThem) {
    // The corpus lies beside the fixture directory, and each file named below has to be there, as
    // a failed read ends the test.
    const auto corpus = testing_support::FixtureDirectory().parent_path() / "fuzz" / "corpus";
    for (const char* file : {"progress/after-a-dev-run.json", "snapshot/normal-game-data.json",
                             "preferences/after-a-dev-run.json"}) {
        const auto json = platform::ReadJsonFile(corpus / file);
        ASSERT_TRUE(json) << file;
        EXPECT_EQ(platform::DumpJson(*json), json->dump()) << file;
        // The texts nested inside, as the progress entry holds them.
        if (json->is_object()) {
            for (auto field = json->begin(); field != json->end(); ++field) {
                if (!field->is_string()) {
                    continue;
                }
                // Exceptions are switched off, so a string field that holds ordinary text comes
                // back as a discarded value and is passed over. Only strings that are JSON
                // themselves are compared.
                const nlohmann::json nested =
                    nlohmann::json::parse(field->get_ref<const std::string&>(), nullptr, false);
                if (!nested.is_discarded()) {
                    EXPECT_EQ(platform::DumpJson(nested), nested.dump())
                        << file << " " << field.key();
                }
            }
        }
    }
}

namespace {

// A text with bytes that nlohmann's writer may refuse: its escaped forms must be nlohmann's own.
struct EscapedCase {
    const char* name;
    // A std::string, because one of the cases has a nul in the middle and must keep its full
    // length.
    std::string text;
};

// The text inside the string nlohmann writes of it, bytes that are not UTF-8 replaced.
std::string NlohmannEscaped(const std::string& text) {
    const std::string dumped =
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return dumped.substr(1, dumped.size() - 2);
}

// With its default settings dump throws a type_error on bytes that are not UTF-8, which makes
// nlohmann the judge of what AppendEscapedText must return.
bool NlohmannTakesIt(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

class JsonEscapedText : public ::testing::TestWithParam<EscapedCase> {};

}  // namespace

// One and two strings deep, as the progress entry nests its texts in the store's file, and as
// DumpJson writes the string.
TEST_P(JsonEscapedText, IsNlohmannsOwnStringNestedByteForByte) {
    const std::string& text = GetParam().text;
    const std::string once = NlohmannEscaped(text);
    const bool utf8 = NlohmannTakesIt(text);
    // Starts with some content, to show that the escaped text is appended and nothing before it is
    // touched.
    std::string escaped = "kept ";
    // The result only tells whether the text was valid UTF-8. The text is appended in both cases,
    // with bad bytes replaced.
    EXPECT_EQ(platform::AppendEscapedText(escaped, text, 1), utf8);
    EXPECT_EQ(escaped, "kept " + once);
    std::string twice;
    EXPECT_EQ(platform::AppendEscapedText(twice, text, 2), utf8);
    // Escaping twice must equal escaping the escaped text. A single quote grows to two characters
    // at depth one, four at depth two and eight at depth three, as each backslash is doubled
    // again.
    EXPECT_EQ(twice, NlohmannEscaped(once));
    std::string threeTimes;
    platform::AppendEscapedText(threeTimes, text, 3);
    EXPECT_EQ(threeTimes, NlohmannEscaped(NlohmannEscaped(once)));
    LogCapture log;
    // A string dumped by itself is the once-escaped text in quotes, and the warning must appear
    // exactly when nlohmann would have thrown.
    EXPECT_EQ(platform::DumpJson(nlohmann::json(text)), "\"" + once + "\"");
    EXPECT_EQ(log.Count(Log::Level::Warning), utf8 ? 0 : 1);
}

// Valid sequences at the edges of their ranges stand against invalid ones just past them:
// \xf4\x8f\xbf\xbf is the last code point, and \xf4\x90\x80\x80 lies one beyond. In the cut-short
// cases a quote or letter after the broken sequence must survive and be escaped as usual.
// LoneContinuation splits its literal because a hex escape would otherwise take in the b as a
// further digit.
INSTANTIATE_TEST_SUITE_P(
    , JsonEscapedText,
    ::testing::Values(
        EscapedCase{"Empty", ""}, EscapedCase{"Plain", "plain text"},
        EscapedCase{"QuotesAndBackslashes", R"({"a":"x\"y\\z"})"},
        EscapedCase{"Controls", std::string("\x01\x08\t\n\x0c\r\x1f\x7f nul \0 end",
                                            sizeof("\x01\x08\t\n\x0c\r\x1f\x7f nul \0 end") - 1)},
        EscapedCase{"TwoByte", "Zo\xc3\xab"},
        EscapedCase{"ThreeByteEdges", "\xe0\xa0\x80 \xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbf"},
        EscapedCase{"FourByteEdges", "\xf0\x90\x80\x80 \xf4\x8f\xbf\xbf \xf0\x9f\x8e\xb2"},
        EscapedCase{"OverlongTwoByte", "a\xc0\x80"}, EscapedCase{"OverlongC1", "\xc1\xbf"},
        EscapedCase{"OverlongThreeByte", "\xe0\x9f\xbf"},
        EscapedCase{"OverlongFourByte", "\xf0\x8f\xbf\xbf"},
        EscapedCase{"Surrogate", "\xed\xa0\x80"},
        EscapedCase{"BeyondTheLastCode", "\xf4\x90\x80\x80"},
        EscapedCase{"LeadF5", "\xf5\x80\x80\x80"},
        EscapedCase{"LoneContinuation",
                    "a\x80"
                    "b"},
        EscapedCase{"CutShortAtTheEnd", "a\"\xe2\x82"},
        EscapedCase{"CutShortBeforeAQuote", "\xe2\x82\"x"},
        EscapedCase{"FourByteMissingOne", "\xf0\x9f\x98x"}, EscapedCase{"ByteFF", "\xff\\"}),
    [](const auto& param) { return std::string(param.param.name); });
