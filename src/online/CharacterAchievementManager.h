#pragma once

#include <cstdint>
#include <vector>

#include "data/CharacterAchievement.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

// The nine achievements of won runs, kept once for the whole progress: checked at the end of a
// qualifying won run, each completed at most once, reported to the platform and announced with
// the quest banner.
class CharacterAchievementManager : public platform::SceneObject,
                                    public platform::SingleInstance<CharacterAchievementManager> {
public:
    CharacterAchievementManager() : platform::SceneObject("CharacterAchievementManager") {}
    void Awake() override;

    // The values of the finished run the check reads; set by the result screen.
    std::int32_t amountOfBossesDefeated = 0;
    std::int32_t amountOfItemsEquiped = 0;
    std::int32_t amountOfQuestsFinished = 0;
    std::int32_t amountOfTreasuresUnlocked = 0;
    std::int32_t goldScore = 0;
    // Completions waiting for their banner, in completion order.
    std::vector<CharacterAchievement> characterAchievementNotification;

    void ResetTrackingValues();
    // Completes every achievement not held yet whose condition the run meets, then shows
    // their banners one after another.
    void CheckCharacterAchievements();
    void CompleteAchievement(const CharacterAchievement& characterAchievement);
    platform::Routine CoDisplayNotification();

    // Whether the finished run meets the achievement's condition.
    bool IsConditionMet(CharacterAchievement::CharacterAchievementType type) const;
    // Whether the progress holds the achievement completed.
    static bool IsCompleted(CharacterAchievement::CharacterAchievementType type);
};
