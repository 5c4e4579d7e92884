/*
 * Expands tagged text in six languages, stacks the paragraphs down one picture and saves it. Each
 * paragraph passes through TextUtility into a RichText label, whose measured height decides where
 * the next one starts. The checks afterwards ask only for at least one line and one link in each
 * label, plus the ids at both ends of the English paragraph.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Localisation.h"
#include "platform/Renderer.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "support/Harness.h"
#include "view/TextUtility.h"

namespace {

struct Paragraph {
    const char* language;
    const char* text;
};

// Every tag the game writes, in each language's script, expanded and laid out as on a card; the
// picture is left in the test output for review.
TEST(RichTextScreenshot, EveryTagInTheSixLanguages) {
    testing_support::Harness h;
    TextUtility::InstallTextLayer();
    platform::App& app = h.app();
    app.camera().orthographicSize = 640;
    app.camera().backgroundColor = {0.12f, 0.10f, 0.10f, 1};
    const std::vector<Paragraph> paragraphs{
        {"English",
         "Deal [3] #PhysicalDamageIcon and [2] #FireDamageIcon to the #First #MonsterIcon. "
         "#Consume<br><color=#ColorGold>Gold</color> #GoldIcon, <s>struck</s>, "
         "<alpha=#80>faint</alpha>, <size=60%>small</size>, {italic}, #HealthIcon #WhiteHealthIcon "
         "#EnergyIcon #Top #Right #Bottom #Left"},
        {"German",
         "Verursache [4] #IceDamageIcon und #FreezeIcon. #Discard: #BleedIcon #CurseIcon"},
        {"Spanish",
         "Inflige [5] #LightningDamageIcon a cada #MonsterOrObstacleIcon. #Strike #ShockIcon"},
        {"Russian", "Нанесите [3] #PhysicalDamageIcon следующему #MonsterIcon. #End: #BurnIcon"},
        {"Japanese",
         "次の#MonsterIconに[3]#FireDamageIconを与える。#Consume #TreasureIcon #BossIcon"},
        {"ChineseSimplified",
         "对下一个#MonsterIcon造成[2]#IceDamageIcon。#Start #SpellIcon #ItemIcon #AllyIcon"},
    };
    auto& root = platform::SceneManager::Get().sceneRoot();
    std::vector<platform::RichText*> texts;
    float y = 560;
    for (const Paragraph& paragraph : paragraphs) {
        // The language is set before the text is expanded and laid out, so both steps run under
        // the paragraph's own language.
        platform::Localisation::Get().SetLanguage(paragraph.language);
        auto* text = root.CreateChild<platform::RichText>();
        text->text = TextUtility::GetTextWithIcons(paragraph.text, true);
        text->fontSize = 24;
        text->wrapWidth = 640;
        text->pivot = {0.5f, 1};
        // Layout is forced now because the size is needed within this pass to place the next
        // paragraph, before any frame has run.
        text->ForceLayout();
        text->localPosition = {0, y, 0};
        // With the pivot at the top centre, y is the paragraph's upper edge. One that starts at
        // 560 and is 100 tall puts the next at 560 - 100 - 40 = 420.
        y -= text->size().y + 40;
        texts.push_back(text);
    }
    // The language is switched back before the assertions, so a failing one cannot return early
    // and leave the last paragraph's language set.
    platform::Localisation::Get().SetLanguage(platform::Localisation::fallbackLanguage);
    h.StepFrames(1);
    app.RenderNow();
    ASSERT_TRUE(app.SaveScreenshot((h.OutputFolder() / "rich-text-languages.png").string()));

    for (const platform::RichText* text : texts) {
        EXPECT_GE(text->lineCount(), 1);
        EXPECT_FALSE(text->links().empty());
    }
    // The English paragraph's first link is the physical damage icon, the last the energy icon.
    const auto links = texts.front()->links();
    EXPECT_EQ(links.front().id, "25");
    EXPECT_EQ(links.back().id, "29");
}

}  // namespace
