// The weekly mode's server requests and the queues that keep what could not be sent.

#include <algorithm>
#include <utility>

#include "data/HighscoreData.h"
#include "data/PersistentDataManager.h"
#include "online/InternetUtility.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Json.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/NativeAlert.h"
#include "platform/PreferenceStore.h"
#include "run/GameBoardState.h"
#include "shell/LoadManager.h"

namespace {

// Finds the fragment anywhere in the text, so a result word still counts when the server puts
// other output around it.
bool Contains(const std::string& text, const char* fragment) {
    return text.find(fragment) != std::string::npos;
}

// The server's answer to a report, kept short: it is the server's text, not ours.
void LogResult(const OnlineReply& reply) {
    // The cut applies to the log line alone; the tests for RESULT_OK and RESULT_FAIL read the
    // whole body.
    constexpr std::size_t shown = 64;
    platform::Log::Message("RESULT: {}", reply.body.substr(0, shown));
}

// The queue as the progress store holds it now; none when there is no store.
template <typename Entry>
std::vector<Entry>* QueueOf(std::vector<Entry> GeneralSaveData::*queue) {
    // The result points into the live save data. Callers fetch it again after each co_await, as
    // the store may have gone or the queue may have changed in the meantime.
    PersistentDataManager* progress = PersistentDataManager::Instance();
    return progress ? &(progress->generalSaveData.*queue) : nullptr;
}

// The FormOf overloads give direct reports and replayed ones the same fields, and CoSendFirstEntry
// picks the right one by its entry type. They copy the strings, so an entry is still whole after
// its form has been sent and can then be queued.
OnlineForm FormOf(const WeeklyMatchSynchData& e) {
    return {{"action", e.action},
            {"username", e.username},
            {"userid", e.userid},
            {"isWin", e.isWin},
            {"matchStatus", e.matchStatus},
            {"date", e.date},
            {"weekdayIndex", e.weekdayIndex}};
}

OnlineForm FormOf(const WeeklyDailyLeaderboardSynchData& e) {
    return {{"action", e.action},
            {"username", e.username},
            {"userid", e.userid},
            {"score", e.score},
            {"weekdayIndex", e.weekdayIndex},
            {"date", e.date},
            {"highscoreData", e.highscoreData}};
}

OnlineForm FormOf(const WeeklyLeaderboardSynchData& e) {
    return {{"action", e.action}, {"username", e.username}, {"userid", e.userid},
            {"score", e.score},   {"date", e.date},         {"highscoreData", e.highscoreData}};
}

// The forms of the requests that are not queued.
OnlineForm ListForm(std::string date) {
    return {{"action", "get"}, {"date", std::move(date)}};
}

OnlineForm DailyListForm(std::string date, std::int32_t weekIndex) {
    return {
        {"action", "get"}, {"date", std::move(date)}, {"weekdayIndex", std::to_string(weekIndex)}};
}

OnlineForm WeekStatusForm(std::string date) {
    return {{"action", "check"}, {"date", std::move(date)}};
}

OnlineForm PlayerStatusForm(std::string userid, std::string date) {
    return {{"action", "check"}, {"userid", std::move(userid)}, {"date", std::move(date)}};
}

}  // namespace

platform::Routine WeeklyWendlManager::CoProbe(bool& online) {
    // Set first so that a caller without a transport reads offline, not whatever its variable held
    // before.
    online = false;
    if (!transport || !internetUtility) {
        co_return;
    }
    // The flag must be raised before the check starts, because the wait below ends as soon as it
    // is down. hasInternetConnection is read only after that, when it holds this probe's answer.
    internetUtility->checkingInternetConnection = true;
    internetUtility->CheckInternetConnection();
    co_await platform::WaitUntil{[this] { return !internetUtility->checkingInternetConnection; }};
    online = internetUtility->hasInternetConnection;
}

platform::Routine WeeklyWendlManager::CoPost(const char* path, OnlineForm form,
                                             OnlineReply& reply) {
    // Being offline is reported as a failed reply, so callers handle it on the same path as a
    // request that went wrong.
    if (!transport || !internetUtility) {
        reply = OnlineReply{false, "no connection to the game server", ""};
        co_return;
    }
    std::string url = internetUtility->serverBaseUrl + path;
    co_await transport->CoPostForm(std::move(url), std::move(form), reply);
}

// Taken needs both a request that succeeded and RESULT_OK in the body. A reply that arrives
// without that word counts as not taken, and the callers then queue their report.
platform::Routine WeeklyWendlManager::CoPostTaken(const char* path, OnlineForm form, bool& taken) {
    taken = false;
    OnlineReply reply;
    co_await CoPost(path, std::move(form), reply);
    if (reply.succeeded) {
        LogResult(reply);
        taken = Contains(reply.body, "RESULT_OK");
    }
}

