#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A date with its time of day on the Gregorian calendar, in one time zone (which one is the
// holder's business: the server speaks UTC, the week is cut in the device's local time).
struct CalendarTime {
    std::int32_t year = 1;
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;

    bool SameDate(const CalendarTime& other) const {
        return year == other.year && month == other.month && day == other.day;
    }
    bool operator==(const CalendarTime&) const = default;
};

// The calendar arithmetic of the weekly mode. Every player's week is derived from these, so
// they depend on nothing of the device but, for UtcToLocal, its time zone.
namespace week_calendar {

// Sunday 0, Monday 1, ... Saturday 6.
int DayOfWeek(const CalendarTime& time);
// The same time of day, days later (earlier when negative).
CalendarTime AddDays(const CalendarTime& time, std::int64_t days);
// The Monday of the week time lies in, keeping the time of day: weeks run Monday to Sunday.
CalendarTime WeeksMonday(const CalendarTime& time);
// The first Monday of January of that year, at midnight.
CalendarTime FirstMondayOfYear(std::int32_t year);
// The seed of a week: year, month and day in decimal without leading zeros, joined and read as
// one number (2024-01-15 gives 2024115).
std::int32_t WeekSeed(const CalendarTime& monday);
// The week's date as the server gets it: year-month-day without leading zeros ("2024-1-15").
std::string WeekDateText(const CalendarTime& monday);

// The stored form of a week's Monday: "2024-01-15T13:45:02". Read back strictly; nothing when
// the text is not such a time.
std::string ToStoredText(const CalendarTime& time);
std::optional<CalendarTime> FromStoredText(std::string_view text);

// The server's time reply: exactly 14 digits, day, month, year, hour, minute, second
// ("15012024134502" is 15 January 2024, 13:45:02), nothing before or after. Nothing when the
// text is not a real time of that form.
std::optional<CalendarTime> ParseServerTime(std::string_view reply);

// Seconds since 1970-01-01 00:00:00 of a time read as UTC, and back.
std::int64_t ToUnixSeconds(const CalendarTime& utc);
CalendarTime FromUnixSeconds(std::int64_t seconds);

// A time zone: its offset east of UTC, in seconds, at a UTC instant (summer time included).
using ZoneOffset = std::function<std::int64_t(std::int64_t unixSeconds)>;
// The device's own time zone.
std::int64_t DeviceZoneOffset(std::int64_t unixSeconds);
// A UTC time in a time zone.
CalendarTime UtcToLocal(const CalendarTime& utc, const ZoneOffset& zone = DeviceZoneOffset);

}  // namespace week_calendar
