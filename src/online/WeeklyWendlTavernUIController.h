#pragma once

#include <array>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
}  // namespace platform

// The weekly sign of the character selection screen: the week's hero, the boss of the day and
// a stone per weekday, gems on the days whose boss the player beat.
class WeeklyWendlTavernUIController : public platform::SceneObject {
public:
    WeeklyWendlTavernUIController();
    void Start() override;

    std::array<platform::Sprite*, 5> weekdayStones{};
    std::array<platform::Sprite*, 5> bossStones{};
    std::array<platform::Sprite*, 5> gemStones{};
    platform::Sprite* characterIcon = nullptr;
    platform::Sprite* bossIcon = nullptr;
    // The day slot shown (0 Monday to 4 Friday); -1 until the server date is in.
    int daySlot = -1;
    bool isDone = false;

    platform::Routine CoSetup();
};
