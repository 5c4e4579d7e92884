#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/Tavern.h"
#include "online/WeeklyServerRecords.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class WeeklyWendlResultItemController;

// A leaderboard popup of the weekly hub: the board ranked by score with shared ranks, its
// first rows and, apart, the player's own entry wherever it stands.
class WeeklyBoardMenu : public platform::SceneObject {
public:
    explicit WeeklyBoardMenu(const char* menuName);

    platform::Text* headlineText = nullptr;
    // Stands where the own row would.
    platform::Text* userErrorText = nullptr;
    // The list's message line.
    platform::Text* erorText = nullptr;
    platform::Sprite* canvas = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    WeeklyWendlResultItemController* userResult = nullptr;
    platform::Button* closeButton = nullptr;
    std::vector<WeeklyWendlResultItemController*> rows;
    // The reply; absent while it loads.
    std::optional<WeeklyTavernWendlHighscore> weeklyTavernWendlHighscore;
    bool isLoaded = false;

    virtual void Setup() = 0;
    void Close();
    void MoveToLayer(int layer);

protected:
    // Steps shared by both boards: the message lines, loading and opening.
    void OpenAndLoad();
    virtual platform::Routine CoRequest(std::string date) = 0;

private:
    platform::Routine CoLoad();
    void BuildLayout();
    bool closing = false;
};

// The board of the whole week ("WeeklyWendlResultMenu").
class WeeklyWendlResultMenuController : public WeeklyBoardMenu {
public:
    static constexpr const char* menuName = "WeeklyWendlResultMenu";
    WeeklyWendlResultMenuController() : WeeklyBoardMenu(menuName) {}
    void Setup() override;

protected:
    platform::Routine CoRequest(std::string date) override;
};

// The board of one weekday ("WeeklyWendlDailyResultMenu"); the card sets the day and its
// tavern before Setup.
class WeeklyWendlDailyResultMenu : public WeeklyBoardMenu {
public:
    static constexpr const char* menuName = "WeeklyWendlDailyResultMenu";
    WeeklyWendlDailyResultMenu() : WeeklyBoardMenu(menuName) {}
    void Setup() override;

    Tavern tavern;
    std::int32_t weekIndex = 1;

protected:
    platform::Routine CoRequest(std::string date) override;
};
