#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/SceneObject.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

class MenuSlider;

// The settings of the main screen: the sound and music volumes, the frame rate (energy save),
// the tutorial replay, the language, the manual, the cloud copy and the sign-in to the game
// services, and on the desktop the full-screen switch and the quit button. Every change is kept
// in the preferences at once and applied again at the next start.
class SettingsMenuController : public platform::SceneObject {
public:
    static constexpr const char* menuName = "SettingsMenu";

    SettingsMenuController();

    platform::Text* headlineText = nullptr;
    platform::Text* tutorialButtonText = nullptr;
    platform::Text* energySaveButtonText = nullptr;
    platform::Text* languageButtonText = nullptr;
    platform::Text* cloudSaveButtonText = nullptr;
    platform::Text* googlePlayButtonText = nullptr;
    platform::Text* manualButtonText = nullptr;
    platform::Text* fullScreenButtonText = nullptr;
    platform::Text* quitButtonText = nullptr;
    MenuSlider* soundSlider = nullptr;
    MenuSlider* musicSlider = nullptr;
    platform::Button* tutorialButton = nullptr;
    platform::Button* energySaveButton = nullptr;
    platform::Button* languageButton = nullptr;
    platform::Button* manualButton = nullptr;
    platform::Button* googlePlayButton = nullptr;
    platform::Button* cloudSaveButton = nullptr;
    platform::Button* fullScreenButton = nullptr;
    platform::Button* quitButton = nullptr;
    platform::Button* closeButton = nullptr;
    // The main screen's settings button, shown active while the menu is open.
    platform::Button* settingsButton = nullptr;
    bool isOpen = false;

    void Setup(platform::Button* sb);
    void MoveToLayer(int layer);
    void OnSoundSliderScrolled(float amount);
    void OnMusicSliderScrolled(float amount);
    void ToggleEnergySave();
    void Tutorial();
    void Close();
    void Language();
    void Manual();
    void SaveCloud();
    void GooglePlayLogin();
    void ToggleGooglePlay();
    void ToggleFullScreen();
    void Quit();

    // The volume a slider position is kept as: hundredths, halves to the even neighbour.
    static float RoundedVolume(float amount);

private:
    void SetSettingsButtonActive(bool active);
    void SetSignInText();
    void SetFullScreenText();
    std::vector<platform::Button*> Buttons() const;
    platform::Sprite* panel = nullptr;
    platform::Text* soundLabel = nullptr;
    platform::Text* musicLabel = nullptr;
};
