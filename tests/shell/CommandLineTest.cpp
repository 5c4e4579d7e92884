/*
 * Feeds argument lists to CommandLine::Parse and checks the values read and the problems told.
 * Parse reports bad input in the returned object's list of problems, so one result can carry
 * several of them. The tests compare the start of a message where its end may vary, and the whole
 * text elsewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CommandLine.h"

namespace {

// An empty problem marks a line that must be accepted. The -1 in frames is also what a good line
// gives when it has no --frames option, as the case "None" shows.
struct Arguments {
    std::string label;
    std::vector<std::string> arguments;
    // The frames read, when the line is good; the start of the first problem otherwise.
    int frames = -1;
    std::string problem;
    // GoogleTest finds this function by the type of its argument and prints the label in its
    // messages instead of the raw bytes.
    friend void PrintTo(const Arguments& a, std::ostream* out) { *out << a.label; }
};

class CommandLineFrames : public ::testing::TestWithParam<Arguments> {};

TEST_P(CommandLineFrames, AreReadWholeOrRefusedWithTheReason) {
    const CommandLine line = CommandLine::Parse(GetParam().arguments);
    if (GetParam().problem.empty()) {
        // The message is evaluated only when the check fails, so front() is not called on the
        // empty list of a good line.
        ASSERT_TRUE(line.ok()) << line.problems.front();
        EXPECT_EQ(line.frames, GetParam().frames);
    } else {
        ASSERT_FALSE(line.ok());
        // rfind with position 0 can match at the very start only, which makes this a test for a
        // prefix.
        EXPECT_EQ(line.problems.front().rfind(GetParam().problem, 0), 0u) << line.problems.front();
    }
}

// 2147483647 is the largest 32-bit int and must be read. 4294967296 is 2 to the power of 32 and
// would become 0 if cut down to 32 bits, so it has to be refused and not wrapped.
INSTANTIATE_TEST_SUITE_P(
    , CommandLineFrames,
    ::testing::Values(
        Arguments{"None", {"--headless"}, -1, ""}, Arguments{"Zero", {"--frames", "0"}, 0, ""},
        Arguments{"Some", {"--headless", "--frames", "120"}, 120, ""},
        Arguments{"Largest", {"--frames", "2147483647"}, 2147483647, ""},
        Arguments{"Letters", {"--frames", "abc"}, -1, "--frames needs a whole number"},
        Arguments{"TrailingLetters", {"--frames", "12abc"}, -1, "--frames needs a whole number"},
        Arguments{"Empty", {"--frames", ""}, -1, "--frames needs a whole number"},
        Arguments{"Negative", {"--frames", "-1"}, -1, "--frames needs a whole number"},
        Arguments{"PastInt", {"--frames", "4294967296"}, -1, "--frames needs a whole number"},
        Arguments{"FarPastInt", {"--frames", "99999999999"}, -1, "--frames needs a whole number"},
        Arguments{"MissingValue", {"--frames"}, -1, "--frames needs a value"},
        Arguments{"UnknownOption", {"--fast"}, -1, "unknown option \"--fast\""}),
    [](const auto& param) { return param.param.label; });

// The seed -42 begins with a dash like an option, yet it must be taken as the value of
// --tavern-seed.
TEST(CommandLine, ReadsTheDevRunAndItsSeed) {
    const CommandLine line =
        CommandLine::Parse({"--dev-run", "Mechanica", "--tavern-seed", "-42", "--log"});
    ASSERT_TRUE(line.ok());
    EXPECT_EQ(line.devRunCharacter, Character::CharacterName::Mechanica);
    EXPECT_EQ(line.tavernSeed, -42);
    EXPECT_TRUE(line.keepLog);
}

// Parsing goes on after a problem, and the problems keep the order of the arguments. An option at
// the end of the line lacks its value.
TEST(CommandLine, TellsEveryProblem) {
    const CommandLine line =
        CommandLine::Parse({"--dev-run", "Nobody", "--tavern-seed", "9999999999", "--data-dir"});
    ASSERT_EQ(line.problems.size(), 3u);
    EXPECT_EQ(line.problems[0], "unknown character \"Nobody\"");
    EXPECT_EQ(line.problems[1].rfind("--tavern-seed needs a whole number", 0), 0u);
    EXPECT_EQ(line.problems[2], "--data-dir needs a value");
}

}  // namespace

namespace {

// Each refused amount leaves the gold unset and gives exactly one problem; the empty string is
// refused like a word.
TEST(CommandLine, TheEndScreenPreviewTakesAGoldAmount) {
    EXPECT_EQ(CommandLine::Parse({"--dev-end-screen", "40"}).devEndScreenGold, 40);
    for (const char* bad : {"-1", "many", "1000001", ""}) {
        const CommandLine line = CommandLine::Parse({"--dev-end-screen", bad});
        EXPECT_FALSE(line.devEndScreenGold) << bad;
        ASSERT_EQ(line.problems.size(), 1u) << bad;
        EXPECT_EQ(line.problems[0].rfind("--dev-end-screen needs a gold amount", 0), 0u);
    }
}

}  // namespace
