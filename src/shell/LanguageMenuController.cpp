#include "shell/LanguageMenuController.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/TextTooltip.h"
#include "view/UIUtility.h"

namespace {

// The chooser's own buttons: the opening routine switches the "button" ones off.
constexpr const char* kButtonTag = "languageMenuButton";
constexpr float kSliderWidth = 760;
constexpr int kMainSceneLayer = 350;

platform::RichText* MakeRichText(platform::SceneObject& parent, const char* name,
                                 platform::Vector3 at, float fontSize) {
    auto* text = parent.CreateChild<platform::RichText>(name);
    text->localPosition = at;
    text->fontSize = fontSize;
    text->wrapWidth = 860;
    text->SetColor(menu_widgets::kTextColor);
    return text;
}

float StopX(int index) {
    return -kSliderWidth / 2 +
           kSliderWidth * static_cast<float>(index) / (LanguageMenuController::languageCount - 1);
}

}  // namespace

LanguageMenuController::LanguageMenuController() : platform::SceneObject(menuName) {
    using namespace menu_widgets;
    MakeBlocker(*this, {0, 0, 0, 0.55f}, 0);
    canvas = MakePanel(*this, "canvas", {}, {1000, 760}, 0);
    headlineText = MakeRichText(*canvas, "headlineText", {0, 280, 0}, 64);
    descText = MakeRichText(*canvas, "descText", {0, 120, 0}, 56);
    MakeSprite(*canvas, "sliderTrack", {0, -30, 0}, {kSliderWidth, 10}, kPanelEdgeColor, 0);
    for (int index = 0; index < languageCount; ++index) {
        platform::Button* stop = MakeButton(
            *canvas, "languageStop" + std::to_string(index), {StopX(index), -30, 0}, {90, 90}, "",
            20, 0, [this, index] { OnLanguageSliderScrolled(static_cast<float>(index)); },
            kButtonTag);
        languageSlider.push_back(stop);
    }
    sliderKnob =
        MakeSprite(*canvas, "sliderKnob", {StopX(0), -30, 0}, {56, 56}, kAccentButtonColor, 0);
    MakeButton(
        *canvas, "previousButton", {-450, 120, 0}, {80, 110}, "<", 56, 0,
        [this] { OnLanguageSliderScrolled(std::max(0.0f, languageSliderValue - 1)); }, kButtonTag);
    MakeButton(
        *canvas, "nextButton", {450, 120, 0}, {80, 110}, ">", 56, 0,
        [this] {
            OnLanguageSliderScrolled(
                std::min(static_cast<float>(languageCount - 1), languageSliderValue + 1));
        },
        kButtonTag);
    okButton = MakeButton(
        *canvas, "okButton", {-200, -240, 0}, {340, 130}, "", 48, 0, [this] { Confirm(); },
        kButtonTag);
    okButton->SetColors(kAccentButtonColor, kTextColor);
    okButtonText = MakeRichText(*okButton, "okButtonText", {}, 48);
    closeButton = MakeButton(
        *canvas, "closeButton", {200, -240, 0}, {340, 130}, "", 48, 0, [this] { Close(); },
        kButtonTag);
    MoveToLayer(sortingOrder - 1);
}

LanguageMenuController* LanguageMenuController::Open() {
    auto* menu = platform::SceneManager::Get().sceneRoot().CreateChild<LanguageMenuController>();
    // Laid out in the menus' units, scaled to the view like the main screen's own menus.
    menu->localScale =
        platform::Vector3::One() * (UIUtility::viewHeight / UIUtility::GetScreenHeight());
    menu->Display();
    return menu;
}

