#include "platform/Json.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "platform/JsonEvents.h"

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

// Passes every event on and refuses nesting deeper than outside text may have.
class DepthBoundEvents final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthBoundEvents(nlohmann::json_sax<nlohmann::json>& events) : handler(events) {}

    bool null() override { return handler.null(); }
    bool boolean(bool value) override { return handler.boolean(value); }
    bool number_integer(number_integer_t value) override { return handler.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) override {
        return handler.number_unsigned(value);
    }
    bool number_float(number_float_t value, const string_t& text) override {
        return handler.number_float(value, text);
    }
    bool string(string_t& value) override { return handler.string(value); }
    bool binary(binary_t& value) override { return handler.binary(value); }
    bool start_object(std::size_t elements) override {
        return ++depth <= kMaxJsonDepth && handler.start_object(elements);
    }
    bool key(string_t& value) override { return handler.key(value); }
    bool end_object() override {
        --depth;
        return handler.end_object();
    }
    bool start_array(std::size_t elements) override {
        return ++depth <= kMaxJsonDepth && handler.start_array(elements);
    }
    bool end_array() override {
        --depth;
        return handler.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        return handler.parse_error(position, token, error);
    }

private:
    nlohmann::json_sax<nlohmann::json>& handler;
    int depth = 0;
};

}  // namespace

bool ReadJsonEvents(std::string_view text, nlohmann::json_sax<nlohmann::json>& handler) {
    if (text.size() > kMaxOutsideTextBytes) {
        return false;
    }
    DepthBoundEvents bounded(handler);
    return nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &bounded);
}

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
    // Opened without waiting, so that a pipe in the file's place cannot hang the caller, and
    // checked on the open descriptor, so that what is read is the regular file that was checked:
    // a device such as /dev/zero would otherwise be read for ever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        problem = "it cannot be opened";
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        problem = "it is not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxOutsideTextBytes) {
        ::close(descriptor);
        problem = fmt::format("it is {} bytes long, more than the {} bytes allowed",
                              static_cast<std::uintmax_t>(info.st_size), kMaxOutsideTextBytes);
        return std::nullopt;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(descriptor);
            problem = "it cannot be read";
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        // A file that grows while it is read is held to the same cap.
        if (text.size() + static_cast<std::size_t>(count) > kMaxOutsideTextBytes) {
            ::close(descriptor);
            problem = fmt::format("it is more than the {} bytes allowed", kMaxOutsideTextBytes);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return text;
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

// One byte as it reads inside JSON strings nested some deep, as nlohmann writes it: the
// quotation mark and the backslash take a backslash, the control characters a short escape or
// "\u00XX", and every other byte (those of UTF-8 included) stands as it is. One deep, the
// quotation mark reads \"; two deep, \\\".
struct Escape {
    char bytes[8];
    std::uint8_t size;
};
using EscapeTable = std::array<Escape, 256>;

// Writes the byte one deep; its size.
constexpr int EscapeOnce(unsigned char byte, char* out) {
    constexpr char kHex[] = "0123456789abcdef";
    char shortEscape = 0;
    switch (byte) {
        case '"':
        case '\\':
            shortEscape = static_cast<char>(byte);
            break;
        case '\b':
            shortEscape = 'b';
            break;
        case '\f':
            shortEscape = 'f';
            break;
        case '\n':
            shortEscape = 'n';
            break;
        case '\r':
            shortEscape = 'r';
            break;
        case '\t':
            shortEscape = 't';
            break;
        default:
            break;
    }
    if (shortEscape != 0) {
        out[0] = '\\';
        out[1] = shortEscape;
        return 2;
    }
    if (byte < 0x20) {
        const char escape[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0xF]};
        for (int i = 0; i < 6; ++i) {
            out[i] = escape[i];
        }
        return 6;
    }
    out[0] = static_cast<char>(byte);
    return 1;
}

// Every byte as it reads depth strings deep. The longest, a control character two deep
// ("\\u0001"), takes seven bytes.
constexpr EscapeTable MakeEscapeTable(int depth) {
    EscapeTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        char text[8] = {static_cast<char>(byte)};
        int size = 1;
        for (int level = 0; level < depth; ++level) {
            char deeper[16] = {};
            int deeperSize = 0;
            for (int i = 0; i < size; ++i) {
                deeperSize += EscapeOnce(static_cast<unsigned char>(text[i]), deeper + deeperSize);
            }
            for (int i = 0; i < deeperSize; ++i) {
                text[i] = deeper[i];
            }
            size = deeperSize;
        }
        Escape& escape = table[static_cast<std::size_t>(byte)];
        for (int i = 0; i < size; ++i) {
            escape.bytes[i] = text[i];
        }
        escape.size = static_cast<std::uint8_t>(size);
    }
    return table;
}

