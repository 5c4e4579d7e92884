#pragma once

#include <cstdint>
#include <vector>

#include "data/PlayerDeck.h"
#include "data/RunEnumerations.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class CharacterSelectionItem;
class CharacterSelectionMenuController;
class CursedModeMenuController;
class GameHistoryMenuController;
class HighscoreMenuController;
class SaveGameMenuController;
class ScrollController;

// The character selection scene: the carousel of characters, the detail panel of the character
// zoomed in on, and the buttons of the bar. A run set up here starts with the carousel's run
// start animation.
class TalismanWarningMenuController;
class CharacterSelectionController : public platform::SceneObject {
public:
    // The panel's resting place out of view.
    static constexpr float hiddenPanelHeight = -2530;

    CharacterSelectionController();
    void Awake() override;
    void Start() override;
    void Update() override;

    // Scene parts.
    platform::SceneObject* UI = nullptr;
    platform::Text* characterNameText = nullptr;
    platform::Text* characterDescText = nullptr;
    platform::Button* selectButton = nullptr;
    platform::Text* selectButtonText = nullptr;
    platform::Button* characterBackButton = nullptr;
    platform::Button* previousButton = nullptr;
    platform::Button* nextButton = nullptr;
    platform::Button* backButton = nullptr;
    platform::Button* highscoreButton = nullptr;
    platform::Button* historyButton = nullptr;
    platform::Button* weeklyButton = nullptr;
    platform::Button* libraryButton = nullptr;
    platform::Button* testButton = nullptr;
    platform::Text* libraryButtonText = nullptr;
    platform::Text* weeklyWendlButtonText = nullptr;
    platform::SceneObject* achievementsUI = nullptr;
    platform::SceneObject* AchievementsUI = nullptr;
    platform::Text* achievementsText = nullptr;
    platform::SceneObject* achievementsScrollUI = nullptr;
    std::vector<platform::SceneObject*> characterAchievementItems;
    platform::SceneObject* talismanUI = nullptr;
    platform::Text* talismanButtonText = nullptr;
    platform::Sprite* talismanIcon = nullptr;
    platform::SceneObject* bg = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    ScrollController* scrollController = nullptr;
    std::vector<CharacterSelectionItem*> characterSelectionItems;
    platform::SceneObject* charSelectionHighlight = nullptr;

    int characterIndex = 999;
    int currentSelectedCharacterIndex = 0;
    bool canToogleUI = true;

    // Snapping of the strip.
    bool canMove = true;
    bool isTouchingScroll = false;
    // Slot boundaries along the strip, ascending.
    std::vector<int> xPositions;
    int characterIconOffset = 700;

    // The menus this scene opened.
    platform::ObjectRef<CharacterSelectionMenuController> characterSelectionMenu;
    platform::ObjectRef<CursedModeMenuController> cursedModeMenu;
    platform::ObjectRef<SaveGameMenuController> saveGameMenu;
    platform::ObjectRef<HighscoreMenuController> highscoreMenu;
    platform::ObjectRef<GameHistoryMenuController> historyMenu;
    platform::ObjectRef<TalismanWarningMenuController> talismanWarningMenu;

    void UpdateCharacterDetails(int charIndex, bool canUpdatePosition);
    platform::Routine CoToggleUI(bool isVisible);
    void DisplayCharacterDetail();
    void CloseCharacterDetail();
    platform::Routine CoPlay(RunEnumerations::GameMode currentSelectedGameMode,
                             PlayerDeck playerDeck);
    void Back();
    void Library();
    void WeeklyWendl();
    void DisplayHighscoreMenu();
    void DisplayHistoryMenu();
    void DisplayTestMenu();
    void ToggleTalisman();
    // The warning of what the talisman costs, unless it is showing already.
    void ShowTalismanWarning();
    void Next();
    void Previous();
    void UpdateTouch(bool isTouching);
    void UpdateScrollPosition();
    void SetCanMove() { canMove = true; }
    platform::Routine CoMove();

    // The character under a strip position by the slot boundaries; -1 for none.
    static int CharacterAtScrollPosition(float contentX, const std::vector<int>& boundaries);

private:
    void BuildScene();
    void BuildPanel();
    void StoreScrollPosition();
    // A menu of this scene lies over the strip.
    bool MenuIsOpen() const;
};