std::string WeeklyWendlManager::WeekDate() const {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return {};
    }
    // Worked out from the stored text at each call, so the result changes when a new week is
    // generated. Whoever needs one fixed week across a wait has to keep the returned text.
    const std::optional<CalendarTime> monday =
        week_calendar::FromStoredText(progress->weeklyTavernWendlData.currentMonday);
    return monday ? week_calendar::WeekDateText(*monday) : std::string();
}

// The score is passed in, while the deck, the equipment and the taverns are read from the progress
// store at the moment of the call. It therefore has to run before those are replaced by another
// run's.
std::string WeeklyWendlManager::QuotedRunSummary(std::int32_t score) {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        // The dump of an empty string is a pair of quotes, so the field still holds a valid JSON
        // string.
        return platform::DumpJson(nlohmann::json(std::string()));
    }
    const HighscoreData summary = HighscoreData::Build(
        GameBoardState::GameMode::weekly, true, score, *progress->currentPlayerDeck,
        *progress->currentPlayerEquipment, *progress->currentTaverns);
    // The summary travels as one JSON string inside the form.
    return platform::DumpJson(nlohmann::json(summary.ToJsonText()));
}

void WeeklyWendlManager::SaveQueues() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    // Saves the whole progress store, not just the queues; the wait below then blocks the caller
    // until the write is done.
    progress->Save(false, false);
    // A queue entry is what stands for a report the server has not had: it must be on the
    // disk before the game goes on, whatever happens to the program next.
    platform::PreferenceStore::Get().WaitForWrites();
}

void WeeklyWendlManager::DisplayErrorMenu(const std::string& errorString) {
    // errorString is a key of the translation table, such as "error.nointernet", and not the text
    // to show.
    auto& texts = platform::Localisation::Get();
    platform::NativeAlert::Show(texts.Text("button.weekly"), texts.Text(errorString),
                                {platform::AlertButton{texts.Text("button.ok"), nullptr}});
}

platform::Routine WeeklyWendlManager::CoCheckCurrentVersion(
    std::function<void(bool)> hasLatestVersion) {
    bool latest = false;
    if (transport && internetUtility) {
        OnlineReply reply;
        co_await transport->CoGet(
            internetUtility->serverBaseUrl + "/Tarnwick/WeeklyTavernWendl/GetGameVersion.php",
            reply);
        // The whole body must equal the stored version text, so "1.2" followed by a line break
        // does not match "1.2". A failed request leaves the answer false.
        latest =
            reply.succeeded && reply.body == platform::PreferenceStore::Get().GetString("version");
    }
    // The callback runs on every path, offline included, so a caller waiting for it gets an
    // answer.
    if (hasLatestVersion) {
        hasLatestVersion(latest);
    }
}

platform::Routine WeeklyWendlManager::CoReportWeeklyTavernStart(std::int32_t weekdayIndex,
                                                                bool& accepted) {
    // Stays false on every early return below; it turns true only at the very end.
    accepted = false;
    bool online = false;
    co_await CoProbe(online);
    // A start is not queued for later, unlike a completion or a score: without the server the
    // player gets a message and the run does not begin.
    if (!online) {
        platform::Log::Error("no internet");
        DisplayErrorMenu("error.nointernet");
        co_return;
    }
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    OnlineReply reply;
    const WeeklyMatchSynchData start{"start",
                                     progress->generalSaveData.userName,
                                     progress->generalSaveData.userID,
                                     "false",
                                     "started",
                                     WeekDate(),
                                     std::to_string(weekdayIndex)};
    OnlineForm form = FormOf(start);
    co_await CoPost(matchPath, std::move(form), reply);
    if (reply.succeeded) {
        LogResult(reply);
    }
    // The test is the reverse of CoPostTaken's: here a reply is accepted unless it says
    // RESULT_FAIL, whereas there it has to say RESULT_OK.
    if (!reply.succeeded || Contains(reply.body, "RESULT_FAIL")) {
        platform::Log::Error("upload error");
        DisplayErrorMenu("error.uploaderror");
        co_return;
    }
    accepted = true;
}

