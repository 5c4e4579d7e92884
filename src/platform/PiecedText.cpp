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

void PiecedText::Append(std::string_view literal) {
    if (!parts.empty() && !parts.back().piece) {
        parts.back().literal.append(literal);
        return;
    }
    parts.push_back(Part{nullptr, 0, std::string(literal)});
}

void PiecedText::Append(std::shared_ptr<const TextPiece> piece, int depth) {
    parts.push_back(Part{std::move(piece), depth, {}});
}

std::string PiecedText::Text(int deeper) const {
    std::string text;
    AppendTo(text, deeper);
    return text;
}

bool PiecedText::AppendTo(std::string& out, int deeper) const {
    bool utf8 = true;
    for (const Part& part : parts) {
        if (part.piece) {
            out += part.piece->Escaped(part.depth + deeper);
            utf8 = utf8 && !part.piece->replacedBytes();
        } else {
            utf8 = AppendEscapedText(out, part.literal, deeper) && utf8;
        }
    }
    return utf8;
}

}  // namespace platform
