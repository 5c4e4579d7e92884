#pragma once

// The two JSON conventions of the game: enumeration values written as their names (progress,
// run snapshot, game database) and as numbers (deep copies), plus reading JSON at the edges,
// where bad text is logged once and answered with nothing.

#include <charconv>
#include <concepts>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/EnumNames.h"
#include "platform/Log.h"

// An absent value is null in JSON; null reads back as absent. (This nlohmann version has no
// std::optional support of its own.)
NLOHMANN_JSON_NAMESPACE_BEGIN
template <typename T>
struct adl_serializer<std::optional<T>> {
    static void to_json(json& target, const std::optional<T>& value) {
        if (value) {
            target = *value;
        } else {
            target = nullptr;
        }
    }
    static void from_json(const json& source, std::optional<T>& value) {
        if (source.is_null()) {
            value.reset();
        } else {
            value = source.template get<T>();
        }
    }
};
NLOHMANN_JSON_NAMESPACE_END

namespace platform {

// Text from outside the program (stored files, the shipped data, server replies) longer or
// nested deeper than this is refused. Real files are far smaller and far flatter; the limits
// keep a damaged or hostile file from exhausting memory or the stack.
inline constexpr std::size_t kMaxOutsideTextBytes = 32 * 1024 * 1024;
inline constexpr int kMaxJsonDepth = 256;

// The parsed text; nothing, with what was wrong in problem, when the text is not JSON (bad
// syntax, a number out of range, text that is not UTF-8), is nested deeper than kMaxJsonDepth
// or is longer than kMaxOutsideTextBytes. Never throws. Every parse of outside text goes
// through here, so nothing recursive ever runs on JSON nested without limit.
std::optional<nlohmann::json> TryParseJson(std::string_view text, std::string& problem);

// TryParseJson with one error naming what was read and where the text went wrong.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what);

// The whole file; nothing, with what was wrong in problem, when it cannot be read or is
// longer than kMaxOutsideTextBytes.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string& problem);

// The whole file; nothing (logged) when it cannot be read.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

// ReadTextFile then ParseJson, named by the path.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& path);

// The text of a JSON value, compact unless an indent is given. Text that is not valid UTF-8
// is written with replacement characters (and a warning) rather than failing the write.
std::string DumpJson(const nlohmann::json& json, int indent = -1);

// Appends the text as a JSON string, exactly as DumpJson writes a string value.
void AppendJsonString(std::string& out, std::string_view text);

// Appends the integer as DumpJson writes it: its plain digits.
template <std::integral Number>
void AppendJsonInteger(std::string& out, Number number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end);
}

// Appends the number exactly as DumpJson writes a floating-point value: the shortest digits
// that read back as the same double, ".0" after a whole number, null for NaN and the
// infinities.
void AppendJsonNumber(std::string& out, double number);

// Appends the text as it reads inside JSON strings nested depth deep, without their quotation
// marks: 1, inside the string DumpJson writes of it; 2, inside the string written of that
// string's text; 0, as it is. Text that is not UTF-8 is written with replacement characters, as
// DumpJson writes it, and then false is returned; nothing is logged, so that any thread may
// call it.
bool AppendEscapedText(std::string& out, std::string_view text, int depth);

template <typename T>
nlohmann::json ToJson(const T& value, JsonEnumStyle style = JsonEnumStyle::Names) {
    ScopedJsonEnumStyle scoped(style);
    return nlohmann::json(value);
}

template <typename T>
std::string ToJsonText(const T& value, JsonEnumStyle style = JsonEnumStyle::Names,
                       int indent = -1) {
    return DumpJson(ToJson(value, style), indent);
}

// The value read from JSON; nothing when the JSON does not fit T (a wrong type, a missing
// field, an unknown enumeration name), with one error naming what was read.
template <typename T>
std::optional<T> FromJson(const nlohmann::json& json, std::string_view what) {
    try {
        return json.get<T>();
    } catch (const nlohmann::json::exception& error) {
        Log::Error("{}: {}", what, error.what());
        return std::nullopt;
    }
}

// Reading accepts both enumeration styles, so it takes none.
template <typename T>
std::optional<T> FromJsonText(std::string_view text, std::string_view what) {
    if (auto json = ParseJson(text, what)) {
        return FromJson<T>(*json, what);
    }
    return std::nullopt;
}

// A deep copy through JSON, enumeration values as numbers. The input is the game's own data,
// so a failure here is a bug and throws.
template <typename T>
T JsonClone(const T& value) {
    return ToJson(value, JsonEnumStyle::Numbers).template get<T>();
}

}  // namespace platform
