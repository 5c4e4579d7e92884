#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/HighscoreData.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class GameResultListItemController;

// The screen that closes every run outside the tutorial: the outcome, the character, the run's
// counts and score, and the stored results of the mode. Setting it up does the bookkeeping of
// the run's end (high-score lists, boards, weekly upload, win streak, talisman, achievements,
// cloud copy, review counter); from it the player shares the run, looks at its equipment, or
// goes on.
class GameResultMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "GameResultMenu";
    // The buttons of this screen; the equipment view turns them off while it shows.
    static constexpr const char* buttonTag = "menuButton";
    static constexpr float listViewHeight = 330;

    GameResultMenuController();

    platform::Text* resultText = nullptr;
    platform::Text* tavernsCompletedText = nullptr;
    platform::Text* bossDefeatedText = nullptr;
    platform::Text* questCompletedText = nullptr;
    platform::Text* tavernsCompletedRewardText = nullptr;
    platform::Text* bossDefeatedRewardText = nullptr;
    platform::Text* questCompletedRewardText = nullptr;
    platform::Text* extraGoldRewardText = nullptr;
    platform::Text* extraGoldRewardLabel = nullptr;
    platform::RichText* tavernScroeText = nullptr;
    platform::Text* playerNameText = nullptr;
    platform::Text* doneButtonText = nullptr;
    platform::Button* twitterButton = nullptr;
    platform::Button* doneButton = nullptr;
    platform::Button* equipmentButton = nullptr;
    platform::Sprite* charPortrait = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    platform::Sprite* canvas = nullptr;
    platform::SceneObject* ScoreUI = nullptr;
    // Says where the last share went.
    platform::Text* shareStatusText = nullptr;
    std::vector<GameResultListItemController*> rows;
    bool isDone = false;
    HighscoreData highscore;
    bool gameWasWon = false;
    // Set up and not yet closed.
    bool isOpen = false;
    // The run's score as the screen computed it.
    std::int32_t score = 0;
    // Share routines started (each press starts one).
    int shareCount = 0;

    void Setup(bool isWin);
    void MoveToLayer(int layer);
    void Close();
    void ShowInventory();
    void Share();
    void AskForReview();

    // Where a won run goes when the screen closes: the end screen once the game has it, the
    // main screen until then.
    static std::string SceneAfterWin();

    platform::Routine CoShowInventory();
    platform::Routine CoShare();
    platform::Routine CoShowReviewRequest();

private:
    void BuildLayout();
    void HideShareButton();
    void AddRows();
    void UpdateRowVisibility();

    int layerOrder = 202;
    bool closing = false;
};
