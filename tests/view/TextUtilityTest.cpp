/*
 * Pins down how rules texts are turned into rich-text markup, along with the lookups this rests
 * on. The expansion suite sets a language, passes a text to GetTextWithIcons and compares the
 * whole result, so a changed font, size, sprite index, link id or colour fails a case. Smaller
 * tests cover keyword ids, hex colours, colour tags and single replacement. The language is shared
 * state, which the fixture puts back after a case.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Localisation.h"
#include "shell/LocManager.h"
#include "support/Harness.h"
#include "view/TextUtility.h"

namespace {

struct Expansion {
    const char* name;
    const char* language;
    const char* text;
    // Decides what becomes of a number in square brackets: card text sets it in the large number
    // font, while other text just loses the brackets.
    bool isCardText;
    const char* expected;
};

class TextExpansion : public ::testing::TestWithParam<Expansion> {
protected:
    // Restoring the language in the destructor also works after a failed check, so later tests do
    // not inherit Japanese or Russian.
    ~TextExpansion() override {
        platform::Localisation::Get().SetLanguage(platform::Localisation::fallbackLanguage);
    }
};

TEST_P(TextExpansion, TurnsTagsIntoMarkup) {
    const Expansion& expansion = GetParam();
    platform::Localisation::Get().SetLanguage(expansion.language);
    // The shipped tables: English "Consume", Japanese "消費".
    EXPECT_EQ(TextUtility::GetTextWithIcons(expansion.text, expansion.isCardText),
              expansion.expected);
}

// In the expected markup the link value is the keyword's id and the index picks the sprite:
// #PhysicalDamageIcon has id 25 but sprite 2. Japanese and Chinese card numbers get an extra
// voffset of -10em. Some tags, such as #WhiteHealthIcon, #Purged and the directions, expand
// without a link. A repeated keyword is expanded at both places, and an unknown or lower-case tag
// passes through unchanged. Neighbouring raw strings join into one expected text, so a space
// between two tags has to stand inside one of the literals.
INSTANTIATE_TEST_SUITE_P(
    Tags, TextExpansion,
    ::testing::Values(
        Expansion{"CardNumberInNumberFont", "English", "Deal [3] #PhysicalDamageIcon.", true,
                  R"(Deal <font="FakirProItalic SDF"><size=180%>3</size></font> )"
                  R"(<link="25"><sprite="cardTextIcons" index=2 color=#969696></link>.)"},
        Expansion{"NonCardTextDropsBrackets", "English", "Deal [3] #PhysicalDamageIcon.", false,
                  R"(Deal 3 <link="25"><sprite="cardTextIcons" index=2 color=#969696></link>.)"},
        Expansion{
            "JapaneseNumbersLowered", "Japanese", "[3]", true,
            R"(<font="FakirProItalic SDF"><size=180%><voffset=-10em>3</voffset></size></font>)"},
        Expansion{"RussianNonCardTextKeepsPlainNumbers", "Russian", "[3]", false, "3"},
        Expansion{"WhiteHealthHasNoLink", "English", "#WhiteHealthIcon", false,
                  R"(<sprite="cardTextIcons" index=0 color=#FFFFFF>)"},
        Expansion{"HealthIsLinked", "English", "#HealthIcon", false,
                  R"(<link="30"><sprite="cardTextIcons" index=0 color=#c14045></link>)"},
        Expansion{"ConsumeIsATranslatedLinkedWord", "English", "#Consume", false,
                  R"(<link="0"><font="Canela-LightItalic SDF">Consume</font></link>)"},
        Expansion{"ConsumeInJapanese", "Japanese", "#Consume", false,
                  R"(<link="0"><font="Canela-LightItalic SDF">消費</font></link>)"},
        Expansion{"PurgedIsAWordWithoutLink", "English", "#Purged", false,
                  R"(<font="Canela-LightItalic SDF">Purged</font>)"},
        Expansion{"DirectionsAreUnlinkedSprites", "English",
                  "#Top#Bottom#Left#Right#XPIcon#EyeIcon", false,
                  R"(<sprite="cardTextIcons" index=13 color=#FFFFFF>)"
                  R"(<sprite="cardTextIcons" index=16 color=#FFFFFF>)"
                  R"(<sprite="cardTextIcons" index=15 color=#FFFFFF>)"
                  R"(<sprite="cardTextIcons" index=14 color=#FFFFFF>)"
                  R"(<sprite="cardTextIcons" index=29 color=#79FFF7>)"
                  R"(<sprite="cardTextIcons" index=30 color=#FFFFFF>)"},
        Expansion{"KeywordTwiceGivesTwoLinks", "English", "#BurnIcon #BurnIcon", false,
                  R"(<link="16"><sprite="cardTextIcons" index=17 color=#F38129></link> )"
                  R"(<link="16"><sprite="cardTextIcons" index=17 color=#F38129></link>)"},
        Expansion{"CurlyBracesItalicInEveryText", "English", "{Rune}", false,
                  R"(<font="Canela-LightItalic SDF">Rune</font>)"},
        Expansion{"ColourTagsBecomeHex", "English", "<color=#ColorGold>5</color>", false,
                  "<color=#e8c780>5</color>"},
        Expansion{"BleedColourStaysInFreeText", "English", "<color=#ColorBleed>5</color>", false,
                  "<color=#ColorBleed>5</color>"},
        Expansion{"BleedIconTakesItsColour", "English", "#BleedIcon", false,
                  R"(<link="20"><sprite="cardTextIcons" index=20 color=#921b1b></link>)"},
        Expansion{"UnknownAndLowerCaseTagsStay", "English", "#Nonsense #colorgold #consume", false,
                  "#Nonsense #colorgold #consume"},
        Expansion{"MonsterOrObstacleIsItsOwnIcon", "English", "#MonsterOrObstacleIcon", false,
                  R"(<link="23"><sprite="cardTextIcons" index=28 color=#FFFFFF></link>)"},
        Expansion{
            "ChineseTextAroundTags", "ChineseSimplified", "造成[2]#FireDamageIcon", true,
            R"(造成<font="FakirProItalic SDF"><size=180%><voffset=-10em>2</voffset></size></font>)"
            R"(<link="26"><sprite="cardTextIcons" index=3 color=#F38129></link>)"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TextUtility, AnEmptyTextIsWarnedAndStaysEmpty) {
    // Must exist before the call, so that the warning is written while the log is being captured.
    testing_support::LogCapture log;
    EXPECT_EQ(TextUtility::GetTextWithIcons("", true), "");
    EXPECT_TRUE(log.Contains("Text is empty"));
}

// These ids are the numbers that appear as link values in the expanded text, so moving a keyword
// changes the markup: #Consume is 0 here and gives link 0 there. A tag that is not a linked
// keyword, such as #Purged, answers -1.
TEST(TextUtility, KeywordIdsFollowTheirPositions) {
    EXPECT_EQ(TextUtility::KeywordId("#Consume"), 0);
    EXPECT_EQ(TextUtility::KeywordId("#Strike"), 15);
    EXPECT_EQ(TextUtility::KeywordId("#AllDamageIcon"), 37);
    EXPECT_EQ(TextUtility::KeywordId("#Purged"), -1);
}

struct HexCase {
    const char* name;
    const char* hex;
    // Channels run from 0 to 1, so a byte is divided by 255.
    platform::Color expected;
};

class HexColours : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexColours, ParsesChannels) {
    const platform::Color color = TextUtility::HexToColor(GetParam().hex);
    const platform::Color& expected = GetParam().expected;
    // One step of a byte channel is about 0.0039, so a tolerance of 0.002 absorbs rounding but
    // still fails a channel that is off by one.
    EXPECT_NEAR(color.r, expected.r, 0.002f);
    EXPECT_NEAR(color.g, expected.g, 0.002f);
    EXPECT_NEAR(color.b, expected.b, 0.002f);
    EXPECT_NEAR(color.a, expected.a, 0.002f);
}

// Gold splits into e8, c7 and 80, which are 232, 199 and 128. Six digits leave alpha at 1, while
// an eight-digit text takes it from the last pair, here 0x80 or about 0.5. The prefix may be # or
// 0x. A text with too few digits gives opaque black instead of being read as a short form.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexColours,
    ::testing::Values(HexCase{"Gold", "#e8c780", {232 / 255.0f, 199 / 255.0f, 128 / 255.0f, 1}},
                      HexCase{"EightDigitsWithPrefix",
                              "0x11223380",
                              {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x80 / 255.0f}},
                      HexCase{
                          "UpperCase", "#A2A2A2", {0xA2 / 255.0f, 0xA2 / 255.0f, 0xA2 / 255.0f, 1}},
                      HexCase{"TooShortIsBlack", "#abc", {0, 0, 0, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

// The result is the hex text itself and not a parsed colour. An unknown tag, including one that
// differs just in case, gives an empty string, so a caller can tell that nothing was found.
TEST(TextUtility, ColourTagsAreExactAndCaseSensitive) {
    EXPECT_EQ(TextUtility::GetColorByTag("#ColorGold"), "#e8c780");
    EXPECT_EQ(TextUtility::GetColorByTag("#ColorCurse"), "#654885");
    EXPECT_EQ(TextUtility::GetColorByTag("#colorgold"), "");
    EXPECT_EQ(TextUtility::GetColorByTag(""), "");
}

// The second placeholder has to survive, and a text without the searched part comes back
// unchanged.
TEST(TextUtility, ReplaceFirstReplacesOnlyTheFirst) {
    EXPECT_EQ(TextUtility::ReplaceFirst("#0 and #0", "#0", "3"), "3 and #0");
    EXPECT_EQ(TextUtility::ReplaceFirst("nothing", "#0", "3"), "nothing");
}

}  // namespace
