#include "platform/Json.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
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

namespace {

// How many bytes each ASCII byte grows by in a JSON string: the quotation mark and the
// backslash take a backslash, the control characters with a short escape one byte, the other
// control characters five ("\u00XX").
constexpr std::array<std::uint8_t, 128> kEscapeGrowth = [] {
    std::array<std::uint8_t, 128> growth{};
    for (int c = 0; c < 0x20; ++c) {
        growth[static_cast<std::size_t>(c)] = 5;
    }
    for (const char shortEscape : {'\b', '\f', '\n', '\r', '\t', '"', '\\'}) {
        growth[static_cast<std::size_t>(shortEscape)] = 1;
    }
    return growth;
}();

// Appends the text as a JSON string exactly as nlohmann writes it (no escapes beyond the
// quotation mark, the backslash and control characters); false, with nothing appended, when the
// text has a byte outside ASCII, which nlohmann must check for valid UTF-8. The saves nest texts
// in texts, so this runs over most of a save's bytes: one pass measures the escaped text, the
// second writes it into place.
bool AppendAsciiString(std::string& out, std::string_view text) {
    unsigned char seen = 0;
    std::size_t growth = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        seen |= byte;
        growth += kEscapeGrowth[byte & 0x7F];
    }
    if (seen & 0x80) {
        return false;
    }
    const std::size_t start = out.size();
    out.resize(start + text.size() + growth + 2);
    char* write = out.data() + start;
    *write++ = '"';
    if (growth == 0) {
        std::memcpy(write, text.data(), text.size());
        write += text.size();
    } else {
        constexpr char kHex[] = "0123456789abcdef";
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (kEscapeGrowth[byte] == 0) {
                *write++ = c;
                continue;
            }
            *write++ = '\\';
            switch (byte) {
                case '"':
                case '\\':
                    *write++ = c;
                    break;
                case '\b':
                    *write++ = 'b';
                    break;
                case '\f':
                    *write++ = 'f';
                    break;
                case '\n':
                    *write++ = 'n';
                    break;
                case '\r':
                    *write++ = 'r';
                    break;
                case '\t':
                    *write++ = 't';
                    break;
                default:
                    *write++ = 'u';
                    *write++ = '0';
                    *write++ = '0';
                    *write++ = kHex[byte >> 4];
                    *write++ = kHex[byte & 0xF];
                    break;
            }
        }
    }
    *write = '"';
    return true;
}

template <typename Number>
void AppendInteger(std::string& out, Number number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

// The compact text of the value, as nlohmann's dump writes it. nlohmann's own string escaping
// goes byte by byte through a UTF-8 decoder, and the saves escape texts that hold texts that
// hold texts: the ASCII strings, which are nearly all of them, are copied in runs here, and
// whatever else (text outside ASCII, floating-point numbers) is left to nlohmann.
void AppendCompact(std::string& out, const nlohmann::json& json) {
    using Type = nlohmann::json::value_t;
    switch (json.type()) {
        case Type::null:
            out += "null";
            return;
        case Type::boolean:
            out += json.get_ref<const bool&>() ? "true" : "false";
            return;
        case Type::number_integer:
            AppendInteger(out, json.get_ref<const nlohmann::json::number_integer_t&>());
            return;
        case Type::number_unsigned:
            AppendInteger(out, json.get_ref<const nlohmann::json::number_unsigned_t&>());
            return;
        case Type::string:
            if (!AppendAsciiString(out, json.get_ref<const std::string&>())) {
                out += json.dump();
            }
            return;
        case Type::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, value] : json.get_ref<const nlohmann::json::object_t&>()) {
                if (!first) {
                    out += ',';
                }
                first = false;
                if (!AppendAsciiString(out, key)) {
                    out += nlohmann::json(key).dump();
                }
                out += ':';
                AppendCompact(out, value);
            }
            out += '}';
            return;
        }
        case Type::array: {
            out += '[';
            bool first = true;
            for (const auto& value : json) {
                if (!first) {
                    out += ',';
                }
                first = false;
                AppendCompact(out, value);
            }
            out += ']';
            return;
        }
        case Type::number_float:
        case Type::binary:
        case Type::discarded:
            out += json.dump();
            return;
    }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    if (!AppendAsciiString(out, text)) {
        out += DumpJson(nlohmann::json(text));
    }
}

std::string DumpJson(const nlohmann::json& json, int indent) {
    try {
        if (indent < 0) {
            std::string text;
            AppendCompact(text, json);
            return text;
        }
        return json.dump(indent);
    } catch (const nlohmann::json::type_error& error) {
        Log::Warning("text that is not UTF-8 was written with replacement characters: {}",
                     error.what());
        return json.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace platform
