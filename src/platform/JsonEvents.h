#pragma once

// Reading outside text as a stream of parser events, for a reader that takes what it needs
// straight from the text instead of from a parsed tree.

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/Json.h"

namespace platform {

// Feeds the text to handler as nlohmann's SAX events without building a tree. False when the
// text is longer than kMaxOutsideTextBytes, nests deeper than kMaxJsonDepth, is not JSON (after
// the handler's parse_error) or the handler stopped by answering false; what the handler took
// in until then is its own to drop. Never throws but what the handler throws. The parser keeps
// its nesting on a stack of its own, so no depth of text recurses here either way.
bool ReadJsonEvents(std::string_view text, nlohmann::json_sax<nlohmann::json>& handler);

}  // namespace platform
