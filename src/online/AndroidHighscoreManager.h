#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/GameServices.h"
#include "platform/SceneObject.h"

// What the leaderboard popup offers the helper that signs in and loads its boards.
struct HighscoreMenuHooks {
    // Asks the popup for a board by its name ("highscoreOverall", ...).
    std::function<void(const std::string& leaderBoardName)> RequestHighscore;
    // Shows one of the popup's messages ("authFailed", "leaderboardLoadFail").
    std::function<void(const std::string& message)> DisplayErrorText;
    // Shows currentScores.
    std::function<void()> DisplayHighscore;
    std::vector<platform::LeaderboardEntry>* currentScores = nullptr;
    bool* canRequestHighscores = nullptr;
};

// The leaderboard popup's part that talks to the game services: signs in when the popup opens
// and loads a board's top scores into it.
class AndroidHighscoreManager : public platform::SceneObject {
public:
    enum class LeaderBoardReach { global, friends };
    static constexpr int maxEntries = 30;

    AndroidHighscoreManager() : platform::SceneObject("AndroidHighscoreManager") {}

    HighscoreMenuHooks menu;

    // Signs in for the popup (silently, else by asking), then asks for the overall board.
    void Init();
    void RequestHighscores(const std::string& selectedleaderBoardID, LeaderBoardReach reach);

private:
    void OnSignedIn();
};
