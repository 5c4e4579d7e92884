// The text the saves write straight from a record is byte for byte the text of the nlohmann
// tree of the same record (platform::ToJsonText), for the values at the edges of every kind a
// record holds; and no saved record leaves any of its members to the tree.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "data/BoardCardData.h"
#include "data/CardData.h"
#include "data/Character.h"
#include "data/DeckData.h"
#include "data/EdgeRecord.h"
#include "data/EndlessGameData.h"
#include "data/GeneralSaveData.h"
#include "data/Highscores.h"
#include "data/NormalGameData.h"
#include "data/PersistentData.h"
#include "data/PlayerDeck.h"
#include "data/PlayerEquipment.h"
#include "data/TavernData.h"
#include "data/TextComparison.h"
#include "data/Unlocks.h"
#include "online/GameState.h"
#include "online/WeeklyTavernWendlData.h"
#include "support/Harness.h"

namespace {

using edge_record::Edges;
using edge_record::Inner;
using platform::JsonEnumStyle;
using testing_support::LogCapture;
using text_comparison::WritesDirectly;

// What the saves' speed rests on: no member of a saved record is left to the tree.
TEST(RecordJsonText, EverySavedRecordIsWrittenWithoutTheTree) {
    // EXPECT rather than ASSERT, so a single run names each record type that has fallen back to
    // the tree instead of stopping at the first.
    EXPECT_TRUE(WritesDirectly<CardData>());
    EXPECT_TRUE(WritesDirectly<DeckData>());
    EXPECT_TRUE(WritesDirectly<BoardCardData>());
    EXPECT_TRUE(WritesDirectly<GameState>());
    EXPECT_TRUE(WritesDirectly<PlayerDeck>());
    EXPECT_TRUE(WritesDirectly<PlayerEquipment>());
    EXPECT_TRUE(WritesDirectly<TavernData>());
    EXPECT_TRUE(WritesDirectly<Character>());
    EXPECT_TRUE(WritesDirectly<NormalGameData>());
    EXPECT_TRUE(WritesDirectly<EndlessGameData>());
    EXPECT_TRUE(WritesDirectly<WeeklyTavernWendlData>());
    EXPECT_TRUE(WritesDirectly<GeneralSaveData>());
    EXPECT_TRUE(WritesDirectly<Highscores>());
    EXPECT_TRUE(WritesDirectly<Unlocks>());
    EXPECT_TRUE(WritesDirectly<PersistentData>());
}

// One row of the parameter table. The name goes into the test's own name, so it must be unique in
// the table and hold only letters, digits and underscores, as googletest requires.
struct EdgeCase {
    const char* name;
    // Applied to a freshly constructed record, so a case changes just the members it is about and
    // the others keep their defaults.
    std::function<void(Edges&)> set;
};

// Named, rather than shown as bytes, in the test's listing.
void PrintTo(const EdgeCase& edge, std::ostream* out) {
    *out << edge.name;
}

// The table is a local static, built on the first call, and the reference stays valid for the rest
// of the run.
const std::vector<EdgeCase>& EdgeCases() {
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    // "Fresh" changes nothing and so compares the defaults. A float widens to double in the
    // nlohmann tree, where 0.1f is 0.10000000149011612 and not 0.1; the direct text has to show
    // the same digits. NaN and the infinities have no JSON number, and nlohmann writes null for
    // them.
    static const std::vector<EdgeCase> cases{
        {"Fresh", [](Edges&) {}},
        {"FloatNegativeZero", [](Edges& e) { e.real = -0.0f; }},
        {"FloatOne", [](Edges& e) { e.real = 1.0f; }},
        {"FloatTenth", [](Edges& e) { e.real = 0.1f; }},
        {"FloatTenMillionth", [](Edges& e) { e.real = 1e-7f; }},
        {"FloatTenToTheTwenty", [](Edges& e) { e.real = 1e20f; }},
        {"FloatMax", [](Edges& e) { e.real = F::max(); }},
        {"FloatLowest", [](Edges& e) { e.real = F::lowest(); }},
        {"FloatSmallestNormal", [](Edges& e) { e.real = F::min(); }},
        {"FloatDenormal", [](Edges& e) { e.real = F::denorm_min(); }},
        {"FloatNaN", [](Edges& e) { e.real = F::quiet_NaN(); }},
        {"FloatInfinity", [](Edges& e) { e.real = F::infinity(); }},
        {"FloatMinusInfinity", [](Edges& e) { e.real = -F::infinity(); }},
        {"FloatsInAList",
         [](Edges& e) {
             // An empty row, a row of short fractions with a whole number and a NaN, and 1e-40f,
             // which lies below the smallest normal float (about 1.18e-38) and is therefore a
             // denormal.
             e.rows = {{}, {0.5f, -2.25f, 3.0f, F::quiet_NaN()}, {1e-40f}};
         }},
        {"DoubleTenth", [](Edges& e) { e.wide = 0.1; }},
        {"DoubleNegativeZero", [](Edges& e) { e.wide = -0.0; }},
        {"DoubleWholeLarge", [](Edges& e) { e.wide = 1e16; }},
        {"DoubleTenToTheTwentyOne", [](Edges& e) { e.wide = 1e21; }},
        {"DoubleTenThousandth", [](Edges& e) { e.wide = 1e-5; }},
        {"DoubleMax", [](Edges& e) { e.wide = D::max(); }},
        {"DoubleDenormal", [](Edges& e) { e.wide = D::denorm_min(); }},
        {"DoubleNaN", [](Edges& e) { e.wide = -D::quiet_NaN(); }},
        {"DoubleInfinity", [](Edges& e) { e.wide = D::infinity(); }},
        {"IntegersAtTheirLowest",
         [](Edges& e) {
             // The lowest value of a signed type has no positive counterpart: negating -2147483648
             // overflows 32 bits. Code that drops the sign before taking the digits goes wrong
             // here first.
             e.number = std::numeric_limits<std::int32_t>::min();
             e.large = std::numeric_limits<std::int64_t>::min();
             e.tiny = std::numeric_limits<std::int8_t>::min();
         }},
        {"IntegersAtTheirHighest",
         [](Edges& e) {
             // The highest 64-bit unsigned value, 18446744073709551615, does not fit a signed
             // 64-bit integer, so it shows whether the unsigned member keeps its own path to the
             // text.
             e.number = std::numeric_limits<std::int32_t>::max();
             e.large = std::numeric_limits<std::int64_t>::max();
             e.count = std::numeric_limits<std::uint32_t>::max();
             e.Huge = std::numeric_limits<std::uint64_t>::max();
             e.tiny = std::numeric_limits<std::int8_t>::max();
         }},
        {"MinusOne",
         [](Edges& e) {
             // Every bit of -1 is set; taken for unsigned, the 32-bit member would come out as
             // 4294967295.
             e.number = -1;
             e.large = -1;
         }},
        {"Flags",
         [](Edges& e) {
             e.flag = true;
             e.bits = {true, false, true};
         }},
        {"QuotationMarkAndBackslash", [](Edges& e) { e.text = "say \"hi\" \\ / done"; }},
        {"EveryControlCharacter",
         [](Edges& e) {
             // Appended one by one because the range starts at the zero byte, which would end a
             // string literal. JSON demands an escape for each code below 0x20.
             for (int c = 0; c < 0x20; ++c) {
                 e.text += static_cast<char>(c);
             }
             // 0x7f is a control character as well, but JSON does not demand an escape for it, so
             // both writers have to make the same choice.
             e.text += '\x7f';
         }},
        {"NotAscii", [](Edges& e) { e.text = "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x83\x8f"; }},
        {"InvalidUtf8LoneContinuation", [](Edges& e) { e.text = "a\x80z"; }},
        {"InvalidUtf8Overlong", [](Edges& e) { e.text = "\xc0\xaf"; }},
        {"InvalidUtf8Surrogate", [](Edges& e) { e.text = "\xed\xa0\x80"; }},
        {"InvalidUtf8CutShort",
         [](Edges& e) {
             // The lead byte 0xf0 announces four bytes and the text ends after three; 0xff occurs
             // nowhere in UTF-8. A valid entry stands first, so good and bad text share one list.
             e.texts = {"fine", "\xf0\x9f\x83", "\xff"};
         }},
        {"InvalidUtf8DeepInARecord",
         [](Edges& e) {
             // The bad byte and the quotation marks are in one string, so replacing and escaping
             // have to work together, two levels below the outer record.
             e.inners = std::vector<Inner>{{1, "ok"}, {2, "bad \xfe \"quoted\""}};
         }},
        {"InvalidUtf8InATreeMember",
         [](Edges& e) {
             // The bad text is the first half of a pair here: a lead byte with nothing after it.
             e._byName.values = {{"\xc3", 1}, {"b", 2}};
         }},
        {"EnumValueWithoutAName", [](Edges& e) { e.shade = static_cast<Edges::Shade>(42); }},
        {"EnumList",
         [](Edges& e) {
             // The list mixes named values with -3, a negative one reached only through a cast.
             e.shade = Edges::Shade::Dark;
             e.shades = {Edges::Shade::Dark, Edges::Shade::Light, static_cast<Edges::Shade>(-3)};
         }},
        {"OptionalHoldingNone", [](Edges& e) { e.maybeMaybe = std::optional<std::int32_t>{}; }},
        {"OptionalHoldingAValue", [](Edges& e) { e.maybeMaybe = std::optional<std::int32_t>{7}; }},
        {"EmptyListOfRecords", [](Edges& e) { e.inners = std::vector<Inner>{}; }},
        {"EmptyLists",
         [](Edges& e) {
             // The outer lists have entries while the entries themselves are empty, which differs
             // from an outer list with nothing in it.
             e.rows = {{}, {}};
             e.texts = {""};
         }},
        {"CellGrid",
         [](Edges& e) {
             // A -1 in the middle puts a negative cell beside the zeros and ones.
             e.cells = {{{1, 0, 1}, {0, -1, 0}, {1, 1, 1}}};
         }},
        {"SharedRecord",
         [](Edges& e) {
             e.shared = std::make_shared<Inner>(Inner{-5, "shared"});
         }},
        {"TreeMember",
         [](Edges& e) {
             // The pairs are given out of alphabetical order and one has empty text, so the two
             // writers must agree on the order as well as on the values.
             e._byName.values = {{"b", 2}, {"a", 1}, {"", 0}};
         }},
        {"NestedRecord",
         [](Edges& e) {
             // The text is a single tab, which needs an escape inside the nested record.
             e.Z = Inner{3, "\t"};
         }},
    };
    return cases;
}

class EdgeValues : public ::testing::TestWithParam<std::tuple<EdgeCase, JsonEnumStyle>> {};

TEST_P(EdgeValues, AreWrittenAsTheTreeWritesThem) {
    const auto& [edge, style] = GetParam();
    Edges edges;
    edge.set(edges);
    // Text that is not UTF-8 is written with replacement characters and a warning.
    LogCapture log;
    // Each member on its own too, as the saves write some members alone.
    edge_record::ExpectWrittenAsTheTree(edges, style);
}

// Combine crosses each case with both enumeration styles, so a row added to the table becomes two
// tests.
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeValues,
    ::testing::Combine(::testing::ValuesIn(EdgeCases()),
                       ::testing::Values(JsonEnumStyle::Names, JsonEnumStyle::Numbers)),
    [](const ::testing::TestParamInfo<std::tuple<EdgeCase, JsonEnumStyle>>& param) {
        // The style has to be in the name: "Fresh" becomes Fresh_EnumNames and Fresh_EnumNumbers.
        // Without the suffix both tests would have one name, which googletest refuses.
        const JsonEnumStyle style = std::get<1>(param.param);
        return std::string(std::get<0>(param.param).name) +
               (style == JsonEnumStyle::Names ? "_EnumNames" : "_EnumNumbers");
    });

}  // namespace
