/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. An option that
 * takes a value pulls the next argument through a shared helper, which moves the loop's index
 * along. Anything that can't be used becomes a line in problems and parsing goes on, so the user
 * sees every mistake at once. The caller has to check ok() before relying on the fields.
 */
#include "shell/CommandLine.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "platform/HttpClient.h"
#include "run/DevRun.h"

namespace {

// The whole text as a number from low to high; nothing when it is anything else.
template <typename T>
std::optional<T> WholeNumber(std::string_view text, T low, T high) {
    T number{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    // The parser stops at the first character that doesn't fit, so the end must be reached for the
    // whole text to count. A leading space or plus sign is refused too. A number too large for T
    // fails with an error, while one that fits T but not the option, such as 1000001 for the gold,
    // fails the range test.
    if (text.empty() || error != std::errc{} || at != end || number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

// This text is kept by hand apart from the branches in Parse, so a new option has to be added in
// both places.
const char* CommandLine::Usage() {
    return "usage: tarnwick [--headless] [--frames N] [--screenshot FILE.png] [--data-dir DIR] "
           "[--log] [--dev-run CHARACTER [--tavern-seed N]] [--dev-end-screen GOLD] "
           "[--weekly-server URL]";
}

// When an option is repeated, the later usable value replaces the earlier one.
CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The option's value; nothing (a problem) when the arguments end before it.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 < arguments.size()) {
                // Stepping the index here keeps the loop from reading the value as an option. The
                // next argument is taken whatever it looks like: in "--screenshot --log" the file
                // is named "--log" and keepLog stays false.
                return arguments[++i];
            }
            line.problems.push_back(argument + " needs a value");
            return std::nullopt;
        };
        if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--log") {
            line.keepLog = true;
        } else if (argument == "--frames") {
            if (auto text = value()) {
                // The lower limit of 0 keeps the default of -1 out of the user's reach, so a
                // negative count always means that no count was given.
                if (auto frames = WholeNumber(*text, 0, std::numeric_limits<int>::max())) {
                    line.frames = *frames;
                } else {
                    line.problems.push_back("--frames needs a whole number from 0 to " +
                                            std::to_string(std::numeric_limits<int>::max()) +
                                            ", not \"" + *text + "\"");
                }
            }
        } else if (argument == "--screenshot") {
            if (auto file = value()) {
                line.screenshot = *file;
            }
        } else if (argument == "--data-dir") {
            if (auto folder = value()) {
                line.dataFolder = *folder;
            }
        } else if (argument == "--weekly-server") {
            if (auto address = value()) {
                // The address is checked here so that a refused one never reaches weeklyServer;
                // the field keeps what it had, and the problem quotes the text.
                if (platform::HttpClient::IsAllowedUrl(*address)) {
                    line.weeklyServer = *address;
                } else {
                    line.problems.push_back(
                        "--weekly-server needs an https address, or http to this machine, not \"" +
                        *address + "\"");
                }
            }
        } else if (argument == "--dev-run") {
            if (auto character = value()) {
                // The result is stored before it is tested, so an unknown name leaves the field
                // empty, even after an earlier valid --dev-run.
                line.devRunCharacter = DevRun::ParseCharacter(*character);
                if (!line.devRunCharacter) {
                    line.problems.push_back("unknown character \"" + *character + "\"");
                }
            }
        } else if (argument == "--tavern-seed") {
            if (auto text = value()) {
                // Negative seeds are accepted, since the limits span the whole 32-bit range.
                if (auto seed = WholeNumber(*text, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max())) {
                    line.tavernSeed = *seed;
                } else {
                    line.problems.push_back("--tavern-seed needs a whole number, not \"" + *text +
                                            "\"");
                }
            }
        } else if (argument == "--dev-end-screen") {
            if (auto text = value()) {
                // Both limits are included: 0 and 1000000 are accepted, -1 is not.
                if (auto gold = WholeNumber(*text, 0, 1000000)) {
                    line.devEndScreenGold = *gold;
                } else {
                    line.problems.push_back(
                        "--dev-end-screen needs a gold amount from 0 to "
                        "1000000, not \"" +
                        *text + "\"");
                }
            }
        } else {
            line.problems.push_back("unknown option \"" + argument + "\"");
        }
    }
    return line;
}
