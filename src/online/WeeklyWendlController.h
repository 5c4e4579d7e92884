#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/WeekCalendar.h"
#include "online/WeeklyServerRecords.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class EquipmentMenuController;
class WeeklyWendlMenuItemController;

// The weekly hub ("WeeklyWendlScene"): the week's character and dates and the five weekday
// cards. It checks the build and the server date, marks the day the player lost, sets the
// cards up and, on a weekend, opens the week's leaderboard by itself.
class WeeklyWendlController : public platform::SceneObject {
public:
    static constexpr const char* sceneName = "WeeklyWendlScene";

    WeeklyWendlController();
    static WeeklyWendlController* Instance();
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The device's local time; tests set their own.
    static inline std::function<CalendarTime()> deviceClock;
    static CalendarTime DeviceNow();

    int currentWeekIndex = 0;
    int weeklyTavernWendlFailedIndex = -1;
    std::vector<WeeklyWendlMenuItemController*> weeklyMenuItems;

    // All players' weekday rows, asked for once per visit; the cards count them.
    bool hasRequestedWeeklyWendlData = false;
    bool isSucceededRequestWeekly = false;
    std::optional<WeeklyTavernWendlPlayerData> weeklyTavernWendlData;
    // The stored week's Monday.
    std::optional<CalendarTime> currentMonday;
    // The start routine has run to its end.
    bool startDone = false;
    // On weekdays the week's board is not open to the player; its button rests even when the
    // popups give the buttons back.
    bool leaderboardRests = false;

    platform::SceneObject* frame = nullptr;
    platform::Text* characterNameText = nullptr;
    platform::Text* weekText = nullptr;
    platform::Button* leaderboardButton = nullptr;
    platform::Button* equipmentButton = nullptr;
    platform::Button* backButton = nullptr;
    platform::SceneObject* characterAnchor = nullptr;
    platform::Sprite* characterImage = nullptr;
    platform::SceneObject* contentAnchor = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    std::vector<platform::Sprite*> tavernImages;

    void Back();
    void DisplayPlayerEquipment();
    void DisplayHighscore();

    // The stored Monday as the server's week date ("2024-1-15"); empty without a week.
    std::string WeekDate() const;
    // A popup of the hub is open.
    bool PopupIsOpen() const;

    // After the server took the start report of day d: the weekly run at that day's tavern.
    static void StartWeeklyTavern(int weekdayIndex);

private:
    void BuildLayout();
    void ShowCharacter();
    platform::Routine CoStart();
    platform::Routine CoFetchAllRows();
    platform::ObjectRef<EquipmentMenuController> equipmentView;
};
