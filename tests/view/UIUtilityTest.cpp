/*
 * Checks the layout sums, the device guess, the shake and the menu slides of UIUtility. The screen
 * offset and the running shake are kept in static state that outlives a test, so the fixture
 * resets it on both sides. The routines are started on scene objects and only progress as the
 * harness advances, so each wait has to outlast the movement it checks.
 */
#include <gtest/gtest.h>

#include "platform/Button.h"
#include "platform/CosmeticRandom.h"
#include "platform/SceneManager.h"
#include "support/Harness.h"
#include "view/UIUtility.h"

namespace {

class UIUtilityTest : public ::testing::Test {
protected:
    // The harness member is built before this body runs and torn down after the destructor's, so
    // both resets happen while it exists.
    UIUtilityTest() { UIUtility::ResetForTests(); }
    ~UIUtilityTest() override { UIUtility::ResetForTests(); }
    testing_support::Harness h;
};

TEST_F(UIUtilityTest, ReferenceHeightsFollowTheAspectRatio) {
    EXPECT_EQ(UIUtility::ScreenHeightForRatio(1.5f), 1920);
    // The heights do not grow with the ratio: 1.33 gives 2048 but 1.5 gives 1920.
    EXPECT_EQ(UIUtility::ScreenHeightForRatio(4.0f / 3.0f), 2048);
    EXPECT_EQ(UIUtility::ScreenHeightForRatio(16.0f / 9.0f), 2272);
}

TEST_F(UIUtilityTest, TheOffsetIsTheVisibleHeightAboveTheReferenceMeasuredOnce) {
    // 2773 - 2272 = 501; a visible height below 2272 gives zero, not a negative offset.
    EXPECT_FLOAT_EQ(UIUtility::OffsetForVisibleHeight(2773), 501);
    EXPECT_FLOAT_EQ(UIUtility::OffsetForVisibleHeight(2200), 0);
    auto* anchor = platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>();
    // The anchor stands at half the visible height, so 1386.5 stands for 2773. The later move to
    // 3000 must change nothing, because the first measurement is kept.
    anchor->localPosition = {0, 2773.0f / 2, 0};
    UIUtility::SetScreenOffset(*anchor);
    anchor->localPosition = {0, 3000, 0};
    UIUtility::SetScreenOffset(*anchor);
    EXPECT_FLOAT_EQ(UIUtility::GetScreenOffset(), 501);
}

TEST_F(UIUtilityTest, TabletsAreSquarishAndLarge) {
    EXPECT_EQ(UIUtility::DeviceTypeFor(1200, 1920, 240), UIUtility::DeviceType::Tablet);
    // This screen would be large at 100 dots per inch, but it is too long for a tablet; the next
    // one is too small.
    EXPECT_EQ(UIUtility::DeviceTypeFor(1080, 2340, 100), UIUtility::DeviceType::Phone);
    EXPECT_EQ(UIUtility::DeviceTypeFor(1080, 1920, 480), UIUtility::DeviceType::Phone);
}

TEST_F(UIUtilityTest, OneShakeAtATimeAndThePositionComesBack) {
    // A fixed seed makes the shake move the same way in each run; the default source is put back
    // at the end.
    platform::CosmeticRandom::SetSeed(7);
    auto& root = platform::SceneManager::Get().sceneRoot();
    auto* first = root.CreateChild<platform::SceneObject>();
    auto* second = root.CreateChild<platform::SceneObject>();
    first->localPosition = {10, 20, 0};
    first->StartRoutine(UIUtility::CoShake(30, 0.5f, first));
    second->StartRoutine(UIUtility::CoShake(30, 0.5f, second));
    h.StepFrames(3);
    EXPECT_NE(first->localPosition.x, 10);
    EXPECT_EQ(second->localPosition.x, 0) << "the second shake was dropped";
    // Together with the three frames this outlasts the half second of the shake.
    h.Advance(0.6);
    EXPECT_EQ(first->localPosition.x, 10);
    EXPECT_EQ(first->localPosition.y, 20);
    EXPECT_TRUE(UIUtility::CanShake());
    platform::CosmeticRandom::ResetToDefault();
}

TEST_F(UIUtilityTest, AShakeWhoseObjectIsDestroyedLetsTheNextOneRun) {
    auto& root = platform::SceneManager::Get().sceneRoot();
    auto* doomed = root.CreateChild<platform::SceneObject>();
    // The shake would last 5 seconds, far longer than the test, so only the destruction can free
    // the next one.
    doomed->StartRoutine(UIUtility::CoShake(30, 5, doomed));
    h.StepFrames(2);
    EXPECT_FALSE(UIUtility::CanShake());
    platform::Destroy(doomed);
    h.StepFrames(2);
    EXPECT_TRUE(UIUtility::CanShake());
}

TEST_F(UIUtilityTest, AKeptMenuSlidesInAboveAndOutWithoutBeingDestroyed) {
    auto& root = platform::SceneManager::Get().sceneRoot();
    auto* parent = root.CreateChild<platform::SceneObject>();
    // The parent is raised by 200, so the menu has to end at -200 in its parent's space to be
    // centred in the world.
    parent->localPosition = {0, 200, 0};
    auto* menu = parent->CreateChild<platform::SceneObject>("Kept");
    menu->localPosition = {50, 3000, 0};
    root.StartRoutine(UIUtility::CoToggleHideDisplay(menu, true, true));
    h.Advance(1.1);
    EXPECT_NEAR(menu->localPosition.x, 0, 0.01f);
    EXPECT_NEAR(menu->localPosition.y, -200, 0.01f) << "the menu's centre meets the world origin";
    EXPECT_NEAR(menu->localPosition.z, -1, 0.01f);
    // The reference reads null once its object is gone, where a plain pointer would dangle.
    const platform::ObjectRef<platform::SceneObject> ref(menu);
    root.StartRoutine(UIUtility::CoToggleHideDisplay(menu, false, true));
    h.Advance(1.0);
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_NEAR(menu->localPosition.y, UIUtility::hiddenMenuHeight, 0.01f);
}

TEST_F(UIUtilityTest, ClosingAMenuDestroysItAndEnablesButtonsOnlyWhenAsked) {
    auto& root = platform::SceneManager::Get().sceneRoot();
    auto* button = root.CreateChild<platform::Button>();
    auto* otherTag = root.CreateChild<platform::Button>();
    // A button with another tag has to stay usable while the menu is open.
    otherTag->tag = "menuButton";
    // The first pass leaves the button disabled after closing; the second asks for it to be
    // enabled again.
    for (bool enable : {false, true}) {
        auto* menu = root.CreateChild<platform::SceneObject>("Menu");
        menu->localPosition = {0, 3000, 0};
        root.StartRoutine(UIUtility::CoToggleDisplay(menu, true, true, false));
        h.Advance(1.1);
        EXPECT_NEAR(menu->localPosition.y, 0, 0.01f);
        EXPECT_FALSE(button->interactable);
        EXPECT_TRUE(otherTag->interactable);
        const platform::ObjectRef<platform::SceneObject> ref(menu);
        root.StartRoutine(UIUtility::CoToggleDisplay(menu, false, enable, false));
        h.Advance(0.9);
        h.StepFrames(2);
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_EQ(button->interactable, enable);
    }
}

}  // namespace
