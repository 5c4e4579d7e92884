/*
 * Runs the pause menu from its opening to the several ways out of it. Show takes a menu from the
 * object pool and calls Setup, which stops the board's taps, refreshes texts and sliders and sets
 * isOpen. The button handlers test that flag first and clear it on leaving, so a second click
 * while the menu goes away has no effect. In this class only Close gives the taps back; the other
 * exits hand over to another menu, scene or routine.
 */
#include "shell/PauseMenuController.h"

#include "data/PersistentDataManager.h"
#include "online/WeeklyWendlManager.h"
#include "platform/Button.h"
#include "platform/ObjectPool.h"
#include "platform/PreferenceStore.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "shell/DeveloperBuild.h"
#include "shell/ExportSaveGameMenuController.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/ManualMenuController.h"
#include "shell/MenuSlider.h"
#include "shell/MenuWidgets.h"
#include "shell/RunMenus.h"
#include "shell/SettingsMenuController.h"
#include "tutorial/TutorialController.h"

namespace {

constexpr float kButtonWidth = 400;
constexpr float kButtonHeight = 58;
constexpr float kFontSize = 22;

// Does nothing when there is no LoadManager.
void LoadMainScene() {
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("MainScene", 350);
    }
}

}  // namespace

// The tap flag doubles as a guard against a second opening, since Setup turns it off.
void PauseMenuController::ShowOverTheTable() {
    const GameController* game = GameController::Instance();
    if (!game || !game->canTap) {
        return;
    }
    Show();
}

void PauseMenuController::Show() {
    // Over the lesson the menu keeps the board's tap flag for its closing, and the lesson reads
    // no taps while it is open.
    GameController* game = GameController::Instance();
    // This has to precede Setup: once Setup has turned the tap flag off, the state saved here
    // would no longer be the one the player left.
    if (game && game->isTutorial && game->tutorialController) {
        game->tutorialController->pauseMenuOpen = true;
        game->tutorialController->SaveCurrentInteractionState();
    }
    if (auto* menu = platform::ObjectPool::Get("Game").Spawn<PauseMenuController>(menuName)) {
        menu->Setup();
    }
}

// Builds the widgets once, with order 0 and without texts. Setup writes what can change between
// openings, such as language, volumes and mode, and MoveToLayer sets the real orders.
PauseMenuController::PauseMenuController() : platform::SceneObject(menuName) {
    panel = menu_widgets::MakePanel(*this, "panel", {0, 45, 0}, {480, 640}, 0);
    panel->raycastTarget = true;
    panel->hitSize = panel->size;
    headlineText = menu_widgets::MakeText(*this, "headlineText", {0, 320, 0}, 32, 0);
    headlineText->bold = true;
    soundLabel = menu_widgets::MakeText(*this, "soundLabel", {-160, 255, 0}, kFontSize, 0);
    soundSlider = CreateChild<MenuSlider>("soundSlider");
    soundSlider->localPosition = {60, 255, 0};
    soundSlider->SetWidth(260);
    soundSlider->onValueChanged = [this](float amount) { OnSoundSliderScrolled(amount); };
    musicLabel = menu_widgets::MakeText(*this, "musicLabel", {-160, 195, 0}, kFontSize, 0);
    musicSlider = CreateChild<MenuSlider>("musicSlider");
    musicSlider->localPosition = {60, 195, 0};
    musicSlider->SetWidth(260);
    musicSlider->onValueChanged = [this](float amount) { OnMusicSliderScrolled(amount); };
    float y = 125;
    // Adds a button and moves y down by 70 for the next, giving 125, 55, -15, -85, -155 and -225
    // for the six rows. The places are fixed, so a button that Setup hides leaves its gap. The
    // click lambda copies the handler because it outlives this constructor, while y is only needed
    // during it.
    const auto row = [&](const char* buttonName, void (PauseMenuController::*handler)()) {
        platform::Button* button = run_menus::MakeMenuButton(
            *this, buttonName, {0, y, 0}, {kButtonWidth, kButtonHeight}, kFontSize);
        button->onClick = [this, handler] { (this->*handler)(); };
        y -= 70;
        return button;
    };
    manualButton = row("manualButton", &PauseMenuController::Manual);
    reportButton = row("reportButton", &PauseMenuController::ExportSaveGame);
    saveButton = row("saveButton", &PauseMenuController::SaveAndQuit);
    quitButton = row("quitButton", &PauseMenuController::Quit);
    completeButton = row("completeButton", &PauseMenuController::Complete);
    closeButton = row("closeButton", &PauseMenuController::Close);
    closeButton->SetColors(menu_widgets::kAccentButtonColor, menu_widgets::kTextColor);
    quitButtonText = quitButton->label();
    reportButtonText = reportButton->label();
    manualButtonText = manualButton->label();
    saveButtonText = saveButton->label();
}

