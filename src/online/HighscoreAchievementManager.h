#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/CharacterAchievement.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

// clang-format off
#define TW_LEADERBOARD_TYPE_LIST(X) \
    X(highscoreOverall)             \
    X(highscoreScoundrel)           \
    X(highscorePyromancer)          \
    X(highscoreFrostWarden)         \
    X(highscoreMechanica)           \
    X(highscoreBloodCultist)        \
    X(highscoreNecromancer)         \
    X(highscoreCursedMode)          \
    X(highscoreChallengeMode)
// clang-format on

// Between the game and the platform's game services: signs in at start for a player who has
// signed in before, submits run scores to the nine leaderboards (keeping one pending score per
// board when that fails, replayed after the next start-up sign-in), and unlocks the platform's
// achievements.
class InternetUtility;

class HighscoreAchievementManager : public platform::SceneObject,
                                    public platform::SingleInstance<HighscoreAchievementManager> {
public:
    TW_ENUM_DECLARE(LeaderBoardType, TW_LEADERBOARD_TYPE_LIST)
    // The same names, in the same order, as the character achievements.
    TW_ENUM_DECLARE(AchievementType, TW_CHARACTER_ACHIEVEMENT_TYPE_LIST)

    static constexpr std::string_view authBeforeKey = "authBefore";
    static constexpr std::string_view autoConnectDisabledKey = "autoConnectDisabled";
    static constexpr int leaderboardCount = 9;

    // The identifiers the platform issued for the game, in the order of the enumerations.
    static const std::array<std::string_view, leaderboardCount>& ConfiguredLeaderboardIds();
    static const std::array<std::string_view, leaderboardCount>& ConfiguredAchievementIds();

    HighscoreAchievementManager() : platform::SceneObject("HighscoreAchievementManager") {}
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::string leaderBoardIDhighscoreOverall;
    std::string leaderBoardIDhighscoreScoundrel;
    std::string leaderBoardIDhighscorePyromancer;
    std::string leaderBoardIDhighscoreFrostWarden;
    std::string leaderBoardIDhighscoreMechanica;
    std::string leaderBoardIDhighscoreBloodCultist;
    std::string leaderBoardIDhighscoreNecromancer;
    std::string leaderBoardIDhighscoreCursedMode;
    std::string leaderBoardIDhighscoreChallengeMode;

    // Submits one score with its run summary; isSync only when replaying a pending score.
    void SubmitScore(std::int32_t score, const std::string& highscoreData,
                     LeaderBoardType leaderBoardType, bool isSync);
    // Replays every pending score.
    void SynchHighscores();
    // Keeps a score pending: one per board, the higher one.
    void SaveSyncData(std::int32_t score, const std::string& highscoreData,
                      LeaderBoardType leaderBoardType);
    // Unlocks one platform achievement, only for a signed-in player outside the tutorial, and
    // only when the platform does not hold it unlocked already.
    void ReportAchievement(AchievementType type);
    // Sends the run details of a submitted score to the game server, once, when the probe finds
    // a connection; they are neither kept nor sent again.
    platform::Routine CoUploadHighscoreData(std::string playerID, std::string leaderboardType,
                                            std::int32_t totalScore, std::string highscoreData);

    const std::string& LeaderboardId(LeaderBoardType type) const;

    // The game server's path for a score's run details.
    static constexpr const char* updateRunDetailsPath =
        "/Tarnwick/Highscore/UpdateHighscoreDataForPlayer.php";
    // The connectivity probe of the run-details upload (a child of the manager).
    InternetUtility* internetUtility = nullptr;

private:
    // What every successful sign-in of the start does.
    void OnStartSignIn();
    // The last instance installed the desktop's own services and takes them down with it.
    bool installedServices = false;
};
