#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// One member of a JSON object as it stands in the text: the key, unescaped, and the value's
// text, unparsed.
struct JsonMemberText {
    std::string key;
    std::string_view value;
};

// The members of the object that the text holds, found without parsing their values, so that
// a damaged value (a number out of range, nesting past the limit, a bad escape) costs that
// member alone. Nothing when the text is not an object at this level: unbalanced brackets or
// strings, a missing colon or comma, or text after the object. The text must outlive the
// result.
std::optional<std::vector<JsonMemberText>> SplitJsonObjectMembers(std::string_view text);

// What can be read of the object in a text that does not parse whole: a member that does not
// parse is left out (its path, "taverns.currentTavernLevel", goes to lost), and one that is
// itself an object is looked into, up to maxDepth objects deep. Nothing when the text is not an
// object at its top level.
std::optional<nlohmann::json> ReadableMembers(std::string_view text, std::vector<std::string>& lost,
                                              int maxDepth = 8);

}  // namespace platform