platform::Routine WeeklyWendlManager::CoStartWeeklyTavernWithIndex(std::int32_t weekdayIndex) {
    bool accepted = false;
    co_await CoReportWeeklyTavernStart(weekdayIndex, accepted);
    if (!accepted) {
        co_return;
    }
    // Looked up only after the report, since the store may have changed while the request ran.
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    const auto& taverns = progress->weeklyTavernWendlData.taverns;
    // Days count from 1 while the vector counts from 0: with five taverns, days 1 to 5 pass and
    // day 1 uses taverns[0]. The test stands before the first write, so a day outside the range
    // leaves the game mode and the stored week as they were.
    if (!taverns || weekdayIndex < 1 ||
        weekdayIndex > static_cast<std::int32_t>(taverns->taverns.size())) {
        // The hub only offers the week's days; anything else has no tavern to start.
        platform::Log::Error("weekly start: the stored week has no tavern for day {}",
                             weekdayIndex);
        co_return;
    }
    progress->currentGameMode = GameBoardState::GameMode::weekly;
    taverns->currentTavernLevel = weekdayIndex;
    taverns->currentTavernName = taverns->taverns[weekdayIndex - 1].tavernName;
    // Mode, day and tavern name are set and saved before the scene is asked for, so the game scene
    // finds them in place.
    progress->Save(false, false);
    if (LoadManager* load = LoadManager::Instance()) {
        load->LoadScene("GameScene", 350);
    }
}

platform::Routine WeeklyWendlManager::CoUpdateWeeklyTavernWithIndex(std::int32_t weekdayIndex,
                                                                    bool isWin) {
    bool online = false;
    // The probe's result is only used further down. The report is built either way, because an
    // offline one goes into the queue with the same values.
    co_await CoProbe(online);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    // The values are fixed now: a week generated while the request runs must not change them.
    WeeklyMatchSynchData report{"complete",
                                progress->generalSaveData.userName,
                                progress->generalSaveData.userID,
                                isWin ? "True" : "False",
                                "completed",
                                WeekDate(),
                                std::to_string(weekdayIndex)};
    if (online) {
        bool taken = false;
        OnlineForm form = FormOf(report);
        co_await CoPostTaken(matchPath, std::move(form), taken);
        if (taken) {
            co_await platform::NextFrame{};
            co_return;
        }
    }
    // Reached when offline, when the request failed and when the server did not answer RESULT_OK.
    // The strings can be moved out here since the form above took copies.
    AddWeeklyMatchSynchData(std::move(report.action), std::move(report.username),
                            std::move(report.userid), std::move(report.isWin),
                            std::move(report.matchStatus), std::move(report.date),
                            std::move(report.weekdayIndex));
}

platform::Routine WeeklyWendlManager::CoUpdateWeeklyWendlDailyLeaderboard(
    std::int32_t totalScore, std::int32_t weekdayIndex) {
    bool online = false;
    co_await CoProbe(online);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    // The summary is built now, also when offline: it is the run as it stands at the upload.
    WeeklyDailyLeaderboardSynchData upload{"update",
                                           progress->generalSaveData.userName,
                                           progress->generalSaveData.userID,
                                           std::to_string(totalScore),
                                           std::to_string(weekdayIndex),
                                           WeekDate(),
                                           QuotedRunSummary(totalScore)};
    // The summary in the upload is reused if this attempt fails, so a later replay sends the run
    // as it was now and not as the store looks by then.
    if (online) {
        bool taken = false;
        OnlineForm form = FormOf(upload);
        co_await CoPostTaken(dailyUploadPath, std::move(form), taken);
        if (taken) {
            co_return;
        }
    }
    AddWeeklyDailyLeaderboardSynchData(std::move(upload.action), std::move(upload.username),
                                       std::move(upload.userid), std::move(upload.score),
                                       std::move(upload.weekdayIndex), std::move(upload.date),
                                       std::move(upload.highscoreData));
}

platform::Routine WeeklyWendlManager::CoUpdateWeeklyWendlLeaderboard(std::int32_t totalScore) {
    bool online = false;
    co_await CoProbe(online);
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        co_return;
    }
    // Carries no weekday: the date of the week's Monday alone tells which board the score belongs
    // to.
    WeeklyLeaderboardSynchData upload{"update",
                                      progress->generalSaveData.userName,
                                      progress->generalSaveData.userID,
                                      std::to_string(totalScore),
                                      WeekDate(),
                                      QuotedRunSummary(totalScore)};
    if (online) {
        bool taken = false;
        OnlineForm form = FormOf(upload);
        co_await CoPostTaken(weeklyUploadPath, std::move(form), taken);
        if (taken) {
            co_return;
        }
    }
    AddWeeklyLeaderboardSynchData(std::move(upload.action), std::move(upload.username),
                                  std::move(upload.userid), std::move(upload.score),
                                  std::move(upload.date), std::move(upload.highscoreData));
}

