#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

// The languages of the game and the one in use.
class LocManager : public platform::SceneObject, public platform::SingleInstance<LocManager> {
public:
    // The localisation library's language names, as stored under "language".
    static constexpr std::array<std::string_view, 6> supportedLanguages{
        "English", "German", "Spanish", "Russian", "Japanese", "ChineseSimplified"};
    static constexpr std::string_view defaultLanguage = "English";

    LocManager() : platform::SceneObject("LocManager") {}
    void Awake() override;

    static bool IsSupported(std::string_view languageName);

    // The text of a key in the current language; a key the language lacks shows the English
    // text, or the key when English lacks it too (logged once). The tables are the shipped ones
    // unless a test pointed the lookup elsewhere.
    static std::string GetText(std::string_view key);
    // The text of a key in the named language (the glossary reads "English").
    static std::string GetText(std::string_view key, std::string_view languageName);

    // An unsupported name leaves the current language as it is (logged).
    void SetCurrentLanguage(std::string_view languageName);
    const std::string& currentLanguage() const { return language; }

    // Keeps only the font of the current language. Until fonts exist, it records which one
    // that is.
    void CheckFontLoad();
    const std::string& loadedFontLanguage() const { return fontLanguage; }

private:
    std::string language{defaultLanguage};
    std::string fontLanguage;
};
