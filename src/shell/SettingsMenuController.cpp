/*
 * Builds the settings panel in code and passes each press on to the preferences, the audio layer,
 * the scene loader, the account services or the desktop window. The constructor only creates and
 * places the widgets; Setup has to run after it to fill in captions and slider positions, set the
 * layers and bring the menu into view. Close, Language and Manual each end an opening, and isOpen
 * lets just one of them do so. Answers to sign-in and sign-out come back through callbacks that
 * store their result even if the menu has gone by then.
 */
#include "shell/SettingsMenuController.h"

#include <cmath>

#include "data/PersistentDataManager.h"
#include "platform/AccountServices.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/DesktopHelper.h"
#include "shell/LanguageMenuController.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/ManualMenuController.h"
#include "shell/MenuSlider.h"
#include "shell/MenuWidgets.h"
#include "shell/RunMenus.h"
#include "shell/SettingsHooks.h"
#include "shell/WindowResizeManager.h"

namespace {

// MoveToLayer turns this into sorting orders: 201 for the panel, 203 for what lies on it.
constexpr int kLayer = 200;
constexpr float kButtonWidth = 400;
constexpr float kButtonHeight = 56;
// Distance between the centres of two rows; with buttons 56 high it leaves a gap of 10.
constexpr float kRowPitch = 66;
constexpr float kFontSize = 22;
constexpr platform::Color kActiveSettingsButton{0.75f, 0.45f, 0.15f, 1};

platform::Text* ButtonText(platform::Button* button) {
    return button->label();
}

}  // namespace

// An installed chooser takes precedence and gets the parent. Without one LanguageMenuController
// opens, and the parent goes unused.
void SettingsHooks::OpenLanguageChooser(platform::SceneObject* parent) {
    if (openLanguageChooser) {
        openLanguageChooser(parent);
        return;
    }
    LanguageMenuController::Open();
}

// GooglePlayLogin calls this on success, after the sign-in preferences are saved, so an installed
// function can already read them.
void SettingsHooks::OnPlayerConnected() {
    if (onPlayerConnected) {
        onPlayerConnected();
        return;
    }
    platform::Log::Message("signed in: the cloud copy would compare itself with the progress");
}

// The confirm flag goes unchanged to the installed function; without one the request ends in the
// log and nothing is saved.
void SettingsHooks::SaveCurrentStateToCloud(bool confirm) {
    if (saveCurrentStateToCloud) {
        saveCurrentStateToCloud(confirm);
        return;
    }
    platform::Log::Message(
        "the cloud copy is asked to save the progress (not wired in this build)");
}

