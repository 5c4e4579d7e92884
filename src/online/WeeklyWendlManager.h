#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/OnlineTransport.h"
#include "online/WeekCalendar.h"
#include "online/WeeklyServerRecords.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

// What the week check asks of the game server: the time, in the device's local time zone, and
// whether this build is the current one. Each routine ends when its answer is in.
class WeeklyWeekSource {
public:
    virtual ~WeeklyWeekSource() = default;
    // Nothing when the time could not be had.
    virtual platform::Routine CoRequestLocalDate(std::optional<CalendarTime>& localDate) = 0;
    // False also when the question failed.
    virtual platform::Routine CoCheckCurrentVersion(bool& hasLatestVersion) = 0;
};

// The weekly mode's manager: it keeps the week every player shares and generates it afresh
// once the server's date lies in a new week. Without a week source (no game server) the check
// ends at once, as it does when the server cannot be reached, and the stored week stays.
class InternetUtility;
struct GeneralSaveData;

class WeeklyWendlManager : public platform::SceneObject,
                           public platform::SingleInstance<WeeklyWendlManager> {
public:
    WeeklyWendlManager();
    ~WeeklyWendlManager() override;
    void Awake() override;
    void Start() override;

    // Not owned; set by whoever holds the connection to the game server.
    WeeklyWeekSource* weekSource = nullptr;
    // Opens the Monday reminder on the main screen instead of the manager's own popup.
    std::function<void()> openWeeklyReminder;

    // Set for a developer's run, which goes from start-up straight to the tavern: no Monday
    // reminder opens on the way.
    bool skipsReminder = false;

    // How many week checks have run (for start-up order checks).
    int weekChecks = 0;

    // The way to the game server; none means offline (every request fails as without a
    // connection). Set up when the manager starts, from the transport the game installed.
    OnlineTransport* transport = nullptr;
    // The manager's probe and server time (a child of the manager).
    InternetUtility* internetUtility = nullptr;
    // Uses this transport for every request from now on, and asks the week of the server it
    // reaches unless another week source was set.
    void UseTransport(OnlineTransport* network);

    // True while the queue replay runs.
    bool syncActive = false;
    // The manager's own start-up check has finished; returns from pause wait for it.
    bool firstCheckDone = false;
    // The pause between two rounds of the queue replay.
    double synchRoundSeconds = 10.0;

    // Waits for the game database, starts the queue replay, checks the week and then the
    // Monday reminder.
    platform::Routine CoStartUp();
    // The application went to the background (true) or came back (false); the engine calls
    // it on the instance.
    void OnApplicationPause(bool paused);

    // Asks the server time, then the version, and generates the week when the time's Monday
    // is not the stored one. From a resume, an open weekly hub is reloaded on a new week.
    platform::Routine CoCheckWeeklyWendlGeneration(bool isCheckingFromResume);
    // Generates and stores the week of that Monday; a weekly run in progress is dropped.
    platform::Routine CoGenerateWeeklyWendl(CalendarTime monday);
    // On a Monday whose tavern is still to be played, opens the reminder once the main screen
    // shows (only for a player who has started a first game).
    platform::Routine CoCheckWeeklyReminder();

    // The server's version is this build's (false also when the question failed).
    platform::Routine CoCheckCurrentVersion(std::function<void(bool)> hasLatestVersion);
    // Tells the server the day's tavern starts; only once it accepted is the run started.
    platform::Routine CoStartWeeklyTavernWithIndex(std::int32_t weekdayIndex);
    // The report alone: accepted once the server took it (a refusal has shown its message).
    platform::Routine CoReportWeeklyTavernStart(std::int32_t weekdayIndex, bool& accepted);
    // Reports the day's tavern as completed (won or not); queued when it cannot be sent.
    platform::Routine CoUpdateWeeklyTavernWithIndex(std::int32_t weekdayIndex, bool isWin);
    // Uploads the day's score to the daily leaderboard; queued when it cannot be sent.
    platform::Routine CoUpdateWeeklyWendlDailyLeaderboard(std::int32_t totalScore,
                                                          std::int32_t weekdayIndex);
    // Uploads the week's score to the weekly leaderboard; queued when it cannot be sent.
    platform::Routine CoUpdateWeeklyWendlLeaderboard(std::int32_t totalScore);
    // The week's, or one day's, leaderboard into weeklyTavernWendlHighscore.
    platform::Routine CoGetWeeklyWendlLeaderboard(std::string date);
    platform::Routine CoGetWeeklyWendlDailyLeaderboard(std::string date, std::int32_t weekIndex);
    // Every player's weekday rows of the week, and this player's.
    platform::Routine CoCheckWeeklyTavernData();
    platform::Routine CoCheckWeeklyTavernPlayerData();
    // Sends the queued reports and uploads, one entry of each queue per round, until all
    // three are empty.
    platform::Routine CoSynchWeeklyData();

    void AddWeeklyMatchSynchData(std::string action, std::string username, std::string userid,
                                 std::string isWin, std::string matchStatus, std::string date,
                                 std::string weekdayIndex);
    void AddWeeklyDailyLeaderboardSynchData(std::string action, std::string username,
                                            std::string userid, std::string score,
                                            std::string weekdayIndex, std::string date,
                                            std::string highscoreData);
    void AddWeeklyLeaderboardSynchData(std::string action, std::string username, std::string userid,
                                       std::string score, std::string date,
                                       std::string highscoreData);

    // The system's dialog titled as the weekly mode, with the translated message and OK.
    static void DisplayErrorMenu(const std::string& errorString);

    WeeklyTavernWendlPlayerData weeklyTavernWendlPlayerData;
    bool hasRequestedWeekDayData = false;
    bool isSucceededRequestWeekDayData = false;
    WeeklyTavernWendlPlayerData weeklyTavernWendlData;
    // Absent while a list request runs and after one failed.
    std::optional<WeeklyTavernWendlHighscore> weeklyTavernWendlHighscore;
    bool hasRequestedWeeklyWendlData = false;
    bool isSucceededRequestWeekly = false;

    // The server's paths.
    static constexpr const char* weeklyFolder = "/Tarnwick/WeeklyTavernWendl/fixed/";
    static constexpr const char* matchPath =
        "/Tarnwick/WeeklyTavernWendl/fixed/UpdateWeeklyTavernWendlWithCallback.php";
    static constexpr const char* dailyUploadPath =
        "/Tarnwick/WeeklyTavernWendl/fixed/UpdateWeeklyTavernWendlDailyLeaderboardWithCallback.php";
    static constexpr const char* weeklyUploadPath =
        "/Tarnwick/WeeklyTavernWendl/fixed/UpdateWeeklyTavernWendlLeaderboardWithCallback.php";
    static constexpr const char* weeklyListPath =
        "/Tarnwick/WeeklyTavernWendl/fixed/GetWeeklyTavernWendlLeaderboard.php";
    static constexpr const char* dailyListPath =
        "/Tarnwick/WeeklyTavernWendl/fixed/GetWeeklyTavernWendlDailyLeaderboard.php";
    static constexpr const char* weekStatusPath =
        "/Tarnwick/WeeklyTavernWendl/fixed//CheckWeeklyTavernWendl.php";
    static constexpr const char* playerStatusPath =
        "/Tarnwick/WeeklyTavernWendl/fixed/CheckWeeklyTavernWendlPlayerData.php";

private:
    // The engine's pause and resume reach OnApplicationPause through this subscription.
    int pauseSubscription = 0;
    // The probe on the manager's online utility; offline without a transport.
    platform::Routine CoProbe(bool& online);
    platform::Routine CoPost(const char* path, OnlineForm form, OnlineReply& reply);
    // Posts and tells whether the server took it (its answer says RESULT_OK).
    platform::Routine CoPostTaken(const char* path, OnlineForm form, bool& taken);
    // The date text of the stored week ("2024-1-15"); empty before the first week.
    std::string WeekDate() const;
    // The run summary uploaded with a score, as a JSON string literal.
    static std::string QuotedRunSummary(std::int32_t score);
    void SaveQueues();
    // Sends the first entry of one queue; it leaves the queue once the server took it.
    template <typename Entry>
    platform::Routine CoSendFirstEntry(std::vector<Entry> GeneralSaveData::*queue,
                                       const char* path);

    std::unique_ptr<WeeklyWeekSource> serverWeekSource;
};