// Prepares a menu for one showing. It may come from the pool with the values of an earlier one, so
// texts, visible buttons, sliders and layer are written again before it is displayed.
void PauseMenuController::Setup() {
    run_menus::SetCanTap(false);
    SetParent(run_menus::RunMenuParent());
    run_menus::PanCamera(false);
    name = menuName;
    run_menus::PlaceHidden(*this);
    headlineText->text = LocManager::GetText("button.pause");
    soundLabel->text = LocManager::GetText("settings.sound");
    musicLabel->text = LocManager::GetText("settings.music");
    quitButtonText->text = LocManager::GetText("button.abandon");
    reportButtonText->text = LocManager::GetText("button.report");
    manualButtonText->text = LocManager::GetText("button.manual");
    saveButtonText->text = LocManager::GetText("button.saveandquit");
    completeButton->label()->text = "Complete";
    closeButton->label()->text = LocManager::GetText("button.close");
    using Mode = GameController::GameMode;
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    // Without a data manager the mode counts as normal, which leaves save-and-quit visible.
    const Mode mode = progress ? progress->currentGameMode : Mode::normal;
    saveButton->SetActive(mode != Mode::tutorial && mode != Mode::weekly);
    completeButton->SetActive(IsDeveloperBuild());
    auto& store = platform::PreferenceStore::Get();
    // Set without notifying, because the value comes from the store; a notification would send it
    // back to AudioManager as if the player had moved the slider.
    soundSlider->SetValueWithoutNotify(store.GetFloat("soundVolume"));
    musicSlider->SetValueWithoutNotify(store.GetFloat("musicVolume"));
    MoveToLayer(320);
    // The handlers refuse to act until this is set, so it comes before the menu is shown.
    isOpen = true;
    run_menus::ToggleDisplay(this, true, true);
}

// Puts the panel one above the layer and its contents two above that: layer 320 gives 321 for edge
// and body, and 323 for texts, sliders and buttons.
void PauseMenuController::MoveToLayer(int layer) {
    const int order = layer + 1;
    panel->sortingOrder = order;
    // The cast relies on MakePanel having created the child of this name as a Sprite.
    if (auto* body = panel->FindChild("body")) {
        static_cast<platform::Sprite*>(body)->sortingOrder = order;
    }
    for (platform::Text* text : {headlineText, soundLabel, musicLabel}) {
        text->sortingOrder = order + 2;
    }
    soundSlider->SetOrder(order + 2);
    musicSlider->SetOrder(order + 2);
    for (platform::Button* button :
         {manualButton, reportButton, saveButton, quitButton, completeButton, closeButton}) {
        button->SetOrder(order + 2);
    }
}

void PauseMenuController::OnSoundSliderScrolled(float amount) {
    AudioManager::OnVolumeSliderScrolled(AudioManager::VolumeType::Sound, amount);
}

void PauseMenuController::OnMusicSliderScrolled(float amount) {
    AudioManager::OnVolumeSliderScrolled(AudioManager::VolumeType::Music, amount);
}