// Widgets are created without their texts, since the captions depend on the language and on stored
// state that Setup reads at each opening.
SettingsMenuController::SettingsMenuController() : platform::SceneObject(menuName) {
    using run_menus::MakeMenuButton;
    panel = menu_widgets::MakePanel(*this, "panel", {}, {500, 900}, 0);
    // Makes the panel a hit target over its whole 500 by 900 area, the gaps between the buttons
    // included.
    panel->raycastTarget = true;
    panel->hitSize = panel->size;
    headlineText = menu_widgets::MakeText(*this, "headlineText", {0, 405, 0}, 32, 0);
    headlineText->bold = true;
    soundLabel = menu_widgets::MakeText(*this, "soundLabel", {-170, 345, 0}, kFontSize, 0);
    soundSlider = CreateChild<MenuSlider>("soundSlider");
    soundSlider->localPosition = {60, 345, 0};
    soundSlider->SetWidth(270);
    // Runs for changes the slider reports; Setup places the slider without notifying, so opening
    // the menu does not come through here.
    soundSlider->onValueChanged = [this](float amount) { OnSoundSliderScrolled(amount); };
    musicLabel = menu_widgets::MakeText(*this, "musicLabel", {-170, 285, 0}, kFontSize, 0);
    musicSlider = CreateChild<MenuSlider>("musicSlider");
    musicSlider->localPosition = {60, 285, 0};
    musicSlider->SetWidth(270);
    musicSlider->onValueChanged = [this](float amount) { OnMusicSliderScrolled(amount); };

    float y = 215;
    // Each call places one button and moves y down for the next, so the order of the calls below
    // is the order on screen. Starting at 215 with a pitch of 66, the second row lies at 149 and
    // the ninth, close, at -313. The click handler copies the member pointer because it outlives
    // this call.
    const auto row = [&](const char* buttonName, void (SettingsMenuController::*handler)()) {
        platform::Button* button =
            MakeMenuButton(*this, buttonName, {0, y, 0}, {kButtonWidth, kButtonHeight}, kFontSize);
        button->onClick = [this, handler] { (this->*handler)(); };
        y -= kRowPitch;
        return button;
    };
    energySaveButton = row("energySaveButton", &SettingsMenuController::ToggleEnergySave);
    tutorialButton = row("tutorialButton", &SettingsMenuController::Tutorial);
    languageButton = row("languageButton", &SettingsMenuController::Language);
    manualButton = row("manualButton", &SettingsMenuController::Manual);
    cloudSaveButton = row("cloudSaveButton", &SettingsMenuController::SaveCloud);
    googlePlayButton = row("googlePlayButton", &SettingsMenuController::ToggleGooglePlay);
    fullScreenButton = row("fullScreenButton", &SettingsMenuController::ToggleFullScreen);
    quitButton = row("quitButton", &SettingsMenuController::Quit);
    closeButton = row("closeButton", &SettingsMenuController::Close);
    closeButton->SetColors(menu_widgets::kAccentButtonColor, menu_widgets::kTextColor);
    // Labels whose texts are rewritten later are kept at hand; the close button's label is fetched
    // in Setup instead.
    energySaveButtonText = ButtonText(energySaveButton);
    tutorialButtonText = ButtonText(tutorialButton);
    languageButtonText = ButtonText(languageButton);
    manualButtonText = ButtonText(manualButton);
    cloudSaveButtonText = ButtonText(cloudSaveButton);
    googlePlayButtonText = ButtonText(googlePlayButton);
    fullScreenButtonText = ButtonText(fullScreenButton);
    quitButtonText = ButtonText(quitButton);
}

// MoveToLayer walks this list, so a button added to the menu but not here would keep its old
// sorting order.
std::vector<platform::Button*> SettingsMenuController::Buttons() const {
    return {energySaveButton, tutorialButton,   languageButton, manualButton, cloudSaveButton,
            googlePlayButton, fullScreenButton, quitButton,     closeButton};
}

float SettingsMenuController::RoundedVolume(float amount) {
    // One rule for what a slider stores, the audio layer's.
    return AudioManager::StoredSliderVolume(amount);
}

// Refreshes everything that may have changed since the last opening and then shows the menu. The
// button passed in is highlighted while the menu is open; it may be null, as
// SetSettingsButtonActive checks for that.
void SettingsMenuController::Setup(platform::Button* sb) {
    name = menuName;
    run_menus::PlaceHidden(*this);
    auto& store = platform::PreferenceStore::Get();
    // Setting the sliders with notification would send the stored volumes back to the audio layer
    // as if the player had dragged them.
    soundSlider->SetValueWithoutNotify(store.GetFloat("soundVolume"));
    musicSlider->SetValueWithoutNotify(store.GetFloat("musicVolume"));
    settingsButton = sb;
    // Needs settingsButton assigned first, otherwise the highlight would go to the button of an
    // earlier opening or to none.
    SetSettingsButtonActive(true);
    headlineText->text = LocManager::GetText("button.settings");
    soundLabel->text = LocManager::GetText("settings.sound");
    musicLabel->text = LocManager::GetText("settings.music");
    energySaveButtonText->text = LocManager::GetText(
        store.GetBool("energySave") ? "button.energysaveon" : "button.energysaveoff");
    tutorialButtonText->text = LocManager::GetText("button.tutorial");
    cloudSaveButtonText->text = LocManager::GetText("button.cloudsave");
    languageButtonText->text = LocManager::GetText("button.language");
    manualButtonText->text = LocManager::GetText("button.manual");
    quitButtonText->text = LocManager::GetText("button.quit");
    closeButton->label()->text = LocManager::GetText("button.close");
    SetSignInText();
    SetFullScreenText();
    // The window's switches exist only where there is a desktop window to switch.
    const DesktopHelper* desktop = DesktopHelper::Instance();
    // Both the desktop helper and its window manager must exist. Where the two buttons are hidden
    // their rows stay empty, and close keeps its place below them.
    const bool hasWindow = desktop && desktop->windowResizeManager;
    fullScreenButton->SetActive(hasWindow);
    quitButton->SetActive(hasWindow);
    MoveToLayer(kLayer);
    // From here on Close, Language and Manual respond; before this they return at once.
    isOpen = true;
    run_menus::ToggleDisplay(this, true, true);
}

