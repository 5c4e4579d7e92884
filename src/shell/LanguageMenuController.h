#pragma once

#include <string>
#include <vector>

#include "platform/NamedEnum.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
}  // namespace platform

#define TW_LANGUAGE_LIST(X) \
    X(English, 0)           \
    X(Spanish, 1)           \
    X(German, 2)            \
    X(Russian, 3)           \
    X(Japanese, 4)          \
    X(ChineseSimplified, 5)

// The language chooser: a slider over the six languages, each shown by its own name; confirm
// stores the language, switches the texts and fonts and builds the main screen again. Nothing
// changes until confirm. The settings menu opens it with LanguageMenuController::Open().
class LanguageMenuController : public platform::SceneObject {
public:
    // The value names are the localisation library's language names, as stored in "language".
    TW_ENUM_VALUED_DECLARE(Languages, TW_LANGUAGE_LIST)
    static constexpr const char* menuName = "LanguageMenu";
    static constexpr int languageCount = 6;

    LanguageMenuController();

    // Makes the chooser in the current scene and shows it.
    static LanguageMenuController* Open();

    platform::Sprite* canvas = nullptr;
    platform::RichText* headlineText = nullptr;
    platform::RichText* descText = nullptr;
    platform::RichText* okButtonText = nullptr;
    // The slider's stops, one per language in the order of Languages, with its knob.
    std::vector<platform::Button*> languageSlider;
    platform::Sprite* sliderKnob = nullptr;
    float languageSliderValue = 0;
    Languages selectedLanguage = Languages::English;
    bool isOpen = false;

    void Update() override;
    void Display();
    // The slider moved: the value cut to a whole number chooses the language shown.
    void OnLanguageSliderScrolled(float index);
    void Confirm();
    void Close();
    void MoveToLayer(int layer);

private:
    void ShowSelected();
    int sortingOrder = 151;
    platform::Button* okButton = nullptr;
    platform::Button* closeButton = nullptr;
};
