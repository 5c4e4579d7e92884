#pragma once

// What the fuzz targets share: a scratch folder, a quiet log that still counts errors, and a
// way to stop with a message when a target finds that the game broke one of its promises.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Json.h"

namespace fuzzing {

// The input as text.
std::string_view Text(const std::uint8_t* data, std::size_t size);

// A folder of the process's own, emptied on every call (and removed at exit).
const std::filesystem::path& FreshScratchFolder();

void WriteFile(const std::filesystem::path& path, std::string_view text);
std::string ReadFile(const std::filesystem::path& path);

// The log stays off the console; errors are counted from the last reset on.
void QuietLog();
int ErrorsLogged();
void ResetErrorCount();

// Stops the run: the input showed a fault.
[[noreturn]] void Fail(std::string_view what);

// A record the game read must write itself as text that reads back without an error, as the
// same record where records can be compared.
template <typename T>
void ExpectRoundTrip(const T& record, std::string_view what) {
    const std::string text = platform::ToJsonText(record);
    std::string problem;
    const auto json = platform::TryParseJson(text, problem);
    if (!json) {
        Fail(std::string(what) + " was written as text that does not parse: " + problem);
    }
    const auto again = platform::FromJson<T>(*json, what);
    if (!again) {
        Fail(std::string(what) + " was written as text that does not read back");
    }
    if constexpr (std::equality_comparable<T>) {
        if (!(*again == record)) {
            Fail(std::string(what) + " reads back different from what was written");
        }
    }
}

}  // namespace fuzzing