constexpr int kTabledDepths = 2;
constexpr std::array<EscapeTable, kTabledDepths> kEscapeTables = {MakeEscapeTable(1),
                                                                  MakeEscapeTable(2)};

// Whether the text is well-formed UTF-8, as nlohmann's writer requires: no overlong forms, no
// surrogates, nothing beyond U+10FFFF, no sequence cut short.
bool IsUtf8(std::string_view text) {
    const auto* byte = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = byte + text.size();
    while (byte < end) {
        const unsigned char lead = *byte;
        if (lead < 0x80) {
            ++byte;
            continue;
        }
        std::ptrdiff_t following = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - byte <= following || byte[1] < low || byte[1] > high) {
            return false;
        }
        for (std::ptrdiff_t i = 2; i <= following; ++i) {
            if ((byte[i] & 0xC0) != 0x80) {
                return false;
            }
        }
        byte += following + 1;
    }
    return true;
}

// Appends the text as it reads depth (1 or 2) strings deep, exactly as nlohmann writes it;
// false, with nothing appended, when the text is not UTF-8, which nlohmann refuses or replaces.
// The saves nest texts in texts, so this runs over most of a save's bytes: one pass measures,
// the second writes every byte's escape whole, without a branch on what the byte is.
bool AppendEscapedIfUtf8(std::string& out, std::string_view text, int depth) {
    const EscapeTable& table = kEscapeTables[static_cast<std::size_t>(depth - 1)];
    unsigned char seen = 0;
    std::size_t size = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        seen |= byte;
        size += table[byte].size;
    }
    if ((seen & 0x80) != 0 && !IsUtf8(text)) {
        return false;
    }
    if (size == text.size()) {
        out.append(text);
        return true;
    }
    const std::size_t start = out.size();
    // Room for the last escape's eight bytes.
    out.resize(start + size + sizeof(Escape::bytes));
    char* write = out.data() + start;
    for (const char c : text) {
        const Escape& escape = table[static_cast<unsigned char>(c)];
        std::memcpy(write, escape.bytes, sizeof escape.bytes);
        write += escape.size;
    }
    out.resize(start + size);
    return true;
}

// Appends the text as a JSON string exactly as nlohmann writes it; false, with nothing
// appended, when the text is not UTF-8.
bool AppendUtf8String(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out += '"';
    if (!AppendEscapedIfUtf8(out, text, 1)) {
        out.resize(start);
        return false;
    }
    out += '"';
    return true;
}

// The compact text of the value, as nlohmann's dump writes it. nlohmann's own string escaping
// goes byte by byte through a UTF-8 decoder, and the saves escape texts that hold texts that
// hold texts: strings are escaped here, and whatever else (text that is not UTF-8,
// floating-point numbers) is left to nlohmann.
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
            AppendJsonInteger(out, json.get_ref<const nlohmann::json::number_integer_t&>());
            return;
        case Type::number_unsigned:
            AppendJsonInteger(out, json.get_ref<const nlohmann::json::number_unsigned_t&>());
            return;
        case Type::string:
            if (!AppendUtf8String(out, json.get_ref<const std::string&>())) {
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
                if (!AppendUtf8String(out, key)) {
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
    if (!AppendUtf8String(out, text)) {
        out += DumpJson(nlohmann::json(text));
    }
}

void AppendJsonNumber(std::string& out, double number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    // nlohmann's writer formats into a buffer of this size.
    std::array<char, 64> digits{};
    char* const end =
        nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), number);
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

bool AppendEscapedText(std::string& out, std::string_view text, int depth) {
    if (depth <= 0) {
        out.append(text);
        return true;
    }
    if (depth <= kTabledDepths && AppendEscapedIfUtf8(out, text, depth)) {
        return true;
    }
    // One deep first, then the rest; the text one deep is UTF-8, whatever the text was.
    std::string once;
    bool wasUtf8 = true;
    if (!AppendEscapedIfUtf8(once, text, 1)) {
        wasUtf8 = false;
        once = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        once = once.substr(1, once.size() - 2);
    }
    AppendEscapedText(out, once, depth - 1);
    return wasUtf8;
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
