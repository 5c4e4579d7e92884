/*
 * Renders text labels without a window and checks the measured size, the pixels in the frame and
 * the log. Each test makes a Text under the scene root, steps a frame and renders, in that order,
 * before it reads drawnSize or pixels, since both describe the last render. The font object is
 * shared by the whole process, so a test that changes its search folders has to put them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/App.h"
#include "platform/Font.h"
#include "platform/Renderer.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"
#include "support/Harness.h"

using namespace platform;
using testing_support::Harness;

namespace {

// Pixels of the frame that are not the black background, inside a box around the centre.
int LitPixels(Renderer& renderer, int halfWidth, int halfHeight) {
    // The box is twice the half sizes wide and high and is not clipped to the frame, so callers
    // must pass sizes that fit inside it.
    const int centreX = renderer.width() / 2;
    const int centreY = renderer.height() / 2;
    int lit = 0;
    for (int y = centreY - halfHeight; y < centreY + halfHeight; ++y) {
        for (int x = centreX - halfWidth; x < centreX + halfWidth; ++x) {
            const Pixel pixel = renderer.ReadPixel(x, y);
            // One channel above 64 is enough, so text of any strong colour counts while faint edge
            // pixels do not.
            lit += (pixel.r > 64 || pixel.g > 64 || pixel.b > 64) ? 1 : 0;
        }
    }
    return lit;
}

struct Script {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* text;
    bool cjk;
};

class TextScripts : public ::testing::TestWithParam<Script> {};

TEST_P(TextScripts, DrawsGlyphsHeadlessInItsFont) {
    Harness h;
    ASSERT_TRUE(h.app().ok());
    auto* label = SceneManager::Get().sceneRoot().CreateChild<Text>();
    label->text = GetParam().text;
    label->fontSize = 0.5f;
    h.StepFrames(1);
    h.app().RenderNow();

    // A single CJK character decides this: the mixed sample counts as CJK although it also holds
    // Latin and Cyrillic letters.
    EXPECT_EQ(Font::ContainsCjk(GetParam().text), GetParam().cjk);
    EXPECT_FALSE(Font::Get().PathFor(GetParam().text, false).empty());
    EXPECT_GT(label->drawnSize().x, 0.5f);
    EXPECT_GT(LitPixels(*h.app().GetRenderer(), 200, 40), 100);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextScripts,
                         ::testing::Values(Script{"Latin", "Rusty Dagger", false},
                                           Script{"Cyrillic", "Ржавый кинжал", false},
                                           Script{"Japanese", "錆びた短剣", true},
                                           Script{"Chinese", "生锈的匕首", true},
                                           Script{"Mixed", "Boss 骨 Кость", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Text, TakesItsColourFromTheTintAndFades) {
    Harness h;
    auto* label = SceneManager::Get().sceneRoot().CreateChild<Text>();
    // A row of upright strokes, made wider by bold, guarantees that the one pixel row scanned
    // below crosses fully covered pixels.
    label->text = "IIIIIIII";
    label->bold = true;
    label->fontSize = 1.0f;
    label->SetColor({1, 0, 0, 1});
    h.StepFrames(1);
    h.app().RenderNow();
    Renderer& renderer = *h.app().GetRenderer();
    int red = 0;
    int other = 0;
    for (int x = renderer.width() / 2 - 200; x < renderer.width() / 2 + 200; ++x) {
        const Pixel pixel = renderer.ReadPixel(x, renderer.height() / 2);
        // Dim red edge pixels fall into neither count. Any noticeable green or blue counts as a
        // foreign colour.
        red += (pixel.r > 128 && pixel.g < 40 && pixel.b < 40) ? 1 : 0;
        other += (pixel.g > 40 || pixel.b > 40) ? 1 : 0;
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(other, 0);

    label->SetAlpha(0);
    h.StepFrames(1);
    h.app().RenderNow();
    EXPECT_EQ(LitPixels(renderer, 200, 60), 0);
}

TEST(Text, ShrinksToItsMaximumWidthAndBreaksLines) {
    Harness h;
    auto* label = SceneManager::Get().sceneRoot().CreateChild<Text>();
    label->text = "A rather long card name";
    label->fontSize = 0.4f;
    h.StepFrames(1);
    h.app().RenderNow();
    const Vector2 natural = label->drawnSize();
    // Guarantees that the limit of 1 set next really forces the text to shrink, to less than half
    // its width.
    ASSERT_GT(natural.x, 2.0f);

    label->maxWidth = 1.0f;
    h.StepFrames(1);
    h.app().RenderNow();
    EXPECT_FLOAT_EQ(label->drawnSize().x, 1.0f);
    // The height falls too, so the text is scaled down as a whole and not merely squeezed
    // sideways.
    EXPECT_LT(label->drawnSize().y, natural.y);

    // Zero lifts the limit, so the two lines are drawn at full size and their height can be
    // compared with that of the single line.
    label->maxWidth = 0;
    label->text = "one\ntwo";
    h.StepFrames(1);
    h.app().RenderNow();
    EXPECT_GT(label->drawnSize().y, 1.8f * natural.y);
}

TEST(Text, EmptyTextOrMissingFontsDrawNothing) {
    Harness h;
    auto* label = SceneManager::Get().sceneRoot().CreateChild<Text>();
    // The label has no text yet, which covers the empty case while the fonts can still be found.
    h.StepFrames(1);
    h.app().RenderNow();
    EXPECT_EQ(label->drawnSize().x, 0);

    testing_support::LogCapture log;
    Font::Get().SetSearchFolders({"/nonexistent-font-folder"});
    label->text = "Nothing to draw with";
    h.StepFrames(1);
    h.app().RenderNow();
    EXPECT_EQ(label->drawnSize().x, 0);
    EXPECT_TRUE(log.Contains("DejaVuSans.ttf"));
    // Restores the shared font folders for the tests that run afterwards. The checks above are
    // EXPECTs, which do not leave the test early, so this line is reached even when one fails.
    Font::Get().SetSearchFolders({"/usr/share/fonts", "/usr/local/share/fonts"});
}

}  // namespace
