#include "platform/SegmentedText.h"

#include <utility>

#include "platform/Json.h"

namespace platform {

const std::string& TextSegment::Escaped(int depth) const {
    if (depth <= 0) {
        return whole;
    }
    const auto index = static_cast<std::size_t>(depth - 1);
    std::call_once(made.at(index), [&] {
        // Each form straight from the text: a form a level up may be in the making on another
        // thread.
        if (!AppendEscapedText(escaped[index], whole, depth)) {
            replaced.store(true, std::memory_order_release);
        }
    });
    return escaped[index];
}

void SegmentedText::Append(std::string_view text, int depth) {
    if (text.empty()) {
        return;
    }
    if (!literal.empty() && literalDepth != depth) {
        Seal();
    }
    literal.append(text);
    literalDepth = depth;
}

void SegmentedText::Seal() {
    if (!literal.empty()) {
        segments.push_back(Segment{std::make_shared<const TextSegment>(std::move(literal)), nullptr,
                                   literalDepth});
        literal.clear();
    }
}

void SegmentedText::Append(std::shared_ptr<const TextSegment> segment, int depth) {
    Seal();
    segments.push_back(Segment{std::move(segment), nullptr, depth});
}

void SegmentedText::Append(const SegmentedText& other, int depth) {
    Seal();
    segments.reserve(segments.size() + other.segments.size());
    for (const Segment& segment : other.segments) {
        segments.push_back(Segment{segment.segment, segment.nested, segment.depth + depth});
    }
    Append(other.literal, other.literalDepth + depth);
}

void SegmentedText::Append(std::shared_ptr<const SegmentedText> other, int depth) {
    if (!other || other->empty()) {
        return;
    }
    if (!other->literal.empty()) {
        // Its end is escaped at each use: taken over as literal text, which this text seals.
        Append(*other, depth);
        return;
    }
    Seal();
    segments.push_back(Segment{nullptr, std::move(other), depth});
}

const std::string* SegmentedText::SingleText() const {
    if (segments.size() == 1 && literal.empty() && segments[0].depth == 0) {
        if (segments[0].segment) {
            return &segments[0].segment->text();
        }
        return segments[0].nested->SingleText();
    }
    if (segments.empty() && literalDepth == 0) {
        return &literal;
    }
    return nullptr;
}

void SegmentedText::clear() {
    segments.clear();
    literal.clear();
    literalDepth = 0;
}

std::string SegmentedText::Text(int deeper) const {
    std::string text;
    AppendTo(text, deeper);
    return text;
}

bool SegmentedText::AppendTo(std::string& out, int deeper) const {
    bool utf8 = true;
    for (const Segment& segment : segments) {
        if (segment.nested) {
            utf8 = segment.nested->AppendTo(out, segment.depth + deeper) && utf8;
            continue;
        }
        out += segment.segment->Escaped(segment.depth + deeper);
        utf8 = utf8 && !segment.segment->replacedBytes();
    }
    return AppendEscapedText(out, literal, literalDepth + deeper) && utf8;
}

bool SegmentedText::AppendPieces(std::vector<std::string_view>& pieces, std::string& tail,
                                 int deeper) const {
    bool utf8 = AppendSegmentPieces(pieces, deeper);
    tail.clear();
    utf8 = AppendEscapedText(tail, literal, literalDepth + deeper) && utf8;
    if (!tail.empty()) {
        pieces.push_back(tail);
    }
    return utf8;
}

bool SegmentedText::AppendSegmentPieces(std::vector<std::string_view>& pieces, int deeper) const {
    bool utf8 = true;
    for (const Segment& segment : segments) {
        if (segment.nested) {
            // A shared text holds no literal end (see Append).
            utf8 = segment.nested->AppendSegmentPieces(pieces, segment.depth + deeper) && utf8;
            continue;
        }
        pieces.push_back(segment.segment->Escaped(segment.depth + deeper));
        utf8 = utf8 && !segment.segment->replacedBytes();
    }
    return utf8;
}

}  // namespace platform