platform::Routine WeeklyWendlManager::CoGetWeeklyWendlLeaderboard(std::string date) {
    // The weekly and the daily list share this one result. It is emptied before the probe, so a
    // failed request leaves nothing instead of the earlier board, and a caller should read it
    // before asking for the other list.
    weeklyTavernWendlHighscore.reset();
    bool online = false;
    co_await CoProbe(online);
    if (!online) {
        platform::Log::Error("no internet");
        co_return;
    }
    OnlineReply reply;
    OnlineForm form = ListForm(std::move(date));
    co_await CoPost(weeklyListPath, std::move(form), reply);
    if (!reply.succeeded) {
        platform::Log::Error("upload error");
        co_return;
    }
    weeklyTavernWendlHighscore = weekly_replies::ParseHighscore(reply.body);
}

platform::Routine WeeklyWendlManager::CoGetWeeklyWendlDailyLeaderboard(std::string date,
                                                                       std::int32_t weekIndex) {
    // Clears the result the weekly list also uses, so rows of one board are not taken for those of
    // the other while this request runs.
    weeklyTavernWendlHighscore.reset();
    bool online = false;
    co_await CoProbe(online);
    if (!online) {
        platform::Log::Error("no internet");
        co_return;
    }
    OnlineReply reply;
    OnlineForm form = DailyListForm(std::move(date), weekIndex);
    co_await CoPost(dailyListPath, std::move(form), reply);
    if (!reply.succeeded) {
        platform::Log::Error("upload error");
        co_return;
    }
    weeklyTavernWendlHighscore = weekly_replies::ParseHighscore(reply.body);
}

platform::Routine WeeklyWendlManager::CoCheckWeeklyTavernData() {
    // Only the success flag is lowered here. hasRequestedWeeklyWendlData keeps its value, so a
    // caller that waits on it for a second request has to clear it first.
    isSucceededRequestWeekly = false;
    bool online = false;
    co_await CoProbe(online);
    if (!online) {
        platform::Log::Error("no internet");
        hasRequestedWeeklyWendlData = true;
        co_return;
    }
    OnlineReply reply;
    OnlineForm form = WeekStatusForm(WeekDate());
    co_await CoPost(weekStatusPath, std::move(form), reply);
    if (!reply.succeeded) {
        platform::Log::Error("weekly status request error: {}", reply.error);
    } else if (auto rows = weekly_replies::ParsePlayerData(reply.body)) {
        // Rows are replaced only by a reply that could be parsed. After a failure the earlier rows
        // are still there, which is why isSucceededRequestWeekly must be read before them.
        weeklyTavernWendlData = std::move(*rows);
        isSucceededRequestWeekly = true;
    }
    // Raised last, after the rows and the success flag, and also on failure, so that code waiting
    // for it ends in either case and then finds both settled.
    hasRequestedWeeklyWendlData = true;
}

platform::Routine WeeklyWendlManager::CoCheckWeeklyTavernPlayerData() {
    // Follows the same protocol as CoCheckWeeklyTavernData, with its own pair of flags and its own
    // rows, so the two requests do not overwrite each other's results.
    isSucceededRequestWeekDayData = false;
    bool online = false;
    co_await CoProbe(online);
    if (!online) {
        platform::Log::Error("no internet");
        hasRequestedWeekDayData = true;
        co_return;
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const std::string userid = progress ? progress->generalSaveData.userID : std::string();
    OnlineReply reply;
    OnlineForm form = PlayerStatusForm(userid, WeekDate());
    co_await CoPost(playerStatusPath, std::move(form), reply);
    if (!reply.succeeded) {
        platform::Log::Error("player status request error: {}", reply.error);
    } else if (auto rows = weekly_replies::ParsePlayerData(reply.body)) {
        weeklyTavernWendlPlayerData = std::move(*rows);
        isSucceededRequestWeekDayData = true;
    }
    // Means that the request is over, not that it worked; isSucceededRequestWeekDayData tells
    // that.
    hasRequestedWeekDayData = true;
}

void WeeklyWendlManager::AddWeeklyMatchSynchData(std::string action, std::string username,
                                                 std::string userid, std::string isWin,
                                                 std::string matchStatus, std::string date,
                                                 std::string weekdayIndex) {
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        // New entries go to the back and the replay sends from the front, so reports within one
        // queue leave in the order they were made.
        progress->generalSaveData.weeklyMatchSynchData.push_back(WeeklyMatchSynchData{
            std::move(action), std::move(username), std::move(userid), std::move(isWin),
            std::move(matchStatus), std::move(date), std::move(weekdayIndex)});
        SaveQueues();
    }
    // A running replay finds the new entry in its next round. Starting another beside it could
    // send the same front entry twice.
    if (!syncActive) {
        StartRoutine(CoSynchWeeklyData(), "CoSynchWeeklyData");
    }
}