// Returns false when the menu was already closed. The flag falls before the display is toggled, so
// handlers called from then on return at once. Whether the buttons are enabled is passed on to
// ToggleDisplay.
bool PauseMenuController::Leave(bool enableButtons) {
    if (!isOpen) {
        return false;
    }
    isOpen = false;
    run_menus::ToggleDisplay(this, false, enableButtons);
    return true;
}

void PauseMenuController::Close() {
    if (!isOpen) {
        return;
    }
    GameController* game = GameController::Instance();
    if (game && game->isTutorial && game->tutorialController) {
        // Over the lesson the closing belongs to the tutorial's routine, which receives this menu.
        // Only the flag is cleared here; the display, taps and camera are left to that routine. It
        // is started on the tutorial controller, so it doesn't depend on the menu's own routines.
        isOpen = false;
        TutorialController* tutorial = game->tutorialController;
        tutorial->StartRoutine(tutorial->CoClosePauseMenu(this), "CoClosePauseMenu");
        return;
    }
    run_menus::SetCanTap(true);
    Leave(true);
    run_menus::PanCamera(true);
}

void PauseMenuController::Quit() {
    if (!isOpen) {
        return;
    }
    using Mode = GameController::GameMode;
    PersistentDataManager* progress = PersistentDataManager::Instance();
    // As in Setup, no data manager means normal mode, so no weekly report is made.
    const Mode mode = progress ? progress->currentGameMode : Mode::normal;
    if (mode == Mode::weekly && progress) {
        if (WeeklyWendlManager* weekly = WeeklyWendlManager::Instance()) {
            const auto& taverns = progress->weeklyTavernWendlData.taverns;
            // Level 0 stands in when the weekly data holds no taverns.
            const std::int32_t level = taverns ? taverns->currentTavernLevel : 0;
            weekly->StartRoutine(weekly->CoUpdateWeeklyTavernWithIndex(level, false));
        }
    }
    GameController* game = GameController::Instance();
    // Either sign of a tutorial is enough. This path skips the game-over routine and goes straight
    // to the main scene; the menu isn't toggled off, only closed to further clicks.
    if (mode == Mode::tutorial || (game && game->isTutorial)) {
        isOpen = false;
        LoadMainScene();
        return;
    }
    // The routine belongs to the game controller and so can go on after this menu has left. With
    // no game the menu just closes.
    if (game) {
        game->StartRoutine(game->CoGameOver(true), "CoGameOver");
    }
    Leave(true);
}

void PauseMenuController::SaveAndQuit() {
    if (!isOpen) {
        return;
    }
    // The run stands in its snapshot of the last save point and is offered again on the main
    // screen.
    isOpen = false;
    LoadMainScene();
}

void PauseMenuController::ExportSaveGame() {
    if (!isOpen) {
        return;
    }
    // The report menu is set up before this one leaves. The board's taps stay off, as Leave
    // doesn't change them.
    if (auto* report = platform::ObjectPool::Get("Game").Spawn<ExportSaveGameMenuController>(
            ExportSaveGameMenuController::menuName)) {
        report->Setup();
    }
    Leave(true);
}

void PauseMenuController::Manual() {
    if (!isOpen) {
        return;
    }
    // Read before leaving, so the manual goes under the parent this menu had while open, whatever
    // the closing does to it.
    platform::SceneObject* under = parent();
    Leave(false);
    if (under) {
        under->CreateChild<ManualMenuController>()->Display();
    }
}

void PauseMenuController::Complete() {
    // The build is tested again here, so hiding the button in Setup isn't the only guard.
    if (!isOpen || !IsDeveloperBuild()) {
        return;
    }
    if (GameController* game = GameController::Instance()) {
        game->StartRoutine(game->CoCheckTavernComplete(), "CoCheckTavernComplete");
    }
    // The tavern's result takes the screen; the completion keeps the board from taking taps.
    Leave(true);
}
