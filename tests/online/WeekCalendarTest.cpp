// The calendar of the weekly mode: the server's time, the device's time zone, the week's
// Monday and the texts and seed made of it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "online/WeekCalendar.h"

namespace {

using namespace week_calendar;

// Parts left out are zero, so a bare date means midnight. The values are taken as given, without a
// check.
CalendarTime At(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour = 0,
                std::int32_t minute = 0, std::int32_t second = 0) {
    return CalendarTime{year, month, day, hour, minute, second};
}

// Turns a missing time into a word, so two missing times compare equal and a failed check prints
// readable text on both sides.
std::string Show(const std::optional<CalendarTime>& time) {
    return time ? ToStoredText(*time) : std::string("nothing");
}

// An expected value of nullopt means that the reply must be refused as a whole.
struct ParseCase {
    const char* name;
    const char* reply;
    std::optional<CalendarTime> expected;
};

class ServerTimeParse : public ::testing::TestWithParam<ParseCase> {};

// The digits run day, month, year, hour, minute, second: "15012024134502" is 15, 01, 2024, 13, 45,
// 02, which gives 2024-01-15T13:45:02.
TEST_P(ServerTimeParse, ReadsOnlyFourteenDigitsOfARealTime) {
    EXPECT_EQ(Show(ParseServerTime(GetParam().reply)), Show(GetParam().expected));
}

// The refused replies fail for different reasons. Some have the wrong length, such as the one with
// a trailing line break. "+5012024134502" and "1501202413450a" have fourteen characters, so only a
// check of each character stops them. The rest are all digits but name no real time, such as 29
// February 2023 or hour 24.
INSTANTIATE_TEST_SUITE_P(
    Replies, ServerTimeParse,
    ::testing::Values(ParseCase{"Afternoon", "15012024134502", At(2024, 1, 15, 13, 45, 2)},
                      ParseCase{"NewYearMidnight", "01012025000000", At(2025, 1, 1)},
                      ParseCase{"LastSecondOfADay", "31122024235959", At(2024, 12, 31, 23, 59, 59)},
                      ParseCase{"LeapDay", "29022024120000", At(2024, 2, 29, 12)},
                      ParseCase{"Empty", "", std::nullopt},
                      ParseCase{"WithSeparators", "2024-01-15", std::nullopt},
                      ParseCase{"DateWithSeparatorsAndTime", "15-01-2024 1345", std::nullopt},
                      ParseCase{"OneDigitShort", "1501202413450", std::nullopt},
                      ParseCase{"OneDigitLong", "150120241345021", std::nullopt},
                      ParseCase{"LeadingSpace", " 15012024134502", std::nullopt},
                      ParseCase{"TrailingLineBreak", "15012024134502\n", std::nullopt},
                      ParseCase{"Letter", "1501202413450a", std::nullopt},
                      ParseCase{"SignedDigit", "+5012024134502", std::nullopt},
                      ParseCase{"MonthThirteen", "15132024134502", std::nullopt},
                      ParseCase{"DayZero", "00012024000000", std::nullopt},
                      ParseCase{"ThirtyFirstOfApril", "31042024000000", std::nullopt},
                      ParseCase{"LeapDayOfACommonYear", "29022023000000", std::nullopt},
                      ParseCase{"Hour24", "15012024240000", std::nullopt},
                      ParseCase{"Minute60", "15012024136000", std::nullopt},
                      ParseCase{"YearZero", "01010000000000", std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A zone of fixed offset, in hours east of UTC.
ZoneOffset FixedZone(std::int64_t hours) {
    // The hours are captured by value because the returned function outlives this call. The moment
    // it is asked about doesn't matter; -5 gives -18000 seconds at any time.
    return [hours](std::int64_t) { return hours * 3600; };
}

struct LocalCase {
    const char* name;
    CalendarTime utc;
    ZoneOffset zone;
    CalendarTime local;
};

class ServerTimeToLocal : public ::testing::TestWithParam<LocalCase> {};

// Five hours behind, midnight on 1 January 2025 becomes 19:00 on 31 December 2024, so day, month
// and year all have to follow the shift.
TEST_P(ServerTimeToLocal, MovesByTheZonesOffsetAcrossDayMonthAndYear) {
    EXPECT_EQ(ToStoredText(UtcToLocal(GetParam().utc, GetParam().zone)),
              ToStoredText(GetParam().local));
}

// A zone one hour east of UTC in winter and two in summer (from 31 March 2024 01:00 UTC).
ZoneOffset SummerTimeZone() {
    const std::int64_t summerFrom = ToUnixSeconds(At(2024, 3, 31, 1));
    // The change is compared in UTC seconds and its first second already counts as summer.
    return [summerFrom](std::int64_t utc) { return utc >= summerFrom ? 7200 : 3600; };
}

// The last two cases are an hour apart in UTC but two hours apart locally, 01:30 and 03:30. The
// winter one also shows that the zone must be asked with the UTC time: asked with the local 01:30,
// it would answer 7200 and give 02:30.
INSTANTIATE_TEST_SUITE_P(
    Zones, ServerTimeToLocal,
    ::testing::Values(
        LocalCase{"FiveHoursBehindIntoTheOldYear", At(2025, 1, 1), FixedZone(-5),
                  At(2024, 12, 31, 19)},
        LocalCase{"Utc", At(2024, 1, 15, 13, 45, 2), FixedZone(0), At(2024, 1, 15, 13, 45, 2)},
        LocalCase{"NineHoursAheadIntoTheNextDay", At(2024, 1, 21, 20), FixedZone(9),
                  At(2024, 1, 22, 5)},
        LocalCase{"AheadIntoLeapDay", At(2024, 2, 28, 23, 30), FixedZone(1),
                  At(2024, 2, 29, 0, 30)},
        LocalCase{"WinterTime", At(2024, 3, 31, 0, 30), SummerTimeZone(), At(2024, 3, 31, 1, 30)},
        LocalCase{"SummerTime", At(2024, 3, 31, 1, 30), SummerTimeZone(), At(2024, 3, 31, 3, 30)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The second before 1970 is -1. Division that rounds toward zero would put it on day 0, 1 January
// 1970, so the way back has to round down to the day before. The years 1 and 9999 test the far
// ends.
TEST(WeekCalendar, UnixSecondsRoundTripOnBothSidesOf1970) {
    EXPECT_EQ(ToUnixSeconds(At(1970, 1, 1)), 0);
    EXPECT_EQ(ToUnixSeconds(At(2024, 1, 15, 13, 45, 2)), 1705326302);
    for (const CalendarTime& time :
         {At(1969, 12, 31, 23, 59, 59), At(1, 1, 1), At(2024, 2, 29, 12, 1, 2), At(9999, 12, 31)}) {
        EXPECT_EQ(ToStoredText(FromUnixSeconds(ToUnixSeconds(time))), ToStoredText(time));
    }
}

struct MondayCase {
    const char* name;
    CalendarTime local;
    CalendarTime monday;
};

class WeeksMondayOf : public ::testing::TestWithParam<MondayCase> {};

// Sunday closes the week, so 21 January 2024 goes back six days to the 15th and not forward to the
// 22nd. A Monday stays where it is, even ten minutes after midnight.
TEST_P(WeeksMondayOf, IsTheMondayOnOrBeforeWithTheTimeOfDayKept) {
    EXPECT_EQ(ToStoredText(WeeksMonday(GetParam().local)), ToStoredText(GetParam().monday));
}

INSTANTIATE_TEST_SUITE_P(
    Days, WeeksMondayOf,
    ::testing::Values(MondayCase{"LateSunday", At(2024, 1, 21, 23, 30), At(2024, 1, 15, 23, 30)},
                      MondayCase{"EarlyMonday", At(2024, 1, 22, 0, 10), At(2024, 1, 22, 0, 10)},
                      MondayCase{"Wednesday", At(2024, 1, 17, 8), At(2024, 1, 15, 8)},
                      MondayCase{"SaturdayAcrossTheYear", At(2022, 1, 1, 12), At(2021, 12, 27, 12)},
                      MondayCase{"FridayAcrossLeapDay", At(2024, 3, 1, 9), At(2024, 2, 26, 9)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The years chosen begin on all seven weekdays, so each possible distance from 1 January to the
// first Monday, zero to six days, is covered.
TEST(WeekCalendar, FirstMondaysOfSeveralYears) {
    struct Case {
        std::int32_t year;
        std::int32_t day;  // of January
    };
    // 2023 begins on a Sunday, 2024 on a Monday, 2025 on a Wednesday, 2026 on a Thursday,
    // 2027 on a Friday, 2028 on a Saturday, 2030 on a Tuesday.
    for (const Case& c : {Case{2023, 2}, Case{2024, 1}, Case{2025, 6}, Case{2026, 5}, Case{2027, 4},
                          Case{2028, 3}, Case{2030, 7}}) {
        // The stored text includes the time, so this also requires the first Monday to be at
        // midnight.
        EXPECT_EQ(ToStoredText(FirstMondayOfYear(c.year)), ToStoredText(At(c.year, 1, c.day)))
            << c.year;
        // Fixes the numbering as well: Monday is day 1.
        EXPECT_EQ(DayOfWeek(FirstMondayOfYear(c.year)), 1) << c.year;
    }
}

// The seed is year, month and day written one after another without padding, so 2024, 1 and 15
// make 2024115. Different Mondays can therefore share a seed: 13 January and 3 November 2025 both
// give 2025113, while their date texts stay distinct. For four-digit years the seed has at most
// eight digits and fits 32 bits.
TEST(WeekCalendar, SeedAndDateTextDropLeadingZeros) {
    struct Case {
        CalendarTime monday;
        std::int32_t seed;
        const char* dateText;
    };
    for (const Case& c :
         {Case{At(2024, 1, 15), 2024115, "2024-1-15"},
          Case{At(2025, 12, 29), 20251229, "2025-12-29"},
          Case{At(2025, 1, 13), 2025113, "2025-1-13"}, Case{At(2025, 11, 3), 2025113, "2025-11-3"},
          Case{At(2026, 3, 2), 202632, "2026-3-2"}}) {
        EXPECT_EQ(WeekSeed(c.monday), c.seed) << c.dateText;
        EXPECT_EQ(WeekDateText(c.monday), c.dateText);
    }
}

// Unlike the date text, the stored form pads month and day with zeros, and reading accepts just
// that form. "2024-1-15" is therefore refused, as is a space in place of the T or a Z at the end.
// "2024-02-30T00:00:00" has the right form but names no real day, so the date itself is checked
// too.
TEST(WeekCalendar, StoredMondayReadsBackAndRejectsOtherTexts) {
    const CalendarTime monday = At(2024, 1, 15, 13, 45, 2);
    EXPECT_EQ(ToStoredText(monday), "2024-01-15T13:45:02");
    EXPECT_EQ(FromStoredText(ToStoredText(monday)), monday);
    for (const char* text : {"", "2024-1-15", "2024-01-15 13:45:02", "2024-02-30T00:00:00",
                             "2024-01-15T13:45:02Z", "yyyy-01-15T13:45:02"}) {
        EXPECT_FALSE(FromStoredText(text)) << text;
    }
}

}  // namespace
