/*
 * Decides what the weekly hub and its leaderboards show, from server rows that carry days, dates,
 * results and scores as text. The readers turn that text into values, and unreadable input becomes
 * nothing, false or 0 instead of an error. FailedDay condenses the player's own rows into one of
 * the inputs of GateCard, CountDay counts all players' rows for CompletionShare, and Rank orders a
 * board through ScoreValue. The rest formats dates, countdowns and player names for drawing.
 * Nothing is kept between calls.
 */
#include "online/WeeklyHubRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>
#include <numeric>

namespace weekly_hub {

// Starts from an open card and lets each rule change it. canPlayThisTavern is only ever cleared,
// so its rules can stand in any order, but the leaderboard flag is set and cleared again, and
// there the later rule wins.
CardGate GateCard(int day, int today, bool completed, bool previousDayCompleted, int failedDay) {
    CardGate gate;
    if (completed) {
        gate.showBountyAndDifficulty = false;
        gate.showLeaderboardButton = true;
    }
    // This has to follow the first completed block, since it takes the leaderboard button away
    // from a day still to come.
    if (today < day) {
        gate.canPlayThisTavern = false;
        gate.showLeaderboardButton = false;
        gate.showPlayersAndCompleted = false;
    }
    if (completed) {
        gate.canPlayThisTavern = false;
    }
    // Monday has no day before it. A past day not yet completed stays playable up to Friday as
    // long as its previous day is completed.
    if (day != 1 && !previousDayCompleted) {
        gate.canPlayThisTavern = false;
    }
    // A loss closes its day and all later ones. With failedDay 2 and today 4, cards 2, 3 and 4
    // show their leaderboards, while card 5 is closed without one.
    if (failedDay != -1 && day >= failedDay) {
        gate.canPlayThisTavern = false;
        if (today >= day) {
            gate.showLeaderboardButton = true;
        }
    }
    // Saturday is 6 and passes the test for coming days above, so the weekend needs a rule of its
    // own.
    if (today == kSaturday || today == kSunday) {
        gate.canPlayThisTavern = false;
    }
    if (day == failedDay) {
        gate.showFailedMark = true;
        gate.showBountyAndDifficulty = false;
        gate.showLeaderboardButton = true;
    }
    return gate;
}

bool ReadsTrue(std::string_view text) {
    constexpr std::string_view word = "true";
    // The equal length is tested first because std::equal reads as many characters from word as
    // text has.
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               // std::tolower is undefined for negative values, which a plain char above 0x7F can
               // have; hence the cast.
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

namespace {

std::optional<int> ReadDay(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: an empty text, "3x" and "3 " are all refused.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int FailedDay(const WeeklyTavernWendlPlayerData& ownRows) {
    int failed = -1;
    for (const WeeklyTavernWendlWeekdayData& row : ownRows.weeklyTavernWendlWeekdayData) {
        // A completed row counts as lost unless isWin reads true, so an empty or odd value is a
        // loss as well.
        if (row.matchStatus != "completed" || ReadsTrue(row.isWin)) {
            continue;
        }
        // The order of the rows decides, not the day: losses on day 4 and then day 2 give 2. Days
        // outside 1 to 5 are passed over, which keeps -1 free to mean none.
        if (const std::optional<int> day = ReadDay(row.weekdayIndex);
            day && *day >= 1 && *day <= 5) {
            failed = *day;
        }
    }
    return failed;
}

std::optional<CalendarTime> ReadDate(std::string_view text) {
    std::array<std::int32_t, 3> parts{};
    std::size_t found = 0;
    std::size_t at = 0;
    while (found < parts.size() && at < text.size()) {
        // Anything but a digit separates numbers, so the hyphen in "2024-1-15" is not read as a
        // minus sign.
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        std::int32_t value = 0;
        const auto [end, error] =
            std::from_chars(text.data() + at, text.data() + text.size(), value);
        // The text starts with a digit here, so the only possible error is a number too large for
        // 32 bits.
        if (error != std::errc{}) {
            return std::nullopt;
        }
        parts[found++] = value;
        at = static_cast<std::size_t>(end - text.data());
    }
    if (found < parts.size()) {
        return std::nullopt;
    }
    // The ranges are not checked: "2024-13-40" comes back with month 13. CountDay only compares
    // the parts, and MonthName clamps the month.
    CalendarTime date;
    date.year = parts[0];
    date.month = parts[1];
    date.day = parts[2];
    return date;
}

DayStats CountDay(const WeeklyTavernWendlPlayerData& allRows, const CalendarTime& monday, int day) {
    DayStats stats;
    const std::string dayText = std::to_string(day);
    for (const WeeklyTavernWendlWeekdayData& row : allRows.weeklyTavernWendlWeekdayData) {
        // The day is compared as text, so "3" matches day 3 but "03" does not.
        if (row.weekdayIndex != dayText || row.matchStatus != "completed") {
            continue;
        }
        const std::optional<CalendarTime> date = ReadDate(row.date);
        // A row's date has to name the week's Monday, not the weekday itself. Comparing numbers
        // makes "2024-1-15" and "2024-01-15" the same week.
        if (!date || date->year != monday.year || date->month != monday.month ||
            date->day != monday.day) {
            continue;
        }
        ++stats.players;
        if (ReadsTrue(row.isWin)) {
            ++stats.wins;
        }
    }
    return stats;
}

int CompletionShare(const DayStats& stats) {
    if (stats.players <= 0) {
        return 0;
    }
    const float share = static_cast<float>(stats.wins) / static_cast<float>(stats.players) * 100.0f;
    // The cast drops the fraction, so 2 wins of 3 players give 66.
    return static_cast<int>(share);
}

int SecondsToMidnight(const CalendarTime& now) {
    // Counts to the last second of the day, 86399: at 13:45:02 this is 86399 - 49502 = 36897,
    // which CountdownText writes as "10:14:57".
    const int left = 23 * 3600 + 59 * 60 + 59 - (now.hour * 3600 + now.minute * 60 + now.second);
    return std::max(0, left);
}

std::string CountdownText(int seconds) {
    seconds = std::max(0, seconds);
    char text[16];
    // Hours wrap at 100, so the text keeps eight characters and fits the buffer.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 100, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

namespace {

std::string Two(int value) {
    char text[8];
    // The remainder holds the text to two digits, which suits days and months.
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

constexpr std::array<std::string_view, 12> kEnglishMonths{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> kGermanMonths{
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
constexpr std::array<std::string_view, 12> kSpanishMonths{
    "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
constexpr std::array<std::string_view, 12> kRussianMonths{
    "января", "февраля", "марта",    "апреля",  "мая",    "июня",
    "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

std::string_view MonthName(const std::array<std::string_view, 12>& names, int month) {
    // An out-of-range month gets the nearest name instead of reading past the table: 0 gives the
    // first and 13 the last.
    return names[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)];
}

}  // namespace

std::string ShortDateText(const CalendarTime& date, std::string_view language) {
    const std::string year = std::to_string(date.year);
    // Language names must match exactly; English and any name not listed reach the last line. 5
    // January 2024 is "05.01.2024" here, "2024/01/05" in Japanese, "2024/1/5" in Simplified
    // Chinese and "1/5/2024" at the end.
    if (language == "German" || language == "Russian") {
        return Two(date.day) + "." + Two(date.month) + "." + year;
    }
    if (language == "Spanish") {
        return Two(date.day) + "/" + Two(date.month) + "/" + year;
    }
    if (language == "Japanese") {
        return year + "/" + Two(date.month) + "/" + Two(date.day);
    }
    if (language == "ChineseSimplified") {
        return year + "/" + std::to_string(date.month) + "/" + std::to_string(date.day);
    }
    return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" + year;
}

std::string LongDateText(const CalendarTime& date, std::string_view language) {
    const std::string year = std::to_string(date.year);
    if (language == "German") {
        return std::string(MonthName(kGermanMonths, date.month)) + " " + Two(date.day) + ", " +
               year;
    }
    if (language == "Spanish") {
        return std::string(MonthName(kSpanishMonths, date.month)) + " " + Two(date.day) + ", " +
               year;
    }
    if (language == "Russian") {
        return std::string(MonthName(kRussianMonths, date.month)) + " " + Two(date.day) + ", " +
               year;
    }
    if (language == "Japanese" || language == "ChineseSimplified") {
        // These two languages number the month instead of naming it: "1月 15, 2024". The order of
        // month, day and year is the same in every language.
        return std::to_string(date.month) + "月 " + Two(date.day) + ", " + year;
    }
    return std::string(MonthName(kEnglishMonths, date.month)) + " " + Two(date.day) + ", " + year;
}

std::string_view WeekdayName(int day) {
    constexpr std::array<std::string_view, 5> names{"Monday", "Tuesday", "Wednesday", "Thursday",
                                                    "Friday"};
    return day >= 1 && day <= 5 ? names[static_cast<std::size_t>(day - 1)] : names[0];
}

std::int64_t ScoreValue(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    // std::from_chars takes a leading minus but no plus, so the plus is removed first and " +120 "
    // reads as 120.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Has to come before the general error test, which would turn a huge score into 0 and drop it
    // to the bottom of the board.
    if (error == std::errc::result_out_of_range) {
        return !text.empty() && text.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                                    : std::numeric_limits<std::int64_t>::max();
    }
    // Trailing characters void the whole score, so "12.5" counts as 0, not 12.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return 0;
    }
    return value;
}

RankedBoard Rank(const std::vector<WeeklyTavernWendlHighscoreData>& entries,
                 std::string_view userID) {
    std::vector<std::int64_t> scores;
    scores.reserve(entries.size());
    for (const WeeklyTavernWendlHighscoreData& entry : entries) {
        // Scores are parsed once, in step with entries; the sort then moves only indices, so
        // RankedEntry::index still points into the server's list.
        scores.push_back(ScoreValue(entry.score));
    }
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // A stable sort is needed to keep equal scores in the order the server sent them.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
    RankedBoard board;
    board.shown.reserve(std::min(order.size(), kShownRows));
    int rank = 1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The rank rises only when the score changes: 300, 200, 200, 100 rank 1, 2, 2, 3.
        if (i > 0 && scores[order[i]] != scores[order[i - 1]]) {
            ++rank;
        }
        const RankedEntry ranked{order[i], rank};
        // The loop runs on past the shown rows, as the player's own entry may stand further down.
        if (i < kShownRows) {
            board.shown.push_back(ranked);
        }
        // An empty id is no one's: a player without an id has no entry.
        if (!board.own && !userID.empty() && entries[order[i]].userid == userID) {
            // The entries come highest first, so of several with the same id the best one is kept.
            board.own = ranked;
        }
    }
    return board;
}

std::string DisplayName(std::string_view name, std::size_t maxCharacters) {
    std::string shown;
    std::size_t characters = 0;
    std::size_t at = 0;
    // The limit counts characters, not bytes, so "März" takes 4 although it has 5 bytes, and a cut
    // never splits a character.
    while (at < name.size() && characters < maxCharacters) {
        const auto lead = static_cast<unsigned char>(name[at]);
        // Length 0 marks a byte that cannot start a UTF-8 character, such as a stray continuation
        // byte.
        std::size_t length = 0;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
        }
        // The length is checked against the end of the name before the loop reads the following
        // bytes.
        bool valid = length > 0 && at + length <= name.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (static_cast<unsigned char>(name[at + k]) & 0xC0) == 0x80;
        }
        if (!valid) {
            shown += '?';
            ++at;
            ++characters;
            continue;
        }
        if (length == 1) {
            const char c = name[at];
            // Dropped control characters do not count toward the limit.
            if (lead < 0x20 || lead == 0x7F) {
                ++at;
                continue;
            }
            // Angle brackets become their single-quote look-alikes: the name can then never
            // open or close a tag of the rich text it is drawn in.
            if (c == '<') {
                shown += "\u2039";
            } else if (c == '>') {
                shown += "\u203A";
            } else {
                shown += c;
            }
        } else {
            shown.append(name.substr(at, length));
        }
        at += length;
        ++characters;
    }
    return shown;
}

}  // namespace weekly_hub
