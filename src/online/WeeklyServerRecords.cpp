/*
 * Turns the server's reply text into records in three steps: Parse reads the JSON, ListOf finds
 * the expected list in it, and TextOf reads each field of an entry as text. A failure in the first
 * two steps gives nullopt, while a faulty entry or field costs only itself. An empty list is
 * therefore a valid answer and differs from a failed one.
 */
#include "online/WeeklyServerRecords.h"

#include <algorithm>
#include <cctype>

#include "platform/Json.h"
#include "platform/Log.h"

bool WeeklyTavernWendlWeekdayData::IsWin() const {
    std::string lower = isWin;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true";
}

namespace weekly_server_records {

namespace {

// A missing key, null, list or object gives empty text.
std::string TextOf(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return {};
    }
    if (found->is_string()) {
        return found->get<std::string>();
    }
    // A number 120 becomes "120" and a bare true becomes "true", so IsWin reads a JSON truth value
    // and its text alike.
    if (found->is_number() || found->is_boolean()) {
        return platform::DumpJson(*found);
    }
    return {};
}

// The list under the key of a reply object; nothing when the reply is not such an object.
const nlohmann::json* ListOf(const std::optional<nlohmann::json>& reply, const char* key,
                             const char* what) {
    // Parse has already logged this case, so nothing is logged again.
    if (!reply) {
        return nullptr;
    }
    if (!reply->is_object()) {
        platform::Log::Error("{}: the reply is not an object", what);
        return nullptr;
    }
    const auto found = reply->find(key);
    if (found == reply->end() || found->is_null()) {
        // A new record on the server side holds an empty list; an absent one reads so too.
        static const nlohmann::json empty = nlohmann::json::array();
        // The caller gets a pointer, so the empty list is static and outlives this call.
        return &empty;
    }
    if (!found->is_array()) {
        platform::Log::Error("{}: {} is not a list", what, key);
        return nullptr;
    }
    // This points into the caller's reply, which must stay alive while the list is read.
    return &*found;
}

// The parser's complaint can quote the text, which holds other players' names and ids: the log
// says only that the reply was not JSON.
std::optional<nlohmann::json> Parse(std::string_view reply, const char* what) {
    std::string problem;
    std::optional<nlohmann::json> json = platform::TryParseJson(reply, problem);
    if (!json) {
        platform::Log::Error("{}: the reply is not JSON ({} bytes)", what, reply.size());
    }
    return json;
}

}  // namespace

std::optional<WeeklyTavernWendlHighscore> ParseHighscore(std::string_view reply) {
    constexpr const char* what = "weekly leaderboard reply";
    // The parsed reply is kept in a named local because list points into it.
    const std::optional<nlohmann::json> json = Parse(reply, what);
    const nlohmann::json* list = ListOf(json, "weeklyTavernWendlHighscoreData", what);
    if (!list) {
        return std::nullopt;
    }
    WeeklyTavernWendlHighscore board;
    board.weeklyTavernWendlHighscoreData.reserve(list->size());
    for (const nlohmann::json& item : *list) {
        if (!item.is_object()) {
            continue;
        }
        // The values fill the record by position, so their order must match the order of the
        // struct's fields.
        board.weeklyTavernWendlHighscoreData.push_back(
            {TextOf(item, "userid"), TextOf(item, "username"), TextOf(item, "score"),
             TextOf(item, "date"), TextOf(item, "highscoreData")});
    }
    return board;
}

std::optional<WeeklyTavernWendlPlayerData> ParsePlayerData(std::string_view reply) {
    constexpr const char* what = "weekly status reply";
    const std::optional<nlohmann::json> json = Parse(reply, what);
    const nlohmann::json* list = ListOf(json, "weeklyTavernWendlWeekdayData", what);
    if (!list) {
        return std::nullopt;
    }
    WeeklyTavernWendlPlayerData rows;
    rows.weeklyTavernWendlWeekdayData.reserve(list->size());
    for (const nlohmann::json& item : *list) {
        if (!item.is_object()) {
            continue;
        }
        rows.weeklyTavernWendlWeekdayData.push_back(
            {TextOf(item, "date"), TextOf(item, "weekdayIndex"), TextOf(item, "matchStatus"),
             TextOf(item, "isWin")});
    }
    return rows;
}

}  // namespace weekly_server_records