// Spreads the parts over sorting orders counted from the layer: layer 200 gives 201 for the panel
// and its body, and 203 for texts, sliders and buttons, which keeps them above the background.
void SettingsMenuController::MoveToLayer(int layer) {
    const int order = layer + 1;
    panel->sortingOrder = order;
    if (auto* body = panel->FindChild("body")) {
        // The cast is unchecked, so the panel's child named "body" has to be a Sprite.
        static_cast<platform::Sprite*>(body)->sortingOrder = order;
    }
    headlineText->sortingOrder = order + 2;
    soundLabel->sortingOrder = order + 2;
    musicLabel->sortingOrder = order + 2;
    soundSlider->SetOrder(order + 2);
    musicSlider->SetOrder(order + 2);
    for (platform::Button* button : Buttons()) {
        button->SetOrder(order + 2);
    }
}

void SettingsMenuController::SetSettingsButtonActive(bool active) {
    if (settingsButton) {
        settingsButton->SetColors(active ? kActiveSettingsButton : menu_widgets::kButtonColor,
                                  menu_widgets::kTextColor);
    }
}

// Asks the account services instead of the preferences, so the caption shows the actual sign-in
// state; the button offers the opposite action.
void SettingsMenuController::SetSignInText() {
    googlePlayButtonText->text = LocManager::GetText(
        platform::AccountServices::Get().HasSignedInAccount() ? "button.googleplay.logout"
                                                              : "button.googleplay.login");
}

// Reads the stored mode, not the window itself. If nothing is stored yet the game counts as
// windowed and the caption says that full screen is off.
void SettingsMenuController::SetFullScreenText() {
    const bool windowed = platform::PreferenceStore::Get().GetBool("isWindowedMode", true);
    fullScreenButtonText->text =
        LocManager::GetText(windowed ? "settings.fullscreen.off" : "settings.fullscreen.on");
}

void SettingsMenuController::OnSoundSliderScrolled(float amount) {
    AudioManager::OnVolumeSliderScrolled(AudioManager::VolumeType::Sound, amount);
}

void SettingsMenuController::OnMusicSliderScrolled(float amount) {
    AudioManager::OnVolumeSliderScrolled(AudioManager::VolumeType::Music, amount);
}

// Flips the stored flag and applies it at once: switching energy save on caps the frame rate at
// 30, switching it off returns it to 60.
void SettingsMenuController::ToggleEnergySave() {
    auto& store = platform::PreferenceStore::Get();
    const bool energySave = !store.GetBool("energySave");
    store.SetBool("energySave", energySave);
    store.Save();
    energySaveButtonText->text =
        LocManager::GetText(energySave ? "button.energysaveon" : "button.energysaveoff");
    platform::Time::SetTargetFrameRate(energySave ? 30 : 60);
}

// Replays the tutorial by clearing the flag for its introduction and choosing the tutorial mode.
// Both are saved before the game scene is requested. Without progress data nothing happens at all.
void SettingsMenuController::Tutorial() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return;
    }
    progress->generalSaveData.hasShownTutorialIntroduction = false;
    progress->currentGameMode = GameBoardState::GameMode::tutorial;
    progress->Save(false, false);
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("GameScene", 350);
    }
}

