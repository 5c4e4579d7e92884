#include "platform/JsonMembers.h"

#include <cstddef>

#include "platform/Json.h"

namespace platform {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void SkipSpace(std::string_view text, std::size_t& at) {
    while (at < text.size() && IsSpace(text[at])) {
        ++at;
    }
}

// Past the string that opens at `at` (its quotation mark); false when it never closes.
bool SkipString(std::string_view text, std::size_t& at) {
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '"') {
            ++at;
            return true;
        }
    }
    return false;
}

// Past the value that starts at `at`: up to the comma or brace that ends it at this level.
// Counts brackets without a limit of depth (nothing recursive runs here); false when they do
// not balance.
bool SkipValue(std::string_view text, std::size_t& at) {
    long depth = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {
            if (!SkipString(text, at)) {
                return false;
            }
            continue;
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0) {
                return true;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            return true;
        }
        ++at;
    }
    return depth == 0;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<std::vector<JsonMemberText>> SplitJsonObjectMembers(std::string_view text) {
    std::size_t at = 0;
    SkipSpace(text, at);
    if (at >= text.size() || text[at] != '{') {
        return std::nullopt;
    }
    ++at;
    std::vector<JsonMemberText> members;
    SkipSpace(text, at);
    if (at < text.size() && text[at] == '}') {
        ++at;
    } else {
        for (;;) {
            SkipSpace(text, at);
            if (at >= text.size() || text[at] != '"') {
                return std::nullopt;
            }
            const std::size_t keyStart = at;
            if (!SkipString(text, at)) {
                return std::nullopt;
            }
            std::string problem;
            auto key = TryParseJson(text.substr(keyStart, at - keyStart), problem);
            if (!key || !key->is_string()) {
                return std::nullopt;
            }
            SkipSpace(text, at);
            if (at >= text.size() || text[at] != ':') {
                return std::nullopt;
            }
            ++at;
            const std::size_t valueStart = at;
            if (!SkipValue(text, at) || at >= text.size() || (text[at] != ',' && text[at] != '}')) {
                return std::nullopt;
            }
            const std::string_view value = Trimmed(text.substr(valueStart, at - valueStart));
            if (value.empty()) {
                return std::nullopt;
            }
            members.push_back({key->get<std::string>(), value});
            if (text[at] == '}') {
                ++at;
                break;
            }
            ++at;  // the comma
        }
    }
    SkipSpace(text, at);
    if (at != text.size()) {
        return std::nullopt;
    }
    return members;
}

namespace {

std::optional<nlohmann::json> ReadableMembersAt(std::string_view text, const std::string& path,
                                                std::vector<std::string>& lost, int depthLeft) {
    const auto members = SplitJsonObjectMembers(text);
    if (!members) {
        return std::nullopt;
    }
    nlohmann::json readable = nlohmann::json::object();
    for (const JsonMemberText& member : *members) {
        const std::string memberPath = path.empty() ? member.key : path + "." + member.key;
        std::string problem;
        if (auto value = TryParseJson(member.value, problem)) {
            readable[member.key] = std::move(*value);
            continue;
        }
        if (depthLeft > 0 && member.value.starts_with('{')) {
            if (auto inner = ReadableMembersAt(member.value, memberPath, lost, depthLeft - 1)) {
                readable[member.key] = std::move(*inner);
                continue;
            }
        }
        lost.push_back(memberPath);
    }
    return readable;
}

}  // namespace

std::optional<nlohmann::json> ReadableMembers(std::string_view text, std::vector<std::string>& lost,
                                              int maxDepth) {
    return ReadableMembersAt(text, {}, lost, maxDepth);
}

}  // namespace platform
