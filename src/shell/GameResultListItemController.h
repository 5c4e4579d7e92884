#pragma once

#include <cstdint>

#include "data/HighscoreData.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
class Text;
}  // namespace platform

class GameHistoryMenuController;

// One stored result in the result screen's list and in the run history: rank, medal (won) or
// difficulty mark (lost), character and score; a history row also opens the result's details.
class GameResultListItemController : public platform::SceneObject {
public:
    static constexpr float width = 440;
    static constexpr float height = 62;

    GameResultListItemController();

    platform::Sprite* background = nullptr;
    platform::Text* rankText = nullptr;
    platform::Sprite* icon = nullptr;
    platform::RichText* scoreText = nullptr;
    platform::Sprite* characterIcon = nullptr;
    platform::Button* detailButton = nullptr;
    HighscoreData highscore;
    bool isHistory = false;
    GameHistoryMenuController* gameHistoryMenuController = nullptr;

    void Setup(const HighscoreData& hS, int rank, bool isHistoryDisplay);
    // The detail button: shows the row's result in the history menu.
    void DisplayDetails();
    void MoveToLayer(int order);
};

// A mode's heading in the run history.
class GameResultListHeaderController : public platform::SceneObject {
public:
    static constexpr float height = 50;

    GameResultListHeaderController();

    platform::Text* headerText = nullptr;
    platform::Sprite* line = nullptr;

    void MoveToLayer(int order);
};
