#pragma once

#include <optional>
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

class EquipmentMenuController;
class GameResultListHeaderController;
class GameResultListItemController;

// The run history: every stored result, under a heading per mode and ranked within it, and
// one result in detail with a view of that run's deck and equipment. Every opening builds a
// fresh menu; Close destroys it.
class GameHistoryMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "GameHistoryMenu";
    static constexpr const char* buttonTag = "historyButton";
    static constexpr float listViewHeight = 470;

    GameHistoryMenuController();

    platform::Text* headlineText = nullptr;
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
    platform::ScrollView* scrollUI = nullptr;
    platform::Sprite* canvas = nullptr;
    platform::Sprite* charPortrait = nullptr;
    platform::Button* closeButton = nullptr;
    platform::Button* equipmentButton = nullptr;
    bool isDone = false;
    std::vector<GameResultListItemController*> highscoreList;
    std::vector<GameResultListHeaderController*> headers;
    std::optional<HighscoreData> currentActiveHighscore;

    void Setup();
    void UpdateUI(const HighscoreData& highscore);
    // While the equipment view shows, closes the view first (the back key finds the history
    // beneath it).
    void Close();
    void ShowInventory();
    void MoveToLayer(int layer);

    platform::Routine CoShowInventory();

private:
    void BuildLayout();
    void UpdateListVisibility();

    // The list's objects, headers and rows, from the top.
    std::vector<platform::SceneObject*> listItems;
    bool closing = false;
    bool showingInventory = false;
    // The equipment view while it shows.
    platform::ObjectRef<EquipmentMenuController> equipmentView;
};
