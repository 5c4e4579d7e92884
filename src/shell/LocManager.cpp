/*
 * Looks up texts in the localisation tables and decides which font a text needs in the current
 * language. Three languages have a font slot, and an empty slot means that a text keeps its own
 * font. A language is set first, then its slot is filled, and CheckFontLoad clears the slots of
 * the other languages. CheckFontForText reads the slot that is left.
 */
#include "shell/LocManager.h"

#include <algorithm>

#include "data/AssetPaths.h"
#include "platform/Font.h"
#include "platform/Localisation.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "view/TextTooltip.h"

void LocManager::Awake() {
    // A second manager stops here, before it is kept across scenes or fills a slot.
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
    // Like a template holding all three fonts: the start-up's CheckFontLoad drops the others.
    for (const char* languageName : {"Russian", "Japanese", "ChineseSimplified"}) {
        FillSlot(languageName);
    }
}

bool LocManager::IsSupported(std::string_view languageName) {
    return std::find(supportedLanguages.begin(), supportedLanguages.end(), languageName) !=
           supportedLanguages.end();
}

namespace {

platform::Localisation& Texts() {
    platform::Localisation& texts = platform::Localisation::Get();
    // The folder is set only while none is, so one chosen earlier stays in force.
    if (texts.folder().empty()) {
        texts.SetFolder(AssetDirectory() / "localisation");
    }
    return texts;
}

}  // namespace

std::string LocManager::GetText(std::string_view key) {
    return Texts().Text(key);
}

std::string LocManager::GetText(std::string_view key, std::string_view languageName) {
    return Texts().Text(key, languageName);
}

void LocManager::SetCurrentLanguage(std::string_view languageName) {
    if (!IsSupported(languageName)) {
        platform::Log::Warning("unknown language \"{}\"; keeping {}", languageName, language);
        return;
    }
    // Only the texts switch here. The font slots follow when LoadFont or CheckFontLoad runs next.
    language = languageName;
    platform::Localisation::Get().SetLanguage(language);
}

namespace {

// A language font: the resource name it is registered under and the Debian font file behind
// it (DejaVu Sans for Cyrillic, Noto Sans CJK for Japanese and Chinese).
struct LanguageFont {
    std::string_view language;
    const char* resource;
    const char* file;
};
constexpr LanguageFont kLanguageFonts[] = {
    {"Russian", "Russian SDF", "DejaVuSans.ttf"},
    {"Japanese", "Japanese SDF", "NotoSansCJK-Regular.ttc"},
    {"ChineseSimplified", "chinese SDF", "NotoSansCJK-Regular.ttc"},
};

const LanguageFont* FontOf(std::string_view languageName) {
    for (const LanguageFont& font : kLanguageFonts) {
        if (font.language == languageName) {
            return &font;
        }
    }
    // Null stands for a language without a row, such as English or German.
    return nullptr;
}

}  // namespace

std::string& LocManager::SlotOf(std::string_view languageName) {
    if (languageName == "Russian") {
        return RussianFont;
    }
    if (languageName == "Japanese") {
        return JapaneseFont;
    }
    // Any other name ends up here, "English" too, so callers check FontOf first or pass a name
    // from the table.
    return ChineseSimplified;
}

void LocManager::LoadFont(const std::string& languageName) {
    platform::Log::Message("Load: {}", languageName);
    // The current language has to be set before this: loading "Japanese" while "Russian" is
    // current fills the slot, and the check below empties it again.
    FillSlot(languageName);
    CheckFontLoad();
}

void LocManager::FillSlot(std::string_view languageName) {
    if (const LanguageFont* font = FontOf(languageName)) {
        if (platform::Font::Get().PathOf(font->file).empty()) {
            platform::Log::Warning("the font {} of {} is not installed; its slot stays empty",
                                   font->file, languageName);
        } else {
            platform::RichText::RegisterFace(font->resource, platform::Font::Face{font->file});
            SlotOf(languageName) = font->resource;
        }
    }
}

void LocManager::CheckFontLoad() {
    platform::Log::Message("CURRENT: {}", language);
    for (const LanguageFont& font : kLanguageFonts) {
        if (font.language != language) {
            SlotOf(font.language).clear();
        }
    }
}

const std::string& LocManager::CurrentLanguageFont() const {
    // The result is a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    if (!FontOf(language)) {
        return none;
    }
    return const_cast<LocManager*>(this)->SlotOf(language);
}

void LocManager::CheckFontForText(platform::RichText* text, bool isTooltipUpdate) {
    // The reset comes first because a change from Japanese to English yields no font below, and
    // the box would otherwise keep the Japanese one.
    if (isTooltipUpdate) {
        if (TextTooltipManager* tooltips = TextTooltipManager::Instance()) {
            if (tooltips->textTooltipBoxController && tooltips->textTooltipBoxController->text) {
                tooltips->textTooltipBoxController->text->fontName = CanelaLight;
            }
        }
    }
    const std::string& font = CurrentLanguageFont();
    if (text && !font.empty() && text->fontName != font) {
        text->fontName = font;
    }
}
