#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"
#include "platform/SegmentedText.h"

using platform::SegmentedText;
using platform::TextSegment;

namespace {

std::string Escaped(const std::string& text, int depth) {
    std::string out;
    platform::AppendEscapedText(out, text, depth);
    return out;
}

}  // namespace

// An object of JSON texts as the progress entry is made of them: its text, and its text one
// and two strings deeper, are those of the whole text, whichever segment is shared or asked for
// first.
TEST(SegmentedText, IsTheWholeTextAtEveryDepth) {
    const auto record = std::make_shared<const TextSegment>(R"({"name":"Zo\u00eb \"K\"","n":[1]})");
    const auto other = std::make_shared<const TextSegment>("{\"line\":\"a\\nb\"}");
    EXPECT_EQ(record->Escaped(2), Escaped(record->text(), 2)) << "the deeper form first";
    SegmentedText entry;
    entry.Append("{\"first\":\"");
    entry.Append(record, 1);
    entry.Append("\",\"none\":null,");
    entry.Append("\"other\":\"");
    entry.Append(other, 1);
    entry.Append("\",\"same\":\"");
    entry.Append(record, 1);
    entry.Append("\"}");
    const std::string whole = "{\"first\":\"" + Escaped(record->text(), 1) +
                              "\",\"none\":null,\"other\":\"" + Escaped(other->text(), 1) +
                              "\",\"same\":\"" + Escaped(record->text(), 1) + "\"}";
    EXPECT_EQ(entry.Text(), whole);
    EXPECT_EQ(entry.Text(1), Escaped(whole, 1));
    EXPECT_EQ(entry.Text(2), Escaped(whole, 2));
    std::string appended = "before ";
    EXPECT_TRUE(entry.AppendTo(appended, 1));
    EXPECT_EQ(appended, "before " + Escaped(whole, 1));
}

// A text held whole inside another (the shared text of a record inside the entry) reads as its
// segments appended one by one would, at every depth and as the file's pieces; one whose end is
// still literal text is taken over as it stands.
TEST(SegmentedText, ATextHeldWholeReadsAsItsSegmentsAppendedOneByOne) {
    for (const bool sealed : {true, false}) {
        SCOPED_TRACE(sealed ? "sealed" : "with a literal end");
        auto record = std::make_shared<SegmentedText>();
        record->Append("{\"name\":");
        record->Append(std::make_shared<const TextSegment>("\"Zo\u00eb \\\"K\\\"\""), 0);
        record->Append(",\"line\":\"a\\nb\"}");
        if (sealed) {
            record->Seal();
        }
        const std::string recordText = record->Text();
        SegmentedText entry;
        entry.Append("{\"first\":\"");
        entry.Append(std::shared_ptr<const SegmentedText>(record), 1);
        entry.Append("\",\"same\":\"");
        entry.Append(std::shared_ptr<const SegmentedText>(record), 1);
        entry.Append("\"}");
        const std::string whole = "{\"first\":\"" + Escaped(recordText, 1) + "\",\"same\":\"" +
                                  Escaped(recordText, 1) + "\"}";
        EXPECT_EQ(entry.Text(), whole);
        EXPECT_EQ(entry.Text(1), Escaped(whole, 1));
        EXPECT_EQ(entry.Text(2), Escaped(whole, 2));
        std::vector<std::string_view> pieces;
        std::string tail;
        EXPECT_TRUE(entry.AppendPieces(pieces, tail, 1));
        std::string joined;
        for (std::string_view piece : pieces) {
            joined += piece;
        }
        EXPECT_EQ(joined, Escaped(whole, 1));
    }
}

TEST(SegmentedText, ASegmentThatIsNotUtf8IsWrittenWithReplacementsAndTold) {
    const auto bad = std::make_shared<const TextSegment>("bad \xff byte");
    SegmentedText text;
    text.Append("\"");
    text.Append(bad, 0);
    text.Append("\"");
    std::string out;
    EXPECT_FALSE(text.AppendTo(out, 1));
    EXPECT_TRUE(bad->replacedBytes());
    EXPECT_EQ(out, Escaped("\"bad \xff byte\"", 1));
    EXPECT_EQ(text.Text(), "\"bad \xff byte\"") << "the text itself is kept as it was";
}
