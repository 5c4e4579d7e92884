/*
 * Checks the tooltip that explains the keyword links of a text: when its box opens, changes and
 * closes, and where it is placed. The fixture pairs a manager, which holds the box, with a driver
 * attached to a text that has two links. Most tests inject pointer input, step frames so that it
 * takes effect, and then look at the box and the driver's current index. The placement rule is
 * tested directly, without a pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Input.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "shell/LocManager.h"
#include "support/Harness.h"
#include "view/TextTooltip.h"
#include "view/TextUtility.h"

namespace {

class TextTooltipTest : public ::testing::Test {
protected:
    // The harness is a member, so it is already set up when this body uses its camera. An
    // orthographic size of 480 is half the view's height, making the view 960 units tall. The
    // closing frame passes before a test reads the link boxes.
    TextTooltipTest() {
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        h.app().camera().orthographicSize = 480;
        manager = root.CreateChild<TextTooltipManager>();
        text = root.CreateChild<platform::RichText>("rules");
        text->fontSize = 24;
        // Two keyword links: "#Consume" (0) and "#End" (4).
        text->text = "<link=\"0\">Consume</link> then <link=\"4\">End</link>";
        text->localPosition = {0, -100, 0};
        driver = text->CreateChild<TextTooltipController>(text);
        h.StepFrames(1);
    }

    // Puts the pointer on the middle of link i of the text.
    void PointAtLink(std::size_t index) {
        const platform::Rect box = text->links().at(index).boxes.at(0);
        PointAt(text->position() +
                platform::Vector3{box.x + box.width / 2, box.y + box.height / 2, 0});
    }
    void PointAt(platform::Vector3 world) {
        platform::Input::Get().InjectMouseMove(h.app().camera().WorldToScreen(world));
        h.StepFrames(2);
    }

    TextTooltipBoxController& Box() { return *manager->textTooltipBoxController; }

    // Declared first and therefore destroyed last. The pointers after it are borrowed from the
    // scene and are not deleted here.
    testing_support::Harness h;
    TextTooltipManager* manager = nullptr;
    platform::RichText* text = nullptr;
    TextTooltipController* driver = nullptr;
};

TEST_F(TextTooltipTest, TheBoxFollowsThePointerFromLinkToLinkAndHidesOffTheText) {
    EXPECT_FALSE(Box().activeSelf());
    PointAtLink(0);
    ASSERT_TRUE(Box().activeSelf());
    EXPECT_TRUE(manager->isActive);
    EXPECT_EQ(driver->currentIndex, 0);
    const std::string consume = TextUtility::GetTextWithIcons(
        LocManager::GetText("keyword.#Consume.desc"), false, nullptr, true);
    EXPECT_EQ(Box().text->text, consume);
    // Above the text, and drawn over everything on the board.
    EXPECT_GT(Box().position().y, text->position().y);
    // The orders must rise from shadow to box to text, or the box would cover its own words.
    EXPECT_EQ(Box().shadow->sortingOrder, 350);
    EXPECT_EQ(Box().box->sortingOrder, 351);
    EXPECT_EQ(Box().text->sortingOrder, 353);
    h.Advance(0.3);
    EXPECT_NEAR(Box().localScale.x, 1, 1e-3);

    PointAtLink(1);
    // The driver reports the link's place in the text, so the second link gives 1 although its id
    // is 4.
    EXPECT_EQ(driver->currentIndex, 1);
    EXPECT_NE(Box().text->text, consume);

    PointAt(text->position() + platform::Vector3{0, 300, 0});
    EXPECT_FALSE(Box().activeSelf());
    EXPECT_FALSE(manager->isActive);
    // With no link under the pointer the index is -1, since 0 is a valid link.
    EXPECT_EQ(driver->currentIndex, -1);
}

TEST_F(TextTooltipTest, NoBoxOpensBeforeAnyPointerHasComeOverTheWindow) {
    // The keyword lies under the screen's top-left corner, where a pointer that never moved
    // would read as standing.
    const platform::Rect link = text->links().at(0).boxes.at(0);
    const platform::Vector3 corner = h.app().camera().ScreenToWorld({0, 0});
    // Subtracting the link's middle from the corner puts that middle exactly at screen point (0,
    // 0).
    text->localPosition =
        corner - platform::Vector3{link.x + link.width / 2, link.y + link.height / 2, 0};
    h.StepFrames(3);
    EXPECT_FALSE(Box().activeSelf()) << "a touch screen before its first touch";
    // The position is the same as before; what opens the box is that a pointer has now been
    // reported there.
    platform::Input::Get().InjectMouseMove({0, 0});
    h.StepFrames(2);
    EXPECT_TRUE(Box().activeSelf());
}

TEST_F(TextTooltipTest, AQuickTapOpensNoBoxButAFingerThatStaysDoes) {
    const platform::Rect link = text->links().at(0).boxes.at(0);
    const platform::Vector2 screen = h.app().camera().WorldToScreen(
        text->position() + platform::Vector3{link.x + link.width / 2, link.y + link.height / 2, 0});
    platform::Input& input = platform::Input::Get();
    input.InjectMouseDown(screen);
    h.StepFrames(1);
    EXPECT_FALSE(Box().activeSelf()) << "the press is the board's";
    // One frame after the press the box is still closed, and after four frames in all it must be
    // open. Releasing the finger does not close it in the next frame.
    h.StepFrames(3);
    EXPECT_TRUE(Box().activeSelf()) << "a finger resting on the keyword";
    input.InjectMouseUp(screen);
    h.StepFrames(1);
    EXPECT_TRUE(Box().activeSelf());
}

TEST_F(TextTooltipTest, MovingWithinOneLinkKeepsTheBoxAsItIs) {
    PointAtLink(0);
    // Lets the opening animation finish. The scale is then 1, and a box that opened again would
    // show a different scale after the small move.
    h.Advance(0.3);
    const platform::Rect link = text->links().at(0).boxes.at(0);
    PointAt(text->position() + platform::Vector3{link.x + 2, link.y + link.height / 2, 0});
    EXPECT_EQ(driver->currentIndex, 0);
    EXPECT_NEAR(Box().localScale.x, 1, 1e-3) << "not opened again";
}

TEST_F(TextTooltipTest, TheBoxStaysOnTheScreen) {
    const platform::Camera& camera = h.app().camera();
    // Half the view's width in world units, from pixels. A placed box is treated as centred on the
    // returned point, so its edges lie half its size to either side. Centred 20 units from the
    // right edge, a box 200 wide would stick out by 80.
    const float halfWidth = static_cast<float>(camera.pixelWidth()) / 2 / camera.PixelsPerUnit();
    const float halfHeight = camera.orthographicSize;
    struct PlaceCase {
        const char* name;
        platform::Vector3 at;
        platform::Vector2 size;
    };
    const PlaceCase cases[] = {{"AtTheRightEdge", {halfWidth - 20, 0, 0}, {200, 80}},
                               {"AtTheLeftEdge", {-halfWidth + 20, 0, 0}, {200, 80}},
                               {"AtTheTop", {0, halfHeight - 30, 0}, {200, 80}}};
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Vector3 place = TextTooltipController::PlaceBox(c.at, c.size);
        EXPECT_LE(place.x + c.size.x / 2, halfWidth);
        EXPECT_GE(place.x - c.size.x / 2, -halfWidth);
        EXPECT_LE(place.y + c.size.y / 2, halfHeight);
    }
    // Wider than the screen: both side corrections apply, each measured from the first place
    // (the left one after the right one), which mirrors the box about the screen's middle.
    const platform::Vector3 wide = TextTooltipController::PlaceBox({50, 0, 0}, {halfWidth * 3, 80});
    EXPECT_NEAR(wide.x, -50, 0.5f);
}

TEST_F(TextTooltipTest, ASecondManagerLeavesTheFirstInPlace) {
    auto* second = platform::SceneManager::Get().sceneRoot().CreateChild<TextTooltipManager>();
    // The reference reads as null once its object is destroyed, which the plain pointer could not
    // tell after the frame has passed.
    const platform::ObjectRef<TextTooltipManager> ref(second);
    h.StepFrames(1);
    EXPECT_EQ(TextTooltipManager::Instance(), manager);
    EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