void WeeklyWendlManager::AddWeeklyDailyLeaderboardSynchData(
    std::string action, std::string username, std::string userid, std::string score,
    std::string weekdayIndex, std::string date, std::string highscoreData) {
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->generalSaveData.weeklyDailyLeaderboardSynchData.push_back(
            WeeklyDailyLeaderboardSynchData{
                std::move(action), std::move(username), std::move(userid), std::move(score),
                std::move(weekdayIndex), std::move(date), std::move(highscoreData)});
        SaveQueues();
    }
    // The entry is on disk before the replay starts, so it is still there if the game closes
    // before the upload is through.
    if (!syncActive) {
        StartRoutine(CoSynchWeeklyData(), "CoSynchWeeklyData");
    }
}

void WeeklyWendlManager::AddWeeklyLeaderboardSynchData(std::string action, std::string username,
                                                       std::string userid, std::string score,
                                                       std::string date,
                                                       std::string highscoreData) {
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->generalSaveData.weeklyLeaderboardSynchData.push_back(WeeklyLeaderboardSynchData{
            std::move(action), std::move(username), std::move(userid), std::move(score),
            std::move(date), std::move(highscoreData)});
        SaveQueues();
    }
    if (!syncActive) {
        StartRoutine(CoSynchWeeklyData(), "CoSynchWeeklyData");
    }
}

template <typename Entry>
platform::Routine WeeklyWendlManager::CoSendFirstEntry(std::vector<Entry> GeneralSaveData::*queue,
                                                       const char* path) {
    std::vector<Entry>* entries = QueueOf(queue);
    // An empty queue returns before the probe and so costs no request in a round.
    if (!entries || entries->empty()) {
        co_return;
    }
    bool online = false;
    co_await CoProbe(online);
    // The pointer from before the probe is not used again: the store is asked afresh, and the
    // queue may have become empty during the wait.
    entries = QueueOf(queue);
    if (!online || !entries || entries->empty()) {
        co_return;
    }
    // A copy: a failed direct report may append to the queue while this one is sent.
    const Entry head = entries->front();
    OnlineReply reply;
    OnlineForm form = FormOf(head);
    co_await CoPost(path, std::move(form), reply);
    // A failed request leaves the entry at the front, and the next round tries it again.
    if (!reply.succeeded) {
        co_return;
    }
    LogResult(reply);
    // The front is compared with the copy because the queue may have changed during the request.
    // If A was sent and B is now at the front, nothing is erased; if A is still there with B added
    // behind it, only A goes.
    entries = QueueOf(queue);
    // Only the entry just sent leaves, and only once the server took it.
    if (Contains(reply.body, "RESULT_OK") && entries && !entries->empty() &&
        entries->front() == head) {
        entries->erase(entries->begin());
        // Saved after each removal, so an entry the server has taken is not read back from disk
        // and sent again at the next start.
        SaveQueues();
    }
}

platform::Routine WeeklyWendlManager::CoSynchWeeklyData() {
    // Start-up, resume and the three Add methods test this flag before they start a replay, so it
    // has to be up for as long as the loop runs.
    syncActive = true;
    while (true) {
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        if (!progress) {
            break;
        }
        // The reference is used only before the first co_await of a round; the next round looks
        // the store up again.
        const GeneralSaveData& data = progress->generalSaveData;
        if (data.weeklyMatchSynchData.empty() && data.weeklyDailyLeaderboardSynchData.empty() &&
            data.weeklyLeaderboardSynchData.empty()) {
            platform::Log::Message("Weekly Sync done");
            break;
        }
        // The three sends run one after another, with a completed match ahead of the scores. A
        // failure in one queue does not hold up the others.
        co_await CoSendFirstEntry(&GeneralSaveData::weeklyMatchSynchData, matchPath);
        co_await CoSendFirstEntry(&GeneralSaveData::weeklyDailyLeaderboardSynchData,
                                  dailyUploadPath);
        co_await CoSendFirstEntry(&GeneralSaveData::weeklyLeaderboardSynchData, weeklyUploadPath);
        // The pause follows every round, also one in which nothing could be sent, so an offline
        // game tries again at this interval instead of in every frame. Three waiting match reports
        // take at least three rounds, with a pause after each.
        co_await platform::WaitForSeconds{static_cast<float>(synchRoundSeconds)};
    }
    // Both ways out of the loop come through here, so the next queued entry or resume can start a
    // new replay.
    syncActive = false;
}
