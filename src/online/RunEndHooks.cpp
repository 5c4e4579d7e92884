/*
 * Holds two replaceable slots for the end of a run, one for the game services and one for the
 * weekly score. Each slot starts with a default and Install turns null into a fresh default, so
 * both Get calls can dereference without a check. The default services only log, while the default
 * weekly upload starts a routine on the weekly manager.
 */
#include "online/RunEndHooks.h"

#include <utility>

#include "online/WeeklyWendlManager.h"
#include "platform/Log.h"

namespace {

class LoggingGameServices : public RunEndGameServices {
public:
    void SubmitScore(std::int32_t score, const std::string& highscoreData, LeaderBoardType board,
                     bool isSync) override {
        platform::Log::Message("no game services: score {} for {} not submitted ({} bytes{})",
                               score, platform::EnumName(board), highscoreData.size(),
                               isSync ? ", replay" : "");
    }
    void CheckCharacterAchievements(const AchievementRunValues& values) override {
        platform::Log::Message(
            "no character achievements yet: bosses {}, quests {}, gold {}, items {}, treasures {}",
            values.amountOfBossesDefeated, values.amountOfQuestsFinished, values.goldScore,
            values.amountOfItemsEquiped, values.amountOfTreasuresUnlocked);
    }
    void SaveCurrentSaveWithProgressCheck() override {
        platform::Log::Message("no cloud copy: the progress stays on this device");
    }
};

// The week's score goes to the weekly manager, which uploads it or queues it.
class LoggingWeeklyUpload : public WeeklyScoreUpload {
public:
    // Only starts the routine, so the upload may still be running when the caller goes on. Without
    // a manager the score is dropped with a warning, not kept for later.
    void UpdateWeeklyWendlLeaderboard(std::int32_t totalScore) override {
        if (WeeklyWendlManager* weekly = WeeklyWendlManager::Instance()) {
            weekly->StartRoutine(weekly->CoUpdateWeeklyWendlLeaderboard(totalScore),
                                 "CoUpdateWeeklyWendlLeaderboard");
        } else {
            platform::Log::Warning("no weekly manager: the week's score is not uploaded");
        }
    }
};

// A function-local static is built on the first call, so the slot is ready even when Install is
// the first to use it.
std::unique_ptr<RunEndGameServices>& InstalledServices() {
    static std::unique_ptr<RunEndGameServices> services = std::make_unique<LoggingGameServices>();
    return services;
}

std::unique_ptr<WeeklyScoreUpload>& InstalledUpload() {
    static std::unique_ptr<WeeklyScoreUpload> upload = std::make_unique<LoggingWeeklyUpload>();
    return upload;
}

}  // namespace

RunEndGameServices& RunEndGameServices::Get() {
    return *InstalledServices();
}

void RunEndGameServices::Install(std::unique_ptr<RunEndGameServices> services) {
    // The old services are destroyed here, so a reference from an earlier Get must not be kept
    // across an Install.
    InstalledServices() = services ? std::move(services) : std::make_unique<LoggingGameServices>();
}

WeeklyScoreUpload& WeeklyScoreUpload::Get() {
    return *InstalledUpload();
}

void WeeklyScoreUpload::Install(std::unique_ptr<WeeklyScoreUpload> upload) {
    InstalledUpload() = upload ? std::move(upload) : std::make_unique<LoggingWeeklyUpload>();
}
