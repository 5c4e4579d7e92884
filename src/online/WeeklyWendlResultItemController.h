#pragma once

#include <optional>

#include "data/HighscoreData.h"
#include "online/WeeklyServerRecords.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

class EquipmentMenuController;
class WeeklyBoardMenu;

// One row of a weekly or daily leaderboard: rank, name, score and the counts of the entry's
// run, with a button to that run's equipment view.
class WeeklyWendlResultItemController : public platform::SceneObject {
public:
    static constexpr float width = 480;
    static constexpr float height = 56;

    WeeklyWendlResultItemController();

    platform::Sprite* background = nullptr;
    platform::Text* rankText = nullptr;
    platform::RichText* scoreText = nullptr;
    platform::RichText* usernameText = nullptr;
    platform::Text* tavernsText = nullptr;
    platform::Text* bossesText = nullptr;
    platform::Text* questsText = nullptr;
    platform::Text* goldText = nullptr;
    platform::Button* equipmentButton = nullptr;

    // The entry's run summary; none when the entry's summary could not be read.
    std::optional<HighscoreData> highscore;
    WeeklyBoardMenu* weeklyWendlResultMenuController = nullptr;
    bool canDisplayInventory = true;

    void Setup(int rank, const WeeklyTavernWendlHighscoreData* highscoreData);
    void DisplayEquipment();
    void MoveToLayer(int layer);

private:
    platform::Routine CoDisplayEquipment();
};