void LanguageMenuController::Display() {
    name = menuName;
    MoveToLayer(150);
    localPosition = {0, UIUtility::hiddenMenuHeight, 0};
    LocManager* localisation = LocManager::Instance();
    const std::string current =
        localisation ? localisation->currentLanguage() : std::string(LocManager::defaultLanguage);
    platform::Log::Message("{}", current);
    descText->text = LocManager::GetText("button." + current);
    okButtonText->text = LocManager::GetText("button.ok");
    headlineText->text = LocManager::GetText("button.language");
    closeButton->label()->text = LocManager::GetText("button.close");
    for (platform::RichText* text : {descText, okButtonText, headlineText}) {
        if (localisation) {
            localisation->CheckFontForText(text, false);
        }
    }
    const auto stored =
        platform::EnumFromName<Languages>(platform::PreferenceStore::Get().GetString("language"));
    selectedLanguage = stored.value_or(Languages::English);
    languageSliderValue = static_cast<float>(static_cast<int>(selectedLanguage));
    sliderKnob->localPosition.x = StopX(static_cast<int>(selectedLanguage));
    isOpen = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, true, true, true), "CoToggleDisplay");
}

void LanguageMenuController::ShowSelected() {
    const int index = static_cast<int>(selectedLanguage);
    sliderKnob->localPosition.x = StopX(index);
    descText->text = LocManager::GetText("button." + platform::EnumNameString(selectedLanguage));
}

void LanguageMenuController::OnLanguageSliderScrolled(float index) {
    const int whole = std::clamp(static_cast<int>(index), 0, languageCount - 1);
    languageSliderValue = static_cast<float>(whole);
    selectedLanguage = static_cast<Languages>(whole);
    ShowSelected();
}

void LanguageMenuController::Confirm() {
    const std::string language = platform::EnumNameString(selectedLanguage);
    auto& store = platform::PreferenceStore::Get();
    store.SetString("language", language);
    store.Save();
    platform::Log::Message("{}", language);
    platform::Log::Message("LOC :{}", language);
    if (LocManager* localisation = LocManager::Instance()) {
        localisation->SetCurrentLanguage(language);
        localisation->LoadFont(language);
        TextTooltipManager* tooltips = TextTooltipManager::Instance();
        platform::RichText* tooltipText = tooltips && tooltips->textTooltipBoxController
                                              ? tooltips->textTooltipBoxController->text
                                              : nullptr;
        localisation->CheckFontForText(tooltipText, true);
    }
    // The reload takes the chooser away with the scene.
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("MainScene", kMainSceneLayer);
    }
}

void LanguageMenuController::Close() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true), "CoToggleDisplay");
}

void LanguageMenuController::Update() {
    if (!isOpen) {
        return;
    }
    const auto& input = platform::Input::Get();
    if (input.GetKeyDown(platform::Input::Key::Left)) {
        OnLanguageSliderScrolled(std::max(0.0f, languageSliderValue - 1));
    } else if (input.GetKeyDown(platform::Input::Key::Right)) {
        OnLanguageSliderScrolled(
            std::min(static_cast<float>(languageCount - 1), languageSliderValue + 1));
    }
}

void LanguageMenuController::MoveToLayer(int layer) {
    sortingOrder = layer + 1;
    // The panel and everything on it draw above the shade behind it, in tree order.
    std::vector<platform::SceneObject*> pending{this};
    while (!pending.empty()) {
        platform::SceneObject* object = pending.back();
        pending.pop_back();
        if (auto* sprite = dynamic_cast<platform::Sprite*>(object)) {
            sprite->sortingOrder = sortingOrder + (sprite->name == "shadow"   ? -1
                                                   : sprite->name == "canvas" ? 0
                                                                              : 1);
        }
        if (auto* text = dynamic_cast<platform::RichText*>(object)) {
            text->sortingOrder = sortingOrder + 3;
        }
        if (auto* button = dynamic_cast<platform::Button*>(object)) {
            button->SetOrder(sortingOrder + 2);
        }
        for (const auto& child : object->children()) {
            pending.push_back(child.get());
        }
    }
    if (sliderKnob) {
        sliderKnob->sortingOrder = sortingOrder + 4;
    }
}
