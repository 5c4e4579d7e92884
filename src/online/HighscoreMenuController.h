#pragma once

#include <string>
#include <vector>

#include "online/HighscoreAchievementManager.h"
#include "platform/GameServices.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class AndroidHighscoreManager;
class HighscoreResultItemController;

// The popup of the platform leaderboards ("HighscoreMenu"): one of the nine boards at a time,
// its top players with their scores and, per row, the run details the game server keeps.
class HighscoreMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "HighscoreMenu";
    static constexpr const char* buttonTag = "highscoreButton";

    enum class ErrorType {
        loading = 0,
        authFailed = 1,
        authFailediOS = 2,
        highscoreempty = 3,
        nointernet = 4,
        leaderboardLoadFail = 5,
        empty = 6
    };
    enum class LeaderBoardReach { friends = 0, global = 1 };
    using LeaderBoardType = HighscoreAchievementManager::LeaderBoardType;

    HighscoreMenuController();

    std::string selectedLeaderBoardID;
    LeaderBoardType activeLeaderBoardType = LeaderBoardType::highscoreOverall;
    bool canRequestHighscores = true;
    AndroidHighscoreManager* androidHighscoreManager = nullptr;
    std::vector<platform::LeaderboardEntry> currentScores;
    std::vector<HighscoreResultItemController*> resultItems;

    platform::Text* headlineText = nullptr;
    platform::Text* errorText = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    platform::Sprite* canvas = nullptr;
    platform::Button* closeButton = nullptr;
    std::vector<platform::Button*> boardButtons;

    void Display();
    void RequestHighscore(const std::string& leaderBoardTypeString);
    void DisplayHighscore();
    void DisplayErrorText(ErrorType type);
    void Close();
    void MoveToLayer(int layer);

    // The headline of a board.
    static std::string Headline(LeaderBoardType type);

private:
    void BuildLayout();
    void ClearRows();
    bool closing = false;
};
