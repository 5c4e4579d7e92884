#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

namespace platform {
class RichText;
}  // namespace platform

// The languages of the game, the one in use, and the fonts of the languages whose script the
// texts' own fonts cannot show (Russian, Japanese, Chinese).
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

    // The font slots: the registered face name of each language's font, empty when the
    // font is not loaded. The manager starts with all three and drops the unneeded ones.
    std::string RussianFont;
    std::string JapaneseFont;
    std::string ChineseSimplified;
    // The keyword tooltip text's own font.
    std::string CanelaLight = "Canela-LightItalic SDF";

    // Loads the font of "Russian", "Japanese" or "ChineseSimplified" into its slot (other
    // languages have none), then CheckFontLoad.
    void LoadFont(const std::string& languageName);
    // Keeps only the current language's font slot filled.
    void CheckFontLoad();
    // Gives a text the current language's font when that language has one; with
    // isTooltipUpdate the keyword tooltip box's text first gets its default font back.
    void CheckFontForText(platform::RichText* text, bool isTooltipUpdate);
    // The font a text of the current language gets; empty when its own font serves.
    const std::string& CurrentLanguageFont() const;

private:
    std::string& SlotOf(std::string_view languageName);
    void FillSlot(std::string_view languageName);

    std::string language{defaultLanguage};
};
