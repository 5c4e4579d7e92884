// A field of the progress entry held in segments reads, compares and is written as the one
// string it stands for, whether it was read from the store as one string or handed the
// segments of a save.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/PersistentData.h"
#include "data/RecordJsonText.h"
#include "data/StoredText.h"
#include "platform/Json.h"
#include "platform/SegmentedText.h"
#include "support/Harness.h"

namespace {

using platform::SegmentedText;
using platform::TextSegment;
using testing_support::LogCapture;

// A text of the pieces as a save makes one: each piece a kept segment, every other piece
// inside a shared text of its own.
StoredText InSegments(const std::vector<std::string>& pieces) {
    auto text = std::make_shared<SegmentedText>();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto segment = std::make_shared<const TextSegment>(pieces[i]);
        if (i % 2 == 0) {
            text->Append(std::move(segment), 0);
        } else {
            auto nested = std::make_shared<SegmentedText>();
            nested->Append(std::move(segment), 0);
            text->Append(std::shared_ptr<const SegmentedText>(std::move(nested)), 0);
        }
    }
    return StoredText(std::shared_ptr<const SegmentedText>(std::move(text)));
}

std::string Joined(const std::vector<std::string>& pieces) {
    std::string joined;
    for (const std::string& piece : pieces) {
        joined += piece;
    }
    return joined;
}

struct TextCase {
    const char* name;
    std::vector<std::string> pieces;
};

void PrintTo(const TextCase& text, std::ostream* out) {
    *out << text.name;
}

class StoredTextOfSegments : public ::testing::TestWithParam<TextCase> {};

// Read whole, and written as a JSON string straight from the segments, as the tree writes the
// same string.
TEST_P(StoredTextOfSegments, ReadsAndIsWrittenAsTheStringItStandsFor) {
    const TextCase& text = GetParam();
    const StoredText stored = InSegments(text.pieces);
    const std::string whole = Joined(text.pieces);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, whole);
    EXPECT_EQ(stored->size(), whole.size()) << "read again, the same join";
    EXPECT_EQ(stored.optional(), std::optional<std::string>(whole));
    // Text that is not UTF-8 is written with replacement characters and a warning.
    LogCapture log;
    EXPECT_EQ(record_json::JsonText(stored), platform::ToJsonText(stored));
    EXPECT_EQ(record_json::JsonText(stored), platform::ToJsonText(whole));
    EXPECT_EQ(StoredText(whole), stored) << "the same text read as one string";
}

INSTANTIATE_TEST_SUITE_P(
    StoredText, StoredTextOfSegments,
    ::testing::Values(
        TextCase{"Empty", {}}, TextCase{"OneEmptySegment", {""}},
        TextCase{"Record", {R"({"cards":[)", R"({"cardID":1})", ",", R"({"cardID":2})", "]}"}},
        TextCase{"QuotationMarksAndBackslashes", {"say \"hi\"", " \\ ", "/ done"}},
        TextCase{"ControlCharacters", {"a\tb", "\n", std::string("\0\x1f", 2), "\x7f"}},
        TextCase{"NotAscii", {"Zo\xc3\xab ", "\xe2\x82\xac", " \xf0\x9f\x83\x8f"}},
        TextCase{"InvalidUtf8", {"fine ", "\xff", " \xed\xa0\x80"}},
        TextCase{"ACharacterCutAcrossSegments", {"Zo\xc3", "\xab"}}),
    [](const ::testing::TestParamInfo<TextCase>& param) { return std::string(param.param.name); });

// A text is the same as another when it reads the same, however each is held; none is the same
// as none only, not as an empty text.
TEST(StoredText, ComparesByWhatItReads) {
    const StoredText split = InSegments({"{\"a\":", "1}"});
    const StoredText shared = split;
    EXPECT_EQ(shared.segments(), split.segments()) << "a copy shares the segments";
    const struct {
        const char* name;
        StoredText a;
        StoredText b;
        bool same;
    } cases[] = {
        {"the same segments", split, shared, true},
        {"other segments, the same text", split, InSegments({"{", "\"a\":1}"}), true},
        {"segments and one string", split, StoredText("{\"a\":1}"), true},
        {"another text", split, InSegments({"{\"a\":", "2}"}), false},
        {"none and none", StoredText(), StoredText(std::nullopt), true},
        {"none and an empty text", StoredText(), StoredText(""), false},
        {"empty segments and an empty text", InSegments({}), StoredText(""), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.same);
        EXPECT_EQ(c.b == c.a, c.same);
    }
}

// The entry written from fields in segments, straight or through the tree, reads back as
// fields of one string each that are the same texts; a field of none stays none.
TEST(StoredText, TheEntryOfSegmentedFieldsReadsBackTheSame) {
    PersistentData entry;
    entry.currentGameModeData = "\"normal\"";
    entry.normalGameDataData = InSegments({R"({"deck":)", R"({"name":"Zo\u00eb \"K\""})", "}"});
    entry.currentFirstGameStateData = entry.normalGameDataData;
    entry.unlocksData = InSegments({"{}"});
    const std::string written = record_json::JsonText(entry);
    EXPECT_EQ(written, platform::ToJsonText(entry));
    const std::optional<PersistentData> read =
        platform::FromJsonText<PersistentData>(written, "entry");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, entry);
    EXPECT_FALSE(read->highscoresData) << "none is read as none";
    EXPECT_EQ(*read->normalGameDataData, *entry.normalGameDataData);
}

}  // namespace
