#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A text that is written inside JSON strings, kept with its escaped forms (see
// AppendEscapedText), each made once, when first needed, by whichever thread needs it first. It
// never changes once made, so the game and the preference store's writer can share it: a long
// text that stays as it was from one save to the next is never escaped again.
class TextSegment {
public:
    static constexpr int kMaxDepth = 3;

    explicit TextSegment(std::string text) : whole(std::move(text)) {}
    TextSegment(const TextSegment&) = delete;
    TextSegment& operator=(const TextSegment&) = delete;

    const std::string& text() const { return whole; }
    // The text as it reads depth (0 to kMaxDepth) strings deep.
    const std::string& Escaped(int depth) const;
    // Whether an escaped form had bytes that are not UTF-8 to replace.
    bool replacedBytes() const { return replaced.load(std::memory_order_acquire); }

private:
    std::string whole;
    mutable std::array<std::once_flag, kMaxDepth> made;
    mutable std::array<std::string, kMaxDepth> escaped;
    mutable std::atomic<bool> replaced{false};
};

// A text made of segments that are each written some strings deep within it, so that it is made,
// and escaped deeper still, from the kept forms of its segments. A JSON object whose members are
// JSON texts, say, is its punctuation as it is and each member's text one deep.
class SegmentedText {
public:
    // Appends literal text as it reads depth strings deep (punctuation, a few numbers). Literals
    // in a row at one depth make one segment.
    void Append(std::string_view literal, int depth = 0);
    // Appends the segment as it reads depth strings deep.
    void Append(std::shared_ptr<const TextSegment> segment, int depth);
    // Appends the other's segments, each depth strings deeper than it stands there. The segments
    // are shared, not copied.
    void Append(const SegmentedText& other, int depth);
    // Appends the other text whole, depth strings deeper than it stands there, without copying its
    // list of segments: the other must not change from here on.
    void Append(std::shared_ptr<const SegmentedText> other, int depth);
    // The literal text at the end becomes a segment of its own, so that nothing is escaped again
    // at each use once the text is shared.
    void Seal();
    void clear();

    // The text, or the text as it reads deeper strings deep (see AppendEscapedText).
    std::string Text(int deeper = 0) const;
    // Appends what Text(deeper) gives; false when a segment had bytes that are not UTF-8 (written
    // with replacement characters).
    bool AppendTo(std::string& out, int deeper = 0) const;
    // The pieces of what Text(deeper) gives, in order, without copying the kept forms: views of
    // the segments' escaped forms, and of tail for the literal text after the last segment
    // (escaped into it). The views live as long as the segments and tail; false as AppendTo.
    bool AppendPieces(std::vector<std::string_view>& pieces, std::string& tail,
                      int deeper = 0) const;
    bool empty() const { return segments.empty() && literal.empty(); }
    // The text when it is one segment as it stands (no copy of it needed to read it whole).
    const std::string* SingleText() const;

private:
    // A kept segment, or a whole other text shared.
    struct Segment {
        std::shared_ptr<const TextSegment> segment;
        std::shared_ptr<const SegmentedText> nested;
        int depth = 0;
    };

    // The pieces of the segments (the literal end left out).
    bool AppendSegmentPieces(std::vector<std::string_view>& pieces, int deeper) const;

    std::vector<Segment> segments;
    // Literal text after the last segment, as it stands literalDepth deep: escaped at each use
    // until a segment follows it.
    std::string literal;
    int literalDepth = 0;
};

}  // namespace platform
