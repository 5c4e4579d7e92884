/*
 * Checks how RichText breaks, measures and hit-tests marked-up text. Most objects come from Make,
 * which fills in the text and settings; the tests then read line counts, sizes and link boxes
 * straight back, with no separate layout call in between. Width checks mostly compare one text
 * with another measured the same way, within a tolerance, so they lean on ratios rather than exact
 * glyph widths. Parameter tables drive the line counts, the changed settings and the malformed
 * tags.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "platform/RichText.h"
#include "support/Harness.h"

using platform::RichText;

namespace {

// The fixed font size of 10 is what the size tests count on: a size tag of 5 means half. A wrap
// width of 0 turns wrapping off, so only explicit breaks start a new line.
std::unique_ptr<RichText> Make(std::string text, float wrapWidth = 0) {
    auto rich = std::make_unique<RichText>();
    rich->text = std::move(text);
    rich->fontSize = 10;
    rich->wrapWidth = wrapWidth;
    return rich;
}

struct Lines {
    const char* name;
    const char* text;
    float wrapWidth;
    int expectedLines;
};

class RichTextLines : public ::testing::TestWithParam<Lines> {};

TEST_P(RichTextLines, CountsLaidOutLines) {
    const Lines& lines = GetParam();
    EXPECT_EQ(Make(lines.text, lines.wrapWidth)->lineCount(), lines.expectedLines);
}

// Full-width characters are about as wide as the font size, so the 18 in the CJK case need about
// 180 units, which is three lines of six at a wrap width of 60.
INSTANTIATE_TEST_SUITE_P(
    Texts, RichTextLines,
    ::testing::Values(
        Lines{"OneShortLine", "Heal 3", 100, 1},
        Lines{"NoWrapWidthNeverWraps", "one two three four five six seven eight", 0, 1},
        Lines{"WrapsAtSpaces", "one two three four five six seven eight", 60, 4},
        Lines{"NewlineAndBreakTag", "a\nb<br>c", 0, 3},
        Lines{"AWordLongerThanTheLineStaysWhole", "Incomprehensibilities", 20, 1},
        Lines{"CjkBreaksBetweenCharacters", "次のモンスターに火のダメージを与える", 60, 3},
        Lines{"TagsTakeNoRoom", "<b><color=#ff0000>Heal</color></b> <size=50%>3</size>", 100, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RichText, WrappingKeepsTheWidthWithinTheLineAndThePreferredWidthIsOneLine) {
    auto rich = Make("one two three four five six seven eight", 60);
    EXPECT_LE(rich->visibleBounds().width, 60.01f);
    // Preferred size ignores the wrap width of 60: it is the text on a single line. Its height is
    // therefore one line's height, and four of those must match the wrapped size to within half a
    // line.
    EXPECT_GT(rich->preferredSize().x, 150);
    EXPECT_NEAR(rich->preferredSize().y * 4, rich->size().y, rich->preferredSize().y * 0.5f);
}

TEST(RichText, RelativeAndAbsoluteSizesScaleTheLine) {
    const float plain = Make("Heal")->preferredSize().x;
    EXPECT_NEAR(Make("<size=200%>Heal</size>")->preferredSize().x, plain * 2, plain * 0.1f);
    EXPECT_NEAR(Make("<size=5>Heal</size>")->preferredSize().x, plain / 2, plain * 0.1f);
    EXPECT_GT(Make("<size=200%>Heal</size>")->size().y, Make("Heal")->size().y * 1.8f);
}

// Texts laid out from the same text and settings share one layout; one that differs in any
// setting has its own.
struct Variant {
    const char* name;
    void (*change)(RichText&);
};

class RichTextSharedLayouts : public ::testing::TestWithParam<Variant> {};

// Packs the measures into one string so that two layouts compare with a single check. The
// horizontal positions are included because a change of alignment may move the text without
// altering its line count or size. Without a link box the last number is 0.
std::string Measures(const RichText& rich) {
    const platform::Rect box = rich.visibleBounds();
    const auto links = rich.links();
    const float firstLink = links.empty() || links[0].boxes.empty() ? 0 : links[0].boxes[0].x;
    return std::to_string(rich.lineCount()) + " " + std::to_string(box.x) + " " +
           std::to_string(box.width) + " " + std::to_string(box.height) + " " +
           std::to_string(firstLink);
}

TEST_P(RichTextSharedLayouts, AChangedSettingIsLaidOutAnew) {
    constexpr const char* kText = "Deal <link=\"1\">three</link> damage to every monster";
    auto base = Make(kText, 80);
    auto changed = Make(kText, 80);
    // Measured before the other object is changed and again afterwards, so a change that leaked
    // through a shared layout into this one would show.
    const std::string before = Measures(*base);
    EXPECT_EQ(Measures(*changed), before);
    GetParam().change(*changed);
    EXPECT_NE(Measures(*changed), before);
    EXPECT_EQ(Measures(*base), before);
    // Back as it was, it measures as the first one again.
    auto again = Make(kText, 80);
    GetParam().change(*again);
    EXPECT_EQ(Measures(*again), Measures(*changed));
}

// Each change must move at least one value in Measures away from what Make produces with a wrap
// width of 80, or the inequality check fails. The lambdas capture nothing, which lets them convert
// to the plain function pointer in Variant.
INSTANTIATE_TEST_SUITE_P(
    Settings, RichTextSharedLayouts,
    ::testing::Values(Variant{"Text", [](RichText& rich) { rich.text += " and more"; }},
                      Variant{"FontSize", [](RichText& rich) { rich.fontSize = 14; }},
                      Variant{"WrapWidth", [](RichText& rich) { rich.wrapWidth = 200; }},
                      Variant{"LineSpacing", [](RichText& rich) { rich.lineSpacing = 50; }},
                      Variant{"Alignment",
                              [](RichText& rich) { rich.alignment = RichText::Alignment::Left; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RichText, UnknownTagsStayAsText) {
    // Shown as text, the tag puts eight more characters in front of the four of the word, hence
    // more than double the width. A bold tag that is understood adds only the difference in glyph
    // width, within a quarter.
    EXPECT_GT(Make("<wobble>Heal")->preferredSize().x, Make("Heal")->preferredSize().x * 2);
    EXPECT_NEAR(Make("<b>Heal</b>")->preferredSize().x, Make("Heal")->preferredSize().x,
                Make("Heal")->preferredSize().x * 0.25f);
}

// A tag whose value cannot be read never hides the text after it: it stays as text (or is
// left out), and what follows is drawn at the size it had.
class RichTextMalformedTag : public ::testing::TestWithParam<const char*> {};

TEST_P(RichTextMalformedTag, LeavesTheTextAfterItVisible) {
    const float plain = Make("Heal more")->preferredSize().x;
    auto rich = Make(std::string("Heal ") + GetParam() + "more");
    // Only a lower bound is checked, since a tag kept as text makes the line wider than the plain
    // one. The one percent leaves room for rounding.
    EXPECT_GE(rich->preferredSize().x, plain * 0.99f);
    EXPECT_GT(rich->visibleBounds().width, plain * 0.99f);
}

INSTANTIATE_TEST_SUITE_P(, RichTextMalformedTag,
                         ::testing::Values("<size=abc>", "<size=%>", "<size=abc%>", "<size=0>",
                                           "<size=-3>", "<size=0%>", "<size=12pt>", "<size=em>",
                                           "<size=nan>", "<size=1e99>", "<size=>", "<voffset=abc>",
                                           "<voffset=>", "<voffset=inf>", "<color=#zzz>",
                                           "<color=>", "<alpha=#zz>", "<sprite index=abc>",
                                           "<sprite index=-1>", "<sprite=\"icons\" index=2x>",
                                           "<sprite index=1 color=#q>"),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so other
                             // characters become underscores and the index keeps names distinct:
                             // the first value becomes _size_abc__0. The cast is needed because
                             // isalnum is undefined for negative char values.
                             std::string name;
                             for (const char* c = param.param; *c; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name + "_" + std::to_string(param.index);
                         });

// A number with its unit reads as the number.
TEST(RichText, SizesAndOffsetsMayCarryTheirUnit) {
    const float plain = Make("Heal")->preferredSize().x;
    EXPECT_NEAR(Make("<size=5px>Heal</size>")->preferredSize().x, plain / 2, plain * 0.1f);
    // The em unit does not multiply by the font size here: 5em reads as 5, half of the base size
    // 10, just as 5px does.
    EXPECT_NEAR(Make("<size=5em>Heal</size>")->preferredSize().x, plain / 2, plain * 0.1f);
    EXPECT_NEAR(Make("<voffset=-10em>Heal</voffset>")->preferredSize().x, plain, plain * 0.1f);
}

TEST(RichText, LinksAreListedInOrderAndFoundUnderThePointer) {
    testing_support::Harness h;
    auto owner = std::make_unique<RichText>();
    RichText* root = owner.get();
    root->text = R"(Deal <link="25">3 damage</link> then <link="0">consume</link>)";
    root->fontSize = 10;
    root->pivot = {0, 1};
    root->alignment = RichText::Alignment::Left;
    root->localPosition = {100, 50, 0};
    ASSERT_EQ(root->links().size(), 2u);
    EXPECT_EQ(root->links()[0].id, "25");
    EXPECT_EQ(root->links()[1].id, "0");
    const platform::Rect first = root->links()[0].boxes.front();
    // Link boxes are relative to the object, so its position of 100, 50 is added to get the point
    // to look up. The result is an index into links(), not the link's id, and -1 means no link.
    const platform::Vector3 insideFirst{100 + first.x + first.width / 2,
                                        50 + first.y + first.height / 2, 0};
    EXPECT_EQ(root->FindLinkAt(insideFirst), 0);
    const platform::Rect second = root->links()[1].boxes.back();
    EXPECT_EQ(root->FindLinkAt({100 + second.x + 1, 50 + second.y + 1, 0}), 1);
    EXPECT_EQ(root->FindLinkAt({100 + 1, 50 - 1, 0}), -1);
    EXPECT_EQ(root->FindLinkAt({0, 0, 0}), -1);
}

TEST(RichText, ALinkFollowsTheObjectsScale) {
    auto rich = Make(R"(<link="7">rest</link>)");
    rich->localScale = {2, 2, 1};
    const platform::Rect box = rich->links()[0].boxes.front();
    // Points are scaled with the object. If the box ran from -10 to 10, this point would be at 16,
    // inside the doubled edge at 20 but outside the unscaled one; the next would be at 23, past
    // both.
    EXPECT_EQ(rich->FindLinkAt({(box.x + box.width * 0.9f) * 2, 0, 0}), 0);
    EXPECT_EQ(rich->FindLinkAt({(box.x + box.width) * 2 + 3, 0, 0}), -1);
}

}  // namespace
