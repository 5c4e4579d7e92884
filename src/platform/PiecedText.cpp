#include "platform/PiecedText.h"

#include <utility>

#include "platform/Json.h"

namespace platform {

const std::string& TextPiece::Escaped(int depth) const {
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

void PiecedText::Append(std::string_view text, int depth) {
    if (text.empty()) {
        return;
    }
    if (!literal.empty() && literalDepth != depth) {
        Seal();
    }
    literal.append(text);
    literalDepth = depth;
}

void PiecedText::Seal() {
    if (!literal.empty()) {
        parts.push_back(Part{std::make_shared<const TextPiece>(std::move(literal)), literalDepth});
        literal.clear();
    }
}

void PiecedText::Append(std::shared_ptr<const TextPiece> piece, int depth) {
    Seal();
    parts.push_back(Part{std::move(piece), depth});
}

void PiecedText::Append(const PiecedText& other, int depth) {
    Seal();
    parts.reserve(parts.size() + other.parts.size());
    for (const Part& part : other.parts) {
        parts.push_back(Part{part.piece, part.depth + depth});
    }
    Append(other.literal, other.literalDepth + depth);
}

void PiecedText::clear() {
    parts.clear();
    literal.clear();
    literalDepth = 0;
}

std::string PiecedText::Text(int deeper) const {
    std::string text;
    AppendTo(text, deeper);
    return text;
}

bool PiecedText::AppendTo(std::string& out, int deeper) const {
    bool utf8 = true;
    for (const Part& part : parts) {
        out += part.piece->Escaped(part.depth + deeper);
        utf8 = utf8 && !part.piece->replacedBytes();
    }
    return AppendEscapedText(out, literal, literalDepth + deeper) && utf8;
}

}  // namespace platform
