#pragma once

#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

class MenuSlider;

// The pause menu of a run: the volumes, the manual, the bug report, save-and-quit (not in
// the tutorial or the weekly mode, which cannot be resumed from the main screen) and abandon;
// in developer builds also a button that completes the tavern at once. The board takes no
// taps while it is open.
class PauseMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "PauseMenu";

    PauseMenuController();
    // Opens the pause menu over the table, only while the board takes taps (the pause button
    // and the back key).
    static void ShowOverTheTable();
    // Opens the pause menu.
    static void Show();

    platform::Text* headlineText = nullptr;
    platform::Text* quitButtonText = nullptr;
    platform::Text* reportButtonText = nullptr;
    platform::Text* manualButtonText = nullptr;
    platform::Text* saveButtonText = nullptr;
    MenuSlider* soundSlider = nullptr;
    MenuSlider* musicSlider = nullptr;
    platform::Button* quitButton = nullptr;
    platform::Button* reportButton = nullptr;
    platform::Button* manualButton = nullptr;
    platform::Button* saveButton = nullptr;
    platform::Button* completeButton = nullptr;
    platform::Button* closeButton = nullptr;
    bool isOpen = false;

    void Setup();
    void MoveToLayer(int layer);
    void OnSoundSliderScrolled(float amount);
    void OnMusicSliderScrolled(float amount);
    void Close();
    // Abandon: the run is lost as quit (in the weekly mode the day's tavern is reported lost
    // first); in the tutorial straight back to the main screen.
    void Quit();
    void SaveAndQuit();
    void ExportSaveGame();
    void Manual();
    // Developer builds: completes the current tavern at once.
    void Complete();

private:
    // Takes the menu off the screen without touching the board's taps.
    bool Leave(bool enableButtons);
    platform::Sprite* panel = nullptr;
    platform::Text* soundLabel = nullptr;
    platform::Text* musicLabel = nullptr;
};
