#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/HighscoreData.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

class HighscoreMenuController;

// One row of the platform leaderboard popup: rank, name and score, and once the game server's
// run details are in, the run's counts and a button to its equipment view.
class HighscoreResultItemController : public platform::SceneObject {
public:
    static constexpr float width = 480;
    static constexpr float height = 56;

    HighscoreResultItemController();

    platform::Sprite* background = nullptr;
    platform::Text* rankText = nullptr;
    platform::RichText* scoreText = nullptr;
    platform::RichText* usernameText = nullptr;
    platform::Text* tavernsText = nullptr;
    platform::Text* bossesText = nullptr;
    platform::Text* questsText = nullptr;
    platform::Text* goldText = nullptr;
    platform::Sprite* tavernIcon = nullptr;
    platform::Sprite* bossIcon = nullptr;
    platform::Sprite* questIcon = nullptr;
    platform::Button* equipmentButton = nullptr;
    std::optional<HighscoreData> highscore;
    HighscoreMenuController* highscoreMenuController = nullptr;
    // The details request has ended (with or without details).
    bool detailsDone = false;

    void Setup(int rank, std::int64_t scoreValue, const std::string& username,
               const std::string& playerID, const std::string& leaderboardType);
    void DisplayEquipment();
    static void ToggleButtons(bool active, const std::string& tag);
    void MoveToLayer(int layer);

private:
    platform::Routine CoLoadDetails(std::string playerID, std::string leaderboardType);
    platform::Routine CoDisplayEquipment();
    bool showingEquipment = false;
};
