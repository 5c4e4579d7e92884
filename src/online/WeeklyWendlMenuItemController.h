#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "data/Tavern.h"
#include "online/WeekCalendar.h"
#include "online/WeeklyHubRules.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

class WeeklyWendlController;

// One weekday card of the weekly hub: whether the day's tavern can be played now, its bounty
// and difficulty, today's countdown to midnight, how many players finished the day and what
// share of them won, and the ways to the tavern's detail card and the day's leaderboard.
class WeeklyWendlMenuItemController : public platform::SceneObject {
public:
    static constexpr float width = 1180;
    static constexpr float height = 300;
    static constexpr int baseOrder = 20;

    WeeklyWendlMenuItemController();

    // Asks the player for a name (the username popup) and sets done once it is closed. Without
    // one, the start of a day goes on at once and stops when the player still has no id.
    static inline std::function<void(platform::SceneObject& host, bool& done)> openUsernamePopup;

    std::int32_t weekIndex = 1;
    Tavern tavern;
    bool canPlayThisTavern = false;
    WeeklyWendlController* weeklyWendlController = nullptr;
    // What the gating left the card showing; for the tests and the views.
    weekly_hub::CardGate gate;
    std::int32_t shownBounty = 0;
    std::int32_t shownDifficulty = 0;
    bool isSetUp = false;

    platform::Sprite* background = nullptr;
    platform::Text* dayText = nullptr;
    platform::Text* tavernNameText = nullptr;
    platform::Text* playersText = nullptr;
    platform::Text* completedText = nullptr;
    platform::Text* timeLeftText = nullptr;
    platform::RichText* bountyText = nullptr;
    std::array<platform::Sprite*, 3> difficultIcons{};
    platform::Sprite* completedIcon = nullptr;
    platform::Sprite* tavernIcon = nullptr;
    platform::SceneObject* bountyUI = nullptr;
    platform::SceneObject* difficultyUI = nullptr;
    platform::Button* leaderboardButton = nullptr;
    platform::Button* tavernInfoButton = nullptr;

    void Setup(int index, const Tavern& t);
    void SetDifficulty(int amount);
    void OpenTavern();
    void Play();
    void DisplayHighscore();

    platform::Routine CoPlay();
    platform::Routine CoStatistics();
    // Counts down from the time of day given to 23:59:59, a second at a time on the game's
    // clock.
    platform::Routine CoCountdown(CalendarTime now);

private:
    // Where the card's popups go; the card must have its hub.
    platform::SceneObject& PopupHost() const;
    bool playing = false;
};
