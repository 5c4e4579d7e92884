#pragma once

#include <string>
#include <vector>

#include "data/GeneralSaveData.h"
#include "data/RunEnumerations.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

class MainScreenDayTimeController;
class MainShadowController;
class PlaytestingMenuConroller;
class SaveGameMenuController;
class GameHistoryMenuController;
class SettingsMenuController;
class StandInMenu;

// The main screen: the title picture with its intro, the start (the tutorial, the continue
// prompt or character selection) and the buttons that lead to the other screens.
class MainController : public platform::SceneObject {
public:
    // Where a start leads.
    enum class StartTarget { ContinuePrompt, CharacterSelection, Tutorial };
    struct StartDecision {
        StartTarget target = StartTarget::Tutorial;
        // The mode made current: the first stored run's outside the weekly mode, else the
        // tutorial's for the tutorial; unchanged for character selection.
        RunEnumerations::GameMode mode = RunEnumerations::GameMode::tutorial;
    };
    // The first stored run outside the weekly mode wins; then the tutorial, once shown, gives
    // way to character selection.
    static StartDecision DecideStart(const GeneralSaveData& general);

    MainController();
    void Awake() override;
    void Start() override;
    void Update() override;

    // Scene parts.
    platform::Button* startButton = nullptr;
    platform::Button* adventureButton = nullptr;
    platform::Button* weeklyButton = nullptr;
    platform::Button* libraryButton = nullptr;
    platform::Button* historyButton = nullptr;
    platform::Button* settingsButton = nullptr;
    platform::Text* playButtonText = nullptr;
    platform::Text* historyButtonText = nullptr;
    platform::Text* versionText = nullptr;
    platform::SceneObject* logo = nullptr;
    platform::SceneObject* logoType = nullptr;
    std::vector<platform::Sprite*> swords;
    platform::SceneObject* MainScaler = nullptr;
    platform::SceneObject* worldBg = nullptr;
    platform::SceneObject* houseBg = nullptr;
    platform::SceneObject* tavernHolder = nullptr;
    platform::SceneObject* front = nullptr;
    platform::SceneObject* tavern = nullptr;
    platform::SceneObject* houseBg1 = nullptr;
    platform::SceneObject* houseBg2 = nullptr;
    platform::SceneObject* houseBg3 = nullptr;
    platform::SceneObject* woodBg = nullptr;
    platform::SceneObject* worldBg1 = nullptr;
    platform::SceneObject* worldBg2 = nullptr;
    platform::SceneObject* worldBg3 = nullptr;
    platform::SceneObject* ButtonAchor = nullptr;
    MainScreenDayTimeController* dayTimeController = nullptr;
    MainShadowController* shadowController = nullptr;

    // The menus this screen opened (each made on demand).
    SaveGameMenuController* saveGameMenu = nullptr;
    PlaytestingMenuConroller* privacyMenu = nullptr;
    platform::ObjectRef<SettingsMenuController> settingsMenu;
    platform::ObjectRef<GameHistoryMenuController> historyMenu;

    bool introScrollDone = false;
    platform::RoutineHandle IntroScroll;
    platform::Vector3 logoOrgPosition;

    // Handlers of the buttons.
    void StartGame();
    void WeeklyWendl();
    void Library();
    void RunHistory();
    void Settings();
    // Developer input of the starting deck: a whole number naming one of the starting decks;
    // anything else is refused and logged.
    void SetPlayerDeckID(const std::string& text);
    void PlayTest() {}

    platform::Routine CoIntroScroller();
    platform::Routine CoSkipIntroScroll();
    platform::Routine CoStartGame();
    platform::Routine CoFirstSession();

    // The picture's rest position for the screen.
    platform::Vector3 MainScalerRestPosition() const;
    // The nine moving layers, front first.
    std::vector<platform::SceneObject*> Layers() const;

private:
    void BuildPicture();
    void BuildButtons();
    // A menu of this screen is open over it.
    bool MenuIsOpen() const;
    void SetStartInteractable(bool interactable);
    bool isStarting = false;
};
