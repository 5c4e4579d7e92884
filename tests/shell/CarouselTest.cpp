/*
 * Checks the character selection strip, first its plain rules and then its behaviour in the
 * running scene. The plain tests turn a scroll position into a character index and an index into a
 * scroll time. The scene tests enter with prepared progress, mostly wait for the intro to end,
 * then act through clicks, keys, the wheel or direct calls and read characterIndex and the
 * content's x. Figures stand 700 units apart, so the strip rests at -700 times the index. The wide
 * window tests render the scene and look for anything drawn beside the wall.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/PreferenceStore.h"
#include "platform/Renderer.h"
#include "platform/RichText.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "shell/CharacterSelectionController.h"
#include "shell/CharacterSelectionItem.h"
#include "shell/FrontDoor.h"
#include "shell/ScrollController.h"
#include "support/WindowShapes.h"
#include "view/AtlasManager.h"

namespace {

using namespace front_door;

// One position of the strip and the character expected there. contentX falls below 0 as the strip
// moves left, and name becomes the suffix of the test's name.
struct SlotCase {
    std::string name;
    float contentX;
    int character;
};

class StripSlot : public ::testing::TestWithParam<SlotCase> {};

TEST_P(StripSlot, NamesTheCharacterUnderTheStrip) {
    // The boundaries are positive while the strip's x runs negative, so x counts with its sign
    // turned. The expected index is that of the last boundary smaller than -x: 350 is not smaller
    // than 350, so x -350 still gives 0, while -351 gives 1, and -2100 lies between 1750 and 2450
    // and gives 3. The leading -1 makes x 0 fall into slot 0.
    const std::vector<int> boundaries{-1, 350, 1050, 1750, 2450, 3150};
    EXPECT_EQ(
        CharacterSelectionController::CharacterAtScrollPosition(GetParam().contentX, boundaries),
        GetParam().character);
}

// GoogleTest builds the test names from the case names, so these must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Carousel, StripSlot,
                         ::testing::Values(SlotCase{"AtTheStart", 0, 0},
                                           SlotCase{"JustBeforeTheFirstBoundary", -350, 0},
                                           SlotCase{"JustPastIt", -351, 1},
                                           SlotCase{"OnTheFourthSlot", -2100, 3},
                                           SlotCase{"PastTheFifthBoundary", -2451, 4},
                                           SlotCase{"BeyondTheLast", -5000, 5}),
                         [](const auto& testCase) { return testCase.param.name; });

TEST(Carousel, EmptyBoundariesSelectNothing) {
    // The answer is -1, which is no valid index, so a caller must check it before using it on a
    // list.
    EXPECT_EQ(CharacterSelectionController::CharacterAtScrollPosition(-700, {}), -1);
}

TEST(Carousel, TheRunStartScrollIsShorterForLaterCharacters) {
    // The time falls from 5 to 1 over the indexes 0 to 5. Index 6, one past the last figure, gets
    // the 5 of index 0 again.
    const std::vector<float> seconds{5, 4, 3, 2, 1.5f, 1, 5};
    for (int index = 0; index < 7; ++index) {
        EXPECT_FLOAT_EQ(ScrollController::GameStartScrollSeconds(index),
                        seconds[static_cast<std::size_t>(index)])
            << index;
    }
}

// The character selection scene entered from the main screen.
class CarouselTest : public ::testing::Test {
protected:
    // Sets the progress through a callback handed to the entry helper and leaves the controller in
    // scene. It returns void because ASSERT_NE needs that.
    void Enter(bool startedFirstGame) {
        scene = EnterCharacterSelection(
            h,
            [startedFirstGame](PersistentDataManager& progress) {
                progress.generalSaveData.hasShownTutorialIntroduction = true;
                progress.generalSaveData.hasStartedFirstGame = startedFirstGame;
            },
            true);
        ASSERT_NE(scene, nullptr);
    }

    // The index is not checked here, so callers must pass one that characterSelectionItems holds.
    CharacterSelectionItem& Figure(int index) {
        return *scene->characterSelectionItems[static_cast<std::size_t>(index)];
    }

    Harness h;
    CharacterSelectionController* scene = nullptr;
};

TEST_F(CarouselTest, TheIntroSweepsAcrossAndHandsTheStripOverAtItsEnd) {
    Enter(true);
    platform::SceneObject* content = scene->scrollController->content;
    // The intro starts with the strip far to the right and with scrolling by hand switched off.
    EXPECT_FLOAT_EQ(content->localPosition.x, 1704);
    EXPECT_FALSE(scene->scrollUI->enabled);
    float furthest = 1704;
    ASSERT_TRUE(AdvanceUntil(
        h,
        [&] {
            // Keeps the smallest x seen so far. The condition holds only when the strip has been
            // left of -599 and has come back over it; a plain test for x above -599 would be true
            // at the start, at 1704.
            furthest = std::min(furthest, content->localPosition.x);
            return furthest < -599 && content->localPosition.x > -599;
        },
        2.6));
    // On the way back the strip is still locked. It is handed over only when it comes to rest at
    // 0.
    EXPECT_FALSE(scene->scrollUI->enabled);
    h.Advance(0.65);
    EXPECT_NEAR(content->localPosition.x, 0, 1);
    EXPECT_TRUE(scene->scrollUI->enabled);
}

TEST_F(CarouselTest, BeforeTheFirstGameOnlyTheFirstFigureReacts) {
    Enter(false);
    h.Advance(5.6);
    EXPECT_TRUE(scene->charSelectionHighlight->activeSelf()) << "the pointer for a new player";
    for (platform::Button* hidden :
         {scene->previousButton, scene->nextButton, scene->weeklyButton, scene->libraryButton,
          scene->highscoreButton, scene->historyButton}) {
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    }
    EXPECT_TRUE(scene->scrollUI->enabled) << "the strip is handed over after the intro";
    Click(h, Figure(2).detailButton);
    // The wait gives a zoom time to begin, so the false below means the tap was refused and not
    // that it was looked at too early.
    h.Advance(1.2);
    EXPECT_FALSE(scene->scrollController->isSelected);
    Click(h, Figure(0).detailButton);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return scene->scrollController->isSelected; }, 1));
    EXPECT_EQ(scene->characterIndex, 0);
    EXPECT_FALSE(scene->charSelectionHighlight->activeSelf()) << "hidden over the zoomed figure";
    // Lets the zoom run on before the back button is used.
    h.Advance(1.2);
    Click(h, scene->characterBackButton);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return !scene->scrollController->isSelected; }, 1));
    EXPECT_TRUE(scene->charSelectionHighlight->activeSelf()) << "shown again on the strip";
}

TEST_F(CarouselTest, ATapDuringAZoomIsIgnoredAndTheBackButtonZoomsOut) {
    Enter(true);
    h.Advance(3);
    // Brings the strip to figure 1 without a tap, and the following 0.6 lets it arrive so that the
    // click lands on the figure.
    scene->UpdateCharacterDetails(1, true);
    h.Advance(0.6);
    Click(h, Figure(1).detailButton);
    // isSelected is set as soon as the zoom starts, while canSelectChar stays false until later.
    // The second flag is what shuts out further taps.
    EXPECT_TRUE(scene->scrollController->isSelected);
    EXPECT_FALSE(scene->scrollController->canSelectChar);
    // Calls the handler directly, so the tap is sure to arrive while canSelectChar is still false.
    scene->scrollController->CharSelected(1);
    h.StepFrames(2);
    EXPECT_TRUE(scene->scrollController->isSelected) << "a tap within the zoom is ignored";
    h.Advance(3);
    // A chosen figure 1 puts the strip at -735, which is 35 units further left than its resting
    // place at -700.
    EXPECT_NEAR(scene->scrollController->content->localPosition.x, -1.05f * 700, 1);
    EXPECT_NEAR(scene->scrollController->barScaler->localScale.x, 1.5f, 0.01f);
    Click(h, scene->characterBackButton);
    h.Advance(1.2);
    EXPECT_FALSE(scene->scrollController->isSelected);
    // Zooming out has to undo the bar's scale of 1.5 as well, or each later zoom would start from
    // a wrong size.
    EXPECT_NEAR(scene->scrollController->barScaler->localScale.x, 1, 0.01f);
    EXPECT_TRUE(Figure(1).detailButton->activeSelf());
}

// The details panel has one back button, whole within the view; the scene's own comes back
// with the strip.
TEST_F(CarouselTest, TheDetailsShowOneBackButtonWithinTheView) {
    Enter(true);
    h.Advance(3);
    scene->UpdateCharacterDetails(1, true);
    h.Advance(0.6);
    Click(h, Figure(1).detailButton);
    h.Advance(3);
    platform::Button* back = scene->characterBackButton;
    ASSERT_TRUE(back->activeInHierarchy());
    // activeInHierarchy also counts a parent that is switched off, so it tells whether the button
    // can really show.
    EXPECT_FALSE(scene->backButton->activeInHierarchy()) << "a second back button";
    const platform::Camera& camera = h.app().camera();
    // size is in the button's own units. lossyScale brings in the scales of its parents, which
    // gives the half width in world units that WorldToScreen needs.
    const float halfWidth = back->size().x / 2 * back->lossyScale().x;
    const platform::Vector3 at = back->position();
    EXPECT_GE(camera.WorldToScreen({at.x - halfWidth, at.y, 0}).x, 0) << "cut at the left";
    EXPECT_LE(camera.WorldToScreen({at.x + halfWidth, at.y, 0}).x,
              static_cast<float>(camera.pixelWidth()));
    Click(h, back);
    h.Advance(1.2);
    EXPECT_FALSE(back->activeInHierarchy());
    EXPECT_TRUE(scene->backButton->activeInHierarchy());
}

TEST_F(CarouselTest, ANotchOfTheWheelBringsTheNextFigureAndTheOtherWayBack) {
    Enter(true);
    h.Advance(3);
    platform::Input& input = platform::Input::Get();
    // The pointer is put over the strip first, so that the wheel has something to scroll.
    input.InjectMouseMove({360, 900});
    // One notch up is one whole slot: x goes from 0 to -700. The notch down brings it back to 0.
    input.InjectMouseWheel({0, 1});
    h.Advance(0.7);
    EXPECT_EQ(scene->characterIndex, 1);
    EXPECT_NEAR(scene->scrollController->content->localPosition.x, -700, 0.5f);
    input.InjectMouseWheel({0, -1});
    h.Advance(0.7);
    EXPECT_EQ(scene->characterIndex, 0);
    EXPECT_NEAR(scene->scrollController->content->localPosition.x, 0, 0.5f);
}

TEST_F(CarouselTest, ADraggedStripSnapsToTheCharacterItStopsAt) {
    Enter(true);
    h.Advance(3);
    const platform::Vector2 from{360, 900};
    platform::Input& input = platform::Input::Get();
    input.InjectMouseDown(from);
    h.StepFrames(1);
    // Two and a bit slots to the left, slowly, so no glide follows.
    for (int step = 1; step <= 40; ++step) {
        input.InjectMouseMove({from.x - static_cast<float>(step) * 16.0f, from.y});
        h.StepFrames(1);
    }
    // The pointer rests for ten frames before it is let go, so no speed from the drag is left to
    // carry the strip on.
    h.StepFrames(10);
    // Lets go exactly where the last move ended, since a jump here would count as more dragging.
    input.InjectMouseUp({from.x - 640, from.y});
    h.StepFrames(1);
    // The snap needs time to run. It ends at -1400, two slots of 700, and not where the finger
    // left the strip.
    h.Advance(0.7);
    EXPECT_EQ(scene->characterIndex, 2);
    EXPECT_NEAR(scene->scrollController->content->localPosition.x, -1400, 0.5f);
    EXPECT_TRUE(scene->canMove);
}

TEST_F(CarouselTest, TheStepButtonsStopAtTheEnds) {
    Enter(true);
    h.Advance(3);
    // At index 0 there is nothing before, so this click must leave the index as it is.
    Click(h, scene->previousButton);
    EXPECT_EQ(scene->characterIndex, 0);
    // Five clicks reach the last figure and the other three must change nothing. The strip then
    // rests at -5 * 700 = -3500.
    for (int step = 0; step < 8; ++step) {
        Click(h, scene->nextButton);
        h.Advance(0.6);
    }
    EXPECT_EQ(scene->characterIndex, 5);
    EXPECT_NEAR(scene->scrollController->content->localPosition.x, -3500, 0.5f);
}

TEST_F(CarouselTest, LeavingForTheLibraryAndComingBackOpensWhereTheStripWas) {
    Enter(true);
    h.Advance(3);
    scene->UpdateCharacterDetails(3, true);
    h.Advance(0.6);
    scene->Library();
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("LibraryScene"); }));
    // The flag is off after leaving, so the way back opens the strip at its old place without the
    // intro's sweep.
    EXPECT_FALSE(platform::PreferenceStore::Get().GetBool("canIntroScroll"));
    PressKey(h, platform::Input::Key::Escape);
    ASSERT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("CharacterSelectionScene"); }));
    // The scene was loaded anew, so the old controller is gone and the pointer has to be looked up
    // again.
    scene = Find<CharacterSelectionController>();
    // Read without any wait for scrolling: the strip must already stand at -3 * 700 = -2100.
    EXPECT_NEAR(scene->scrollController->content->localPosition.x, -2100, 0.5f);
}

// A completed achievement is one the progress holds, whatever its own flag says.
TEST(CharacterDetails, AchievementRowsShowWhatTheProgressHolds) {
    Harness h;
    CharacterSelectionController* scene = EnterCharacterSelection(
        h,
        [](PersistentDataManager& progress) {
            progress.generalSaveData.hasShownTutorialIntroduction = true;
            progress.generalSaveData.hasStartedFirstGame = true;
            // Only the type is filled in, so the row can be matched by nothing else.
            CharacterAchievement stored;
            stored.characterAchievementType =
                CharacterAchievement::CharacterAchievementType::WinAGameAndScore25Gold;
            // The whole list is replaced, which leaves one completed achievement. It belongs to
            // row 6, and the other rows serve as the comparison.
            progress.unlocks.characterAchievements = {stored};
        },
        true);
    ASSERT_NE(scene, nullptr);
    h.Advance(3);
    scene->UpdateCharacterDetails(0, false);
    ASSERT_EQ(scene->characterAchievementItems.size(), 9u);
    // FindChild returns a plain scene object and the cast is not checked, so "mark" must be a
    // Sprite and, further down, "text" a RichText.
    const auto mark = [&](std::size_t row) {
        return static_cast<platform::Sprite*>(
                   scene->characterAchievementItems[row]->FindChild("mark"))
            ->color();
    };
    // Compares the colours of rows with each other and not with fixed values, so the palette can
    // change without breaking the test.
    EXPECT_NE(mark(6), mark(0)) << "the gold achievement has the done look";
    EXPECT_EQ(mark(0), mark(1));
    const auto row = [&](std::size_t index) -> const platform::SceneObject& {
        return *scene->characterAchievementItems[index];
    };
    const auto icon = [&](std::size_t index) {
        return static_cast<const platform::Sprite*>(row(index).FindChild("mark"))->texture;
    };
    const auto text = [&](std::size_t index) {
        return static_cast<const platform::RichText*>(row(index).FindChild("text"))->text;
    };
    EXPECT_EQ(icon(6), AtlasManager::Sprite("questIconComplete", "GameUIAtlas"));
    EXPECT_NE(icon(0), icon(6));
    // A done achievement is struck through: its whole text stands between the <s> tags.
    EXPECT_TRUE(text(6).starts_with("<s>") && text(6).ends_with("</s>")) << text(6);
    EXPECT_FALSE(text(0).starts_with("<s>")) << text(0);
}

// The achievement texts name bosses and gold by their icons, never by the raw icon tags, and a
// long one breaks into lines within the panel; the rows under it move down by its extra lines.
TEST(CharacterDetails, AchievementRowsShowIconsAndBreakWithinThePanel) {
    Harness h;
    CharacterSelectionController* scene = EnterCharacterSelection(h, PastTheFirstGame, true);
    ASSERT_NE(scene, nullptr);
    h.Advance(3);
    scene->UpdateCharacterDetails(0, false);
    const std::vector<platform::SceneObject*>& rows = scene->characterAchievementItems;
    ASSERT_EQ(rows.size(), 9u);
    int broken = 0;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const auto* text = static_cast<const platform::RichText*>(rows[index]->FindChild("text"));
        ASSERT_NE(text, nullptr);
        // The size and the number of lines come from the layout, so it is forced before they are
        // read.
        text->ForceLayout();
        EXPECT_EQ(text->text.find("#BossIcon"), std::string::npos) << text->text;
        EXPECT_EQ(text->text.find("#GoldIcon"), std::string::npos) << text->text;
        // A wrap width of 0 would mean that the text never breaks, and the width check below would
        // then say nothing.
        ASSERT_GT(text->wrapWidth, 0) << "row " << index << " never breaks";
        EXPECT_LE(text->size().x, text->wrapWidth + 0.5f) << text->text;
        broken += text->lineCount() > 1 ? 1 : 0;
        if (index + 1 < rows.size()) {
            // y grows upwards, so the upper row has the larger y and the gap is positive. It must
            // hold the full height of the upper text, less one unit of tolerance.
            const float gap = rows[index]->localPosition.y - rows[index + 1]->localPosition.y;
            EXPECT_GE(gap, text->size().y - 1)
                << "row " << index + 1 << " stands over the lines of row " << index;
        }
    }
    // Without one broken text the gap check would only ever see single lines, so the test fails
    // instead of passing on nothing.
    EXPECT_GT(broken, 0) << "no achievement text is long enough to break: the case is not shown";
}

}  // namespace

namespace {

// In a window wider than the portrait picture the carousel stays inside the tavern's wall:
// beside it, at the height of the bar and the figures, only the empty space shows.
TEST(CarouselInAWideWindow, ShowsNothingBesideTheWall) {
    Harness h(60, 1200, 700);
    CharacterSelectionController* scene = EnterCharacterSelection(h, PastTheFirstGame);
    ASSERT_NE(scene, nullptr);
    h.Advance(3);
    // Draws the current state now, because the check below reads what is on the screen.
    h.app().RenderNow();
    h.app().SaveScreenshot((Harness::OutputFolder() / "carousel-in-a-wide-window.png").string());
    platform::Renderer& screen = *h.app().GetRenderer();
    const platform::Camera& camera = h.app().camera();
    const platform::SceneObject* wall = scene->FindChild("wall");
    ASSERT_NE(wall, nullptr);
    const float halfWall = static_cast<const platform::Sprite*>(wall)->size.x / 2;
    // Takes the wall's edges from its own units through its transform to screen pixels, so they
    // follow the wall's scale and the camera.
    const platform::Vector2 left = camera.WorldToScreen(wall->TransformPoint({-halfWall, 0, 0}));
    const platform::Vector2 right = camera.WorldToScreen(wall->TransformPoint({halfWall, 0, 0}));
    const platform::SceneObject& strip = *scene->scrollController->scrollUI;
    // The band looked at runs from 400 units above the strip's origin to 350 below it.
    const float above = camera.WorldToScreen(strip.TransformPoint({0, 400, 0})).y;
    const float below = camera.WorldToScreen(strip.TransformPoint({0, -350, 0})).y;
    // The test needs a visible margin. If the wall filled the window there would be nothing beside
    // it to check.
    ASSERT_GT(left.x, 20) << "the window shows space beside the wall";
    // min and max put the two heights in order whichever way the screen's y runs, and the limits 0
    // and 700 keep the band inside the window.
    const window_shapes::Beside beside = window_shapes::DrawnBesideColumn(
        screen, left.x, right.x, std::max(0, static_cast<int>(std::min(above, below))),
        std::min(700, static_cast<int>(std::max(above, below))), 1200);
    // A band that is empty or too small would also give drawn as 0, so enough must have been
    // looked at first.
    ASSERT_GT(beside.looked, 1000);
    EXPECT_EQ(beside.drawn, 0);
}

// A chosen figure grows with the bar behind it; in a wide window neither reaches past the wall.
TEST(CarouselInAWideWindow, AChosenFigureStaysInsideTheWall) {
    Harness h(60, 1280, 800);
    CharacterSelectionController* scene = EnterCharacterSelection(h, PastTheFirstGame);
    ASSERT_NE(scene, nullptr);
    h.Advance(3);
    // Chooses the figure through the handler and not by a click, then waits for it to reach its
    // full size before the picture is taken.
    scene->scrollController->CharSelected(0);
    h.Advance(3);
    h.app().RenderNow();
    h.app().SaveScreenshot(
        (Harness::OutputFolder() / "carousel-chosen-in-a-wide-window.png").string());
    platform::Renderer& screen = *h.app().GetRenderer();
    const platform::Camera& camera = h.app().camera();
    const auto* wall = static_cast<const platform::Sprite*>(scene->FindChild("wall"));
    ASSERT_NE(wall, nullptr);
    const float left = camera.WorldToScreen(wall->TransformPoint({-wall->size.x / 2, 0, 0})).x;
    const float right = camera.WorldToScreen(wall->TransformPoint({wall->size.x / 2, 0, 0})).x;
    ASSERT_GT(left, 20) << "the window shows space beside the wall";
    // Looks over the whole height from 0 to 800, not just the strip's band, because the figure and
    // the bar have grown.
    EXPECT_EQ(window_shapes::DrawnBesideColumn(screen, left, right, 0, 800, 1280).drawn, 0);
}

}  // namespace
