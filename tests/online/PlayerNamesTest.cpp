// The name a player keeps for the weekly boards and the player id taken from the server.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "online/PlayerNames.h"

namespace {

using namespace player_names;

// One row of the table. The name becomes part of the test's own name, so it must be unique and
// made of characters that GoogleTest accepts; stored is the expected result.
struct NameCase {
    const char* name;
    const char* typed;
    const char* storedName;
    const char* userID;
    const char* stored;
};

class PlayerNameToStore : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameToStore, KeepsAsciiLettersAndDigitsOrFallsBackToTheId) {
    const NameCase& c = GetParam();
    // Cleaning comes first and the fallback second: when no characters are left, the result is
    // "Player_" and the id.
    EXPECT_EQ(NameToStore(CleanedName(c.typed, c.storedName), c.userID), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameToStore,
    ::testing::Values(
        NameCase{"SpacesAndPunctuation", "Red Fox-2 x!", "", "1234", "RedFox2x"},
        NameCase{"EmptyField", "", "", "1234", "Player_1234"},
        NameCase{"EmptyFieldWithAStoredName", "", "Wren", "1234", "Player_1234"},
        NameCase{"PunctuationOnly", "!?-. ,;", "", "77", "Player_77"},
        NameCase{"LettersOfOtherAlphabets", "Zo\u00eb", "", "1", "Zo"},
        NameCase{"OtherScriptOnly", "\u30c6\u30b9\u30c8", "", "9", "Player_9"},
        NameCase{"TabsAndLineBreaks", "A\tb\nc\r", "", "1", "Abc"},
        NameCase{"TheStoredNameUnchanged", "Player_1234", "Player_1234", "5678", "Player_1234"},
        NameCase{"CloseToTheStoredName", "Player_1234 ", "Player_1234", "5678", "Player1234"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// An id of nullopt means that the reply is refused; an empty string means that it was accepted but
// held nothing.
struct IdCase {
    const char* name;
    std::string reply;
    std::optional<std::string> id;
};

class PlayerIdFromReply : public ::testing::TestWithParam<IdCase> {};

TEST_P(PlayerIdFromReply, StripsWhitespaceAndTakesOnlySafeShortIds) {
    EXPECT_EQ(UserIDFromReply(GetParam().reply), GetParam().id);
}

// The length limit is inclusive: kMaxUserIDLength characters pass and one more is refused. The
// control character's literal is split because a hex escape would otherwise take in the digits
// "34" that follow it.
INSTANTIATE_TEST_SUITE_P(
    Replies, PlayerIdFromReply,
    ::testing::Values(IdCase{"SpacedDigitsWithALineBreak", " 12 34\n", "1234"},
                      IdCase{"LettersDashesUnderscores", "\tAb-9_z\r\n", "Ab-9_z"},
                      IdCase{"WhitespaceOnly", " \n\t", ""}, IdCase{"Empty", "", ""},
                      IdCase{"LongestAccepted", std::string(kMaxUserIDLength, '7'),
                             std::string(kMaxUserIDLength, '7')},
                      IdCase{"OneTooLong", std::string(kMaxUserIDLength + 1, '7'), std::nullopt},
                      IdCase{"MarkupInside", "12<b>34", std::nullopt},
                      IdCase{"QuoteAndAmpersand", "12\"&34", std::nullopt},
                      IdCase{"PathSeparators", "../12", std::nullopt},
                      IdCase{"ControlCharacter", std::string("12\x01") + "34", std::nullopt},
                      IdCase{"NonAsciiLetter", "12\u00e934", std::nullopt},
                      IdCase{"AnErrorPage", "<html>Error 500</html>", std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
