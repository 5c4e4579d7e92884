#include "platform/Json.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {
namespace {

// How much of nlohmann's message a problem keeps: its message quotes the last token read,
// which in a damaged file can be a string of any length.
constexpr std::size_t kProblemLength = 240;

std::string Shortened(std::string text) {
    if (text.size() <= kProblemLength) {
        return text;
    }
    std::size_t cut = kProblemLength;
    // Never between the bytes of one UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    text.resize(cut);
    return text + "...";
}

// Where the text opens its (kMaxJsonDepth + 1)th nested array or object; nothing when it never
// does. Brackets inside strings do not count. Up to the first fault of a damaged text this is
// the nesting the parser sees, and the parser stops at that fault, so the parser never nests
// deeper than this allows.
std::optional<std::size_t> TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string& problem) {
    if (text.size() > kMaxOutsideTextBytes) {
        problem = fmt::format("the text is {} bytes long, more than the {} bytes allowed",
                              text.size(), kMaxOutsideTextBytes);
        return std::nullopt;
    }
    if (auto at = TooDeepAt(text)) {
        problem = fmt::format("the text nests arrays and objects more than {} deep (at byte {})",
                              kMaxJsonDepth, *at + 1);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        problem = Shortened(error.what());
        return std::nullopt;
    }
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what) {
    std::string problem;
    auto json = TryParseJson(text, problem);
    if (!json) {
        Log::Error("{} is not valid JSON: {}", what, problem);
    }
    return json;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& problem) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = "it cannot be opened";
        return std::nullopt;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxOutsideTextBytes) {
        problem = fmt::format("it is {} bytes long, more than the {} bytes allowed", size,
                              kMaxOutsideTextBytes);
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        problem = "it cannot be read";
        return std::nullopt;
    }
    return std::move(text).str();
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path) {
    std::string problem;
    auto text = ReadTextFile(path, problem);
    if (!text) {
        Log::Error("cannot read {}: {}", path.string(), problem);
    }
    return text;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path) {
    if (auto text = ReadTextFile(path)) {
        return ParseJson(*text, path.string());
    }
    return std::nullopt;
}

std::string DumpJson(const nlohmann::json& json, int indent) {
    try {
        return json.dump(indent);
    } catch (const nlohmann::json::type_error& error) {
        Log::Warning("text that is not UTF-8 was written with replacement characters: {}",
                     error.what());
        return json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace platform
