/*
 * Converts calendar dates to day numbers and back, and builds the weekly mode's Mondays, seeds and
 * texts on top of that. DaysFromCivil and CivilFromDays undo each other; weekdays, day shifts and
 * Unix seconds all go through them. The two parsers hand out a time only after IsValid accepts it,
 * while the arithmetic takes its input as given. Apart from the device's time zone, the results
 * depend on the arguments alone.
 */
#include "online/WeekCalendar.h"

#include <spdlog/fmt/fmt.h>

#include <charconv>
#include <ctime>

namespace week_calendar {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a Gregorian date (the proleptic calendar, any year).
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no later month.
    year -= month <= 2 ? 1 : 0;
    // Division cuts toward zero, so a negative year is first moved down by 399 to land in the
    // 400-year era below it.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // The month term gives the days before the month, counted from 1 March. 15 January 2024 has
    // month index 10: (153 * 10 + 2) / 5 = 306, plus 14 makes day 320.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 moves the zero point from 1 March of year 0 to
    // 1970-01-01. 15 January 2024 gives 5 * 146097 + 8720 - 719468 = 19737.
    return era * 146097 + dayOfEra - 719468;
}

CalendarTime CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Taking out the leap days first leaves years of 365 days: day 8720 of an era loses 5, and
    // 8715 / 365 gives year 23.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    CalendarTime date;
    date.day = static_cast<std::int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    date.month = static_cast<std::int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    date.year = static_cast<std::int32_t>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

std::int64_t DaysOf(const CalendarTime& time) {
    return DaysFromCivil(time.year, time.month, time.day);
}

bool IsLeapYear(std::int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::int32_t DaysInMonth(std::int32_t year, std::int32_t month) {
    // The month indexes the table and has to be 1 to 12; IsValid tests it before calling.
    static constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// A real date and time of day, years 1 to 9999 (what four digits can say).
bool IsValid(const CalendarTime& time) {
    return time.year >= 1 && time.year <= 9999 && time.month >= 1 && time.month <= 12 &&
           time.day >= 1 && time.day <= DaysInMonth(time.year, time.month) && time.hour >= 0 &&
           time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
           time.second <= 59;
}

// The digits text[at, at + count) as a number; false when any is not an ASCII digit.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, std::int32_t& value) {
    // The caller must have checked the length. On failure value keeps the digits read so far, so
    // it counts only when the result is true.
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

int DayOfWeek(const CalendarTime& time) {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = DaysOf(time);
    // Adding 7 lifts the negative remainder of days before 1970: day -1 gives (-1 + 7 + 4) % 7 =
    // 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

CalendarTime AddDays(const CalendarTime& time, std::int64_t days) {
    CalendarTime moved = CivilFromDays(DaysOf(time) + days);
    // CivilFromDays returns midnight, so the time of day is carried over here.
    moved.hour = time.hour;
    moved.minute = time.minute;
    moved.second = time.second;
    return moved;
}

CalendarTime WeeksMonday(const CalendarTime& time) {
    // Sunday belongs to the week that began six days earlier.
    const int sinceMonday = (DayOfWeek(time) + 6) % 7;
    return AddDays(time, -sinceMonday);
}

CalendarTime FirstMondayOfYear(std::int32_t year) {
    CalendarTime first;
    first.year = year;
    const int newYearsDay = DayOfWeek(first);
    // Steps on to the next Monday, or stays on New Year's Day when it is one: Monday gives 7 % 7 +
    // 1 = 1, Sunday 8 % 7 + 1 = 2.
    first.day = (8 - newYearsDay) % 7 + 1;
    return first;
}

std::int32_t WeekSeed(const CalendarTime& monday) {
    const std::string digits = fmt::format("{}{}{}", monday.year, monday.month, monday.day);
    std::int64_t seed = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    // Four-digit years give at most eight digits; anything longer cannot come from a server
    // date and is folded into range rather than overflowing.
    return static_cast<std::int32_t>(seed % 2147483647);
}

std::string WeekDateText(const CalendarTime& monday) {
    return fmt::format("{}-{}-{}", monday.year, monday.month, monday.day);
}

std::string ToStoredText(const CalendarTime& time) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", time.year, time.month, time.day,
                       time.hour, time.minute, time.second);
}

std::optional<CalendarTime> FromStoredText(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    CalendarTime time;
    // The length test above keeps these positions inside the text. IsValid comes last because it
    // needs all six fields filled.
    if (!ReadDigits(text, 0, 4, time.year) || !ReadDigits(text, 5, 2, time.month) ||
        !ReadDigits(text, 8, 2, time.day) || !ReadDigits(text, 11, 2, time.hour) ||
        !ReadDigits(text, 14, 2, time.minute) || !ReadDigits(text, 17, 2, time.second) ||
        !IsValid(time)) {
        return std::nullopt;
    }
    return time;
}

std::optional<CalendarTime> ParseServerTime(std::string_view reply) {
    if (reply.size() != 14) {
        return std::nullopt;
    }
    CalendarTime time;
    if (!ReadDigits(reply, 0, 2, time.day) || !ReadDigits(reply, 2, 2, time.month) ||
        !ReadDigits(reply, 4, 4, time.year) || !ReadDigits(reply, 8, 2, time.hour) ||
        !ReadDigits(reply, 10, 2, time.minute) || !ReadDigits(reply, 12, 2, time.second) ||
        !IsValid(time)) {
        return std::nullopt;
    }
    return time;
}

std::int64_t ToUnixSeconds(const CalendarTime& utc) {
    return DaysOf(utc) * kSecondsPerDay + utc.hour * 3600 + utc.minute * 60 + utc.second;
}

CalendarTime FromUnixSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    // Before 1970 the remainder is negative and the day is rounded up; -1 becomes day -1 with
    // 86399 seconds, 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    CalendarTime time = CivilFromDays(days);
    time.hour = static_cast<std::int32_t>(rest / 3600);
    time.minute = static_cast<std::int32_t>(rest / 60 % 60);
    time.second = static_cast<std::int32_t>(rest % 60);
    return time;
}

std::int64_t DeviceZoneOffset(std::int64_t unixSeconds) {
    const std::time_t instant = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&instant, &local)) {
        return 0;
    }
    return local.tm_gmtoff;
}

CalendarTime UtcToLocal(const CalendarTime& utc, const ZoneOffset& zone) {
    const std::int64_t seconds = ToUnixSeconds(utc);
    // The offset is looked up at the UTC instant itself, so summer time follows the date
    // converted. An empty zone leaves the time in UTC.
    return FromUnixSeconds(seconds + (zone ? zone(seconds) : 0));
}

}  // namespace week_calendar