// A repeated call returns early, so the hiding is not started twice.
void SettingsMenuController::Close() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    SetSettingsButtonActive(false);
    run_menus::ToggleDisplay(this, false, true);
}

// Hides this menu before the chooser opens, and hands over the parent so that the chooser need not
// hang under the menu being hidden.
void SettingsMenuController::Language() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    SetSettingsButtonActive(false);
    run_menus::ToggleDisplay(this, false, false);
    SettingsHooks::OpenLanguageChooser(parent());
}

void SettingsMenuController::Manual() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    SetSettingsButtonActive(false);
    run_menus::ToggleDisplay(this, false, false);
    // The manual becomes a sibling of this menu; a menu without a parent has to carry it itself.
    platform::SceneObject* under = parent() ? parent() : this;
    under->CreateChild<ManualMenuController>()->Display();
}

// Signed out, the press starts a sign-in and requests no save; a successful sign-in then leads to
// OnPlayerConnected. Signed in, it requests the save with the confirmation message.
void SettingsMenuController::SaveCloud() {
    if (!platform::AccountServices::Get().HasSignedInAccount()) {
        GooglePlayLogin();
        return;
    }
    SettingsHooks::SaveCurrentStateToCloud(true);
}

// The callback holds an ObjectRef instead of a plain this, because the menu may be destroyed
// before the answer arrives. Preferences and the hook are handled either way; only the caption
// needs the menu.
void SettingsMenuController::GooglePlayLogin() {
    platform::ObjectRef<SettingsMenuController> self(this);
    platform::AccountServices::Get().SignIn([self](
                                                const platform::AccountServices::SignInResult& r) {
        platform::Log::Message("Sign In StatusCode: {}", r.statusCode);
        if (r.succeeded) {
            platform::Log::Message("SignIn Succeeded");
            auto& store = platform::PreferenceStore::Get();
            // The two flags are written as a pair with opposite values; signing out writes them
            // the other way round.
            store.SetBool("authBefore", true);
            store.SetBool("autoConnectDisabled", false);
            store.Save();
            if (self) {
                self->googlePlayButtonText->text = LocManager::GetText("button.googleplay.logout");
            }
            SettingsHooks::OnPlayerConnected();
            return;
        }
        // A failed sign-in leaves preferences and caption as they were and shows the service's
        // error message.
        platform::ShowAlert("Google Play",
                            LocManager::GetText("error.authFailed") + " -> " + r.errorMessage,
                            LocManager::GetText("button.ok"));
    });
}

// Signed out, this is the same as GooglePlayLogin. Signed in, it signs out, and the preferences
// and caption change only once the service calls back.
void SettingsMenuController::ToggleGooglePlay() {
    platform::AccountServices& services = platform::AccountServices::Get();
    if (!services.HasSignedInAccount()) {
        GooglePlayLogin();
        return;
    }
    platform::ObjectRef<SettingsMenuController> self(this);
    services.SignOut([self] {
        auto& store = platform::PreferenceStore::Get();
        store.SetBool("authBefore", false);
        store.SetBool("autoConnectDisabled", true);
        store.Save();
        if (self) {
            self->googlePlayButtonText->text = LocManager::GetText("button.googleplay.login");
        }
    });
}

// Asks the window for the opposite of its current mode, then rereads the stored mode for the
// caption, so the switch has to come first.
void SettingsMenuController::ToggleFullScreen() {
    DesktopHelper* desktop = DesktopHelper::Instance();
    if (!desktop || !desktop->windowResizeManager) {
        return;
    }
    WindowResizeManager* window = desktop->windowResizeManager;
    window->ToggleFullScreen(!window->fullscreenIsActive);
    SetFullScreenText();
}

void SettingsMenuController::Quit() {
    if (platform::App* app = platform::App::Instance()) {
        app->Quit();
    }
}
