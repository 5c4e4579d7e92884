/*
 * Gives fuzz targets a scratch folder, file reads and writes, a count of logged errors and a way
 * to stop on a fault. The count grows only through the listener QuietLog installs, so that call
 * has to come before the count means anything.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace fuzzing {
namespace {

int errorCount = 0;

void RemoveScratchFolder();

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        // The process id keeps fuzz runs going side by side out of each other's files.
        auto path = std::filesystem::temp_directory_path() /
                    ("tarnwick-fuzz-" + std::to_string(::getpid()));
        std::atexit(RemoveScratchFolder);
        return path;
    }();
    return folder;
}

void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

// The view borrows the input bytes and must not outlive them; with size 0, data may be null.
std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? std::string_view{}
                     : std::string_view(reinterpret_cast<const char*>(data), size);
}

const std::filesystem::path& FreshScratchFolder() {
    const auto& folder = ScratchFolder();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    if (error) {
        Fail("the scratch folder " + folder.string() + " cannot be made: " + error.message());
    }
    return folder;
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream file(path, std::ios::binary);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open also sets the stream's fail state, so this check covers it too.
    if (!file) {
        Fail("cannot write " + path.string());
    }
}

// A file that cannot be opened reads as an empty string, not as a fault.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void QuietLog() {
    // The static's initializer runs once, so repeated calls cost nothing.
    static const bool done = [] {
        platform::Log::KeepOn(false);
        platform::Log::SetEnabled(false);
        platform::Log::SetListener([](platform::Log::Level level, std::string_view) {
            if (level == platform::Log::Level::Error) {
                ++errorCount;
            }
        });
        return true;
    }();
    (void)done;
}

int ErrorsLogged() {
    return errorCount;
}

void ResetErrorCount() {
    errorCount = 0;
}

void Fail(std::string_view what) {
    // The precision bounds the print, since a string_view need not end in a null.
    std::fprintf(stderr, "fuzz target fault: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzzing
