#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/NamedEnum.h"

// clang-format off
#define TW_LEADER_BOARD_TYPE_LIST(X) \
    X(highscoreOverall, 0)           \
    X(highscoreScoundrel, 1)         \
    X(highscorePyromancer, 2)        \
    X(highscoreFrostWarden, 3)       \
    X(highscoreMechanica, 4)         \
    X(highscoreBloodCultist, 5)      \
    X(highscoreNecromancer, 6)       \
    X(highscoreCursedMode, 7)        \
    X(highscoreChallengeMode, 8)
// clang-format on

// The platform leaderboards a finished run is submitted to.
TW_ENUM_VALUED_NS_DECLARE(LeaderBoardType, TW_LEADER_BOARD_TYPE_LIST)

// What a won run hands to the character achievements before they are checked.
struct AchievementRunValues {
    std::int32_t amountOfBossesDefeated = 0;
    std::int32_t amountOfQuestsFinished = 0;
    std::int32_t goldScore = 0;
    std::int32_t amountOfItemsEquiped = 0;
    std::int32_t amountOfTreasuresUnlocked = 0;

    bool operator==(const AchievementRunValues&) const = default;
};

// The platform's game services as the end of a run uses them: the leaderboards, the character
// achievements and the cloud copy of the progress. The game services plug their manager in
// with Install; until then the default only logs what would have been sent.
class RunEndGameServices {
public:
    virtual ~RunEndGameServices() = default;

    // Submits a score with the run's summary (JSON text) to one board.
    virtual void SubmitScore(std::int32_t score, const std::string& highscoreData,
                             LeaderBoardType board, bool isSync) = 0;
    // Takes the run's values and completes the character achievements they reach.
    virtual void CheckCharacterAchievements(const AchievementRunValues& values) = 0;
    // Copies the progress to the cloud when the cloud copy is ready.
    virtual void SaveCurrentSaveWithProgressCheck() = 0;

    static RunEndGameServices& Get();
    // Replaces the services (null puts the logging default back).
    static void Install(std::unique_ptr<RunEndGameServices> services);
};

// The weekly mode's upload of a won week's score. The weekly online mode plugs its manager in
// with Install; until then the default only logs the score.
class WeeklyScoreUpload {
public:
    virtual ~WeeklyScoreUpload() = default;

    virtual void UpdateWeeklyWendlLeaderboard(std::int32_t totalScore) = 0;

    static WeeklyScoreUpload& Get();
    static void Install(std::unique_ptr<WeeklyScoreUpload> upload);
};
