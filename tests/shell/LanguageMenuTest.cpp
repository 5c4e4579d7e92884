/*
 * Starts the game in a stored language, opens the language chooser and checks what browsing,
 * closing and confirming do to the preference, the texts and the font slots. StartIn has to run
 * first, because it fills the two pointers the tests work with. Moving the slider changes just the
 * chooser's preview; Confirm stores the choice, switches the fonts and loads the main scene again.
 * That reload destroys the chooser, so the switch test follows it through an ObjectRef.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/App.h"
#include "platform/PreferenceStore.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "shell/FontChanger.h"
#include "shell/LanguageMenuController.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "support/Harness.h"
#include "view/TextTooltip.h"

namespace {

using testing_support::Harness;

// The game started in a language, on the main screen, with the chooser open.
class LanguageMenuTest : public ::testing::Test {
protected:
    // The preference is written before the splash scene loads, since the start-up takes its
    // language from there. The two asserts make sure the game really reached the main scene in
    // that language before the chooser opens on top of it.
    void StartIn(const std::string& language) {
        platform::PreferenceStore::Get().SetString("language", language);
        h.LoadScene("SplashScene");
        h.Advance(2);
        ASSERT_EQ(LoadManager::Instance()->GetCurrentScene(), "MainScene");
        localisation = LocManager::Instance();
        ASSERT_EQ(localisation->currentLanguage(), language);
        menu = LanguageMenuController::Open();
        h.Advance(1.2);
    }

    platform::RichText* TooltipText() const {
        return TextTooltipManager::Instance()->textTooltipBoxController->text;
    }

    // The font name is set before the FontChanger is added, because the FontChanger replaces it as
    // it is created. With no language font in use the given name stays, which is how the English
    // case ends up with its own font.
    platform::RichText* MakeText(const std::string& font) {
        auto* text = platform::SceneManager::Get().sceneRoot().CreateChild<platform::RichText>();
        text->fontName = font;
        text->CreateChild<FontChanger>();
        return text;
    }

    Harness h;
    LocManager* localisation = nullptr;
    LanguageMenuController* menu = nullptr;
};

TEST_F(LanguageMenuTest, BrowsingAndClosingChangesNothing) {
    StartIn("German");
    EXPECT_EQ(menu->descText->text, "Deutsch");
    EXPECT_EQ(menu->headlineText->text, "Sprache");
    EXPECT_EQ(menu->selectedLanguage, LanguageMenuController::Languages::German);
    // Rounding would give 5 here; the expected language is the one with value 4.
    menu->OnLanguageSliderScrolled(4.7f);
    EXPECT_EQ(menu->selectedLanguage, LanguageMenuController::Languages::Japanese)
        << "the slider's value is cut to a whole number";
    EXPECT_EQ(menu->descText->text, "日本語");
    // Rendered while the Japanese name is still previewed, so the screenshot shows its glyphs.
    h.app().RenderNow();
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "language-menu.png").string()));
    menu->Close();
    h.Advance(1.5);
    EXPECT_EQ(platform::PreferenceStore::Get().GetString("language"), "German");
    EXPECT_EQ(localisation->currentLanguage(), "German");
    EXPECT_EQ(LocManager::GetText("button.language"), "Sprache");
    // Previewing Japanese loaded no font: the slot is filled by a confirmed switch or at start-up.
    EXPECT_EQ(localisation->JapaneseFont, "");
    EXPECT_FALSE(LoadManager::Instance()->isLoading());
}

// One switch and what it must leave behind. An empty slot string means that no font is held for
// that language, and at most one slot is filled per case. The tooltip's font is also the one
// expected of a text made after the switch.
struct SwitchCase {
    std::string name;
    std::string from;
    LanguageMenuController::Languages to;
    std::string toName;
    // The slots filled after the switch, in the order Russian, Japanese, Chinese.
    std::string russian;
    std::string japanese;
    std::string chinese;
    // The tooltip box's font after the switch.
    std::string tooltipFont;
    std::string headline;
};

class LanguageSwitch : public LanguageMenuTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(LanguageSwitch, ConfirmStoresSwitchesTheFontsAndReloadsTheMainScreen) {
    const SwitchCase& c = GetParam();
    StartIn(c.from);
    // A text of the old scene keeps the font it was made with.
    platform::RichText* before = MakeText("");
    const std::string fontBefore = before->fontName;
    // The reload destroys the chooser and would leave the plain pointer dangling; the reference
    // reads as null instead.
    platform::ObjectRef<LanguageMenuController> chooser(menu);
    menu->OnLanguageSliderScrolled(static_cast<float>(static_cast<int>(c.to)));
    menu->Confirm();
    EXPECT_TRUE(LoadManager::Instance()->isLoading()) << "the main screen is built again";
    // Checked before any frame runs, while the old scene and its text still exist.
    EXPECT_EQ(before->fontName, fontBefore);
    EXPECT_EQ(TooltipText()->fontName, c.tooltipFont) << "the long-lived tooltip is reset now";
    h.Advance(2);
    EXPECT_EQ(LoadManager::Instance()->GetCurrentScene(), "MainScene");
    EXPECT_EQ(chooser.Get(), nullptr) << "the reload took the chooser away";
    // A second store opened on the same folder reads what was saved there, so this proves that the
    // choice reached the disk and not just the running store.
    platform::PreferenceStore reread(h.dataFolder());
    EXPECT_EQ(reread.GetString("language"), c.toName);
    EXPECT_EQ(localisation->currentLanguage(), c.toName);
    EXPECT_EQ(LocManager::GetText("button.language"), c.headline);
    EXPECT_EQ(localisation->RussianFont, c.russian);
    EXPECT_EQ(localisation->JapaneseFont, c.japanese);
    EXPECT_EQ(localisation->ChineseSimplified, c.chinese);
    // Texts made from now on follow the new language's font, or keep their own.
    EXPECT_EQ(MakeText("Canela-LightItalic SDF")->fontName, c.tooltipFont);
}

using Languages = LanguageMenuController::Languages;

// The cases cover no change at all, leaving a language with its own font, entering one, and going
// from one to another. In the Japanese to Chinese case the Japanese slot starts filled and must
// end empty while the Chinese one is filled.
INSTANTIATE_TEST_SUITE_P(
    LanguageMenu, LanguageSwitch,
    ::testing::Values(SwitchCase{"TheSameLanguageStillReloads", "English", Languages::English,
                                 "English", "", "", "", "Canela-LightItalic SDF", "Language"},
                      SwitchCase{"RussianToGermanEmptiesTheRussianSlot", "Russian",
                                 Languages::German, "German", "", "", "", "Canela-LightItalic SDF",
                                 "Sprache"},
                      SwitchCase{"EnglishToJapaneseLoadsItsFont", "English", Languages::Japanese,
                                 "Japanese", "", "Japanese SDF", "", "Japanese SDF", "言語"},
                      SwitchCase{"JapaneseToChineseSwapsTheFonts", "Japanese",
                                 Languages::ChineseSimplified, "ChineseSimplified", "", "",
                                 "chinese SDF", "chinese SDF", "语言"},
                      SwitchCase{"SpanishToRussian", "Spanish", Languages::Russian, "Russian",
                                 "Russian SDF", "", "", "Russian SDF", "Язык"}),
    [](const auto& testCase) { return testCase.param.name; });

TEST(LanguageFonts, TheStartUpKeepsOnlyTheCurrentLanguagesFont) {
    Harness h;
    platform::PreferenceStore::Get().SetString("language", "Russian");
    h.LoadScene("SplashScene");
    // Two frames are enough for the slots to be settled, so the main scene is not awaited.
    h.StepFrames(2);
    const LocManager& localisation = *LocManager::Instance();
    EXPECT_EQ(localisation.RussianFont, "Russian SDF");
    EXPECT_EQ(localisation.JapaneseFont, "");
    EXPECT_EQ(localisation.ChineseSimplified, "");
    EXPECT_EQ(localisation.CurrentLanguageFont(), "Russian SDF");
}

}  // namespace
