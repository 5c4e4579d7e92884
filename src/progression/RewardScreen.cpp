/*
 * Moves a reward panel between a place above the camera's view and its middle, and builds the
 * panel's texts and buttons. PlaceHidden and the two slides set the position, and once a slide in
 * has finished, Update holds the panel at the view's centre. Two flags govern this: isShown says
 * the panel has arrived, isAside suspends the centring while the equipment view has its turn. Each
 * move first kills the tweens on the screen, so that one movement at a time controls the position.
 */
#include "progression/RewardScreen.h"

#include "equipment/EquipmentMenuController.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Ease.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "shell/AudioManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

RewardScreen::RewardScreen(std::string menuName) : StandInMenu(std::move(menuName)) {
    layout = CreateChild<platform::SceneObject>("layout");
}

platform::Vector3 RewardScreen::ViewCentre() {
    platform::Vector3 centre{0, 0, 0};
    if (platform::App* app = platform::App::Instance()) {
        centre = app->camera().position;
    }
    // The camera's depth is dropped, so the screen stays at z 0 whatever the camera's own z is.
    centre.z = 0;
    return centre;
}

void RewardScreen::OpenScreen() {
    Open();
    HidePanel();
}

void RewardScreen::PlaceHidden() {
    isShown = false;
    platform::Tween::Kill(this);
    SetPosition(ViewCentre() + platform::Vector3{0, UIUtility::hiddenMenuHeight, 0});
}

void RewardScreen::OpenAsMenu() {
    // Has to be paired with CloseAsMenu, which turns the same tag back on; otherwise the buttons
    // stay off after the screen.
    UIUtility::ToggleButtons(false, "button");
    AudioManager::Play(AudioManager::SoundEvent::MenuOpen);
}

void RewardScreen::CloseAsMenu() {
    AudioManager::Play(AudioManager::SoundEvent::MenuClose);
    UIUtility::ToggleButtons(true, "button");
}

platform::Routine RewardScreen::CoSlideIn(float seconds) {
    // Cleared before the tween starts, or Update would put the screen in the centre on the next
    // frame and the slide would not be seen.
    isShown = false;
    platform::Tween::Kill(this);
    co_await platform::Tween::Move(this, ViewCentre(), seconds).SetEase(platform::Ease::OutSine);
    // Set after the move has arrived. The target was read when the slide began, so a camera that
    // moved meanwhile is made up for by the next Update.
    isShown = true;
}

platform::Routine RewardScreen::CoSlideOut(float seconds, bool backInEase) {
    isShown = false;
    platform::Tween::Kill(this);
    // The target lies hiddenMenuHeight above the view's present centre, the same place PlaceHidden
    // uses, so a later CoSlideIn starts from there.
    co_await platform::Tween::Move(
        this, ViewCentre() + platform::Vector3{0, UIUtility::hiddenMenuHeight, 0}, seconds)
        .SetEase(backInEase ? platform::Ease::InBack : platform::Ease::OutSine);
}

void RewardScreen::Update() {
    StandInMenu::Update();
    // The table may still be moving under the screen: it keeps to the middle of the view.
    if (isShown && !isAside) {
        SetPosition(ViewCentre());
    }
}

platform::Routine RewardScreen::CoShowPayerEquipment() {
    // Covers the whole detour. isShown alone would not do: it is still set during the first short
    // pause and is set again before the last one.
    isAside = true;
    co_await platform::WaitForSeconds{0.2f};
    co_await CoSlideOut(0.3f);
    co_await platform::WaitForSeconds{0.2f};
    co_await EquipmentMenuController::CoOpen(EquipmentMenuController::viewTemplate, nullptr, false,
                                             false, false);
    co_await CoSlideIn(1.0f);
    co_await platform::WaitForSeconds{0.2f};
    isAside = false;
}

platform::Text* RewardScreen::AddText(const std::string& objectName, platform::Vector3 at,
                                      float fontSize, bool bold) {
    // Texts sit at baseLayer + 4, which is 304, and buttons at baseLayer + 6, which is 306, so a
    // button is drawn over a text it overlaps.
    platform::Text* text = menu_widgets::MakeText(*layout, objectName, at, fontSize, baseLayer + 4,
                                                  {}, menu_widgets::kTextColor);
    text->bold = bold;
    return text;
}

platform::RichText* RewardScreen::AddRichText(const std::string& objectName, platform::Vector3 at,
                                              float fontSize) {
    auto* text = layout->CreateChild<platform::RichText>(objectName);
    text->localPosition = at;
    text->fontSize = fontSize;
    text->sortingOrder = baseLayer + 4;
    text->SetColor(menu_widgets::kTextColor);
    return text;
}

platform::Button* RewardScreen::AddScreenButton(const std::string& objectName, platform::Vector3 at,
                                                platform::Vector2 size, float fontSize,
                                                std::function<void()> onClick) {
    // The tag differs from the "button" that OpenAsMenu switches off, so the screen's own buttons
    // keep reacting while it is open.
    return menu_widgets::MakeButton(*layout, objectName, at, size, {}, fontSize, baseLayer + 6,
                                    std::move(onClick), screenButtonTag);
}
