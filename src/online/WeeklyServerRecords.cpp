#include "online/WeeklyServerRecords.h"

#include <algorithm>
#include <cctype>

#include "platform/Json.h"
#include "platform/Log.h"

bool WeeklyTavernWendlWeekdayData::IsWin() const {
    std::string lower = isWin;
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true";
}

namespace weekly_replies {

namespace {

template <typename Record>
std::optional<Record> Parse(std::string_view body, std::string_view what) {
    std::string problem;
    const std::optional<nlohmann::json> json = platform::TryParseJson(body, problem);
    if (!json) {
        platform::Log::Warning("weekly server: the {} reply is no JSON: {}", what, problem);
        return std::nullopt;
    }
    try {
        return json->get<Record>();
    } catch (const nlohmann::json::exception& error) {
        platform::Log::Warning("weekly server: the {} reply is not as expected: {}", what,
                               error.what());
        return std::nullopt;
    }
}

}  // namespace

std::optional<WeeklyTavernWendlHighscore> ParseHighscore(std::string_view body) {
    return Parse<WeeklyTavernWendlHighscore>(body, "leaderboard");
}

std::optional<WeeklyTavernWendlPlayerData> ParsePlayerData(std::string_view body) {
    return Parse<WeeklyTavernWendlPlayerData>(body, "weekday status");
}

}  // namespace weekly_replies
