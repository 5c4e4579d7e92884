/*
 * Decides which achievements a finished run has earned, records them and announces them one banner
 * at a time. The run's values must be set before CheckCharacterAchievements, which tests each
 * database entry against the stored progress and the run. CompleteAchievement reports, saves and
 * queues an entry, and CoDisplayNotification then works through that queue.
 */
#include "online/CharacterAchievementManager.h"

#include <string>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "online/HighscoreAchievementManager.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "run/GameBoardState.h"
#include "shell/LocManager.h"
#include "view/TavernQuestNotificationController.h"
#include "view/TextUtility.h"

namespace {

using Type = CharacterAchievement::CharacterAchievementType;

constexpr const char* kBannerTemplate = "TavernQuestNotification";

}  // namespace

void CharacterAchievementManager::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
}

// Clears the run's five values only; banners still waiting and the stored completions stay.
void CharacterAchievementManager::ResetTrackingValues() {
    amountOfBossesDefeated = 0;
    amountOfItemsEquiped = 0;
    amountOfQuestsFinished = 0;
    amountOfTreasuresUnlocked = 0;
    goldScore = 0;
}

// Looks the type up in the stored progress. Without a progress manager nothing counts as
// completed.
bool CharacterAchievementManager::IsCompleted(Type type) {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return false;
    }
    for (const CharacterAchievement& done : progress->unlocks.characterAchievements) {
        if (done.characterAchievementType == type) {
            return true;
        }
    }
    return false;
}

// Each condition takes it for granted that the run was won: WinAGame is true without a look at any
// value, so the check must be called only after a win. The counts are lower bounds in most cases,
// so 25 gold passes and 24 does not.
bool CharacterAchievementManager::IsConditionMet(Type type) const {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    switch (type) {
        case Type::WinAGame:
            return true;
        case Type::WinAGameAndLootAllTreasures:
            return amountOfTreasuresUnlocked >= 5;
        case Type::WinAGameAndFinishAllQuests:
            return amountOfQuestsFinished >= 5;
        // All five bosses of the run: a run has no more than five.
        case Type::WinAGameAndDefeatAllBosses:
            return amountOfBossesDefeated == 5;
        case Type::WinAGameAndFinishAllQuestsAndDefeatAllBosses:
            return amountOfQuestsFinished >= 5 && amountOfBossesDefeated >= 5;
        case Type::WinAGameAndEquip5Items:
            return amountOfItemsEquiped >= 5;
        case Type::WinAGameAndScore25Gold:
            return goldScore >= 25;
        case Type::Win3Games:
            // Reads the stored streak, not a value of this run: the third win in a row counts only
            // if it was added before the check.
            return progress && progress->generalSaveData.winStreakAmount >= 3;
        case Type::WinAWeeklyGame:
            // The stored mode must still be that of the finished run when the check is made.
            return progress && progress->currentGameMode == GameBoardState::GameMode::weekly;
    }
    return false;
}

void CharacterAchievementManager::CheckCharacterAchievements() {
    // Banners left over from an earlier check are dropped; their completions were already recorded
    // when they were queued.
    characterAchievementNotification.clear();
    const GameDataManager* database = GameDataManager::Instance();
    if (!database) {
        return;
    }
    // A copy: completing changes the stored list the check reads.
    const std::vector<CharacterAchievement> achievements = database->characterAchievementDatabase;
    for (const CharacterAchievement& achievement : achievements) {
        if (!IsCompleted(achievement.characterAchievementType) &&
            IsConditionMet(achievement.characterAchievementType)) {
            CompleteAchievement(achievement);
        }
    }
    // An earlier display routine is stopped first, so that two of them never take entries from the
    // same queue.
    StopRoutine("CoDisplayNotification");
    StartRoutine(CoDisplayNotification(), "CoDisplayNotification");
}

// Does not test whether the achievement is already held: a caller must ask IsCompleted first, or
// the stored list gets a second entry.
void CharacterAchievementManager::CompleteAchievement(
    const CharacterAchievement& characterAchievement) {
    const Type type = characterAchievement.characterAchievementType;
    if (HighscoreAchievementManager* platformAchievements =
            HighscoreAchievementManager::Instance()) {
        // The type is passed on by its number, so both enums must keep the same values for the
        // same achievements.
        platformAchievements->ReportAchievement(
            static_cast<HighscoreAchievementManager::AchievementType>(static_cast<int>(type)));
    }
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->unlocks.characterAchievements.push_back(characterAchievement);
        progress->Save(false, false);
    }
    platform::Log::Message("achievement completed: {}", platform::EnumName(type));
    characterAchievementNotification.push_back(characterAchievement);
}

platform::Routine CharacterAchievementManager::CoDisplayNotification() {
    while (!characterAchievementNotification.empty()) {
        platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
        auto* banner = pool.HasTemplate(kBannerTemplate)
                           ? pool.Spawn<TavernQuestNotificationController>(kBannerTemplate)
                           : nullptr;
        if (!banner) {
            // Outside the tavern table there is no banner to show them on.
            platform::Log::Message("achievement banners dropped: no banner here");
            characterAchievementNotification.clear();
            co_return;
        }
        const std::string typeName(
            platform::EnumName(characterAchievementNotification.front().characterAchievementType));
        // Cleared before the display starts: a flag still true from an earlier showing would end
        // the wait below at once.
        banner->isDone = false;
        banner->StartRoutine(banner->CoDisplay(
            LocManager::GetText("achievement") + " " +
                LocManager::GetText("notification.completed"),
            TextUtility::GetTextWithIcons(LocManager::GetText("achievement." + typeName), false),
            true));
        platform::ObjectRef<TavernQuestNotificationController> shown(banner);
        // The wait also ends when the banner is destroyed, so a lost banner does not hold up the
        // ones behind it.
        co_await platform::WaitUntil{[shown] { return !shown || shown->isDone; }};
        // The entry stays at the front while its banner shows. The queue is tested again because
        // it may have been cleared during the wait, and erasing from an empty vector is undefined.
        if (!characterAchievementNotification.empty()) {
            characterAchievementNotification.erase(characterAchievementNotification.begin());
        }
    }
}
