/*
 * Checks what one press of the back key closes. Most of the tests call BackButtonController
 * directly with a scene name, so that scene need not be loaded; the last one launches the main
 * screen and sends real key events. Fallbacks and close operations are registered in static state
 * by name and hold references to local variables, so each test that sets one also clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/SceneManager.h"
#include "shell/BackButtonController.h"
#include "shell/FrontDoor.h"
#include "shell/GameHistoryMenuController.h"
#include "shell/MainController.h"
#include "shell/SettingsMenuController.h"
#include "shell/StandInPopup.h"
#include "support/Harness.h"

namespace {

using namespace front_door;

class BackKeyTable : public ::testing::TestWithParam<std::string> {};

// Every menu of the scene's row open at once: each press closes the next one in the row's
// order, and only the press after the last one does the scene's fallback.
TEST_P(BackKeyTable, ClosesOneMenuPerPressInOrderThenFallsBack) {
    Harness h;
    h.LoadScene(testing_support::kEmptyScene);
    const std::string scene = GetParam();
    const std::vector<std::string> order = BackButtonController::MenuOrder(scene);
    // An empty order would let the loops below run zero times and prove nothing.
    ASSERT_FALSE(order.empty());
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    std::vector<StandInPopup*> menus;
    // Made last-first, so the order of the row and not that of the scene decides.
    for (auto name = order.rbegin(); name != order.rend(); ++name) {
        auto* menu = root.CreateChild<StandInPopup>(*name);
        menu->Setup();
        // Inserting at the front undoes the reversed creation, so menus[i] belongs to order[i].
        menus.insert(menus.begin(), menu);
    }
    int fallbacks = 0;
    BackButtonController::SetFallback(scene, [&fallbacks] { ++fallbacks; });
    for (std::size_t press = 0; press < menus.size(); ++press) {
        BackButtonController::PressIn(scene);
        for (std::size_t i = 0; i < menus.size(); ++i) {
            // With three menus, the first press (index 0) leaves 1 and 2 open, the second leaves
            // 2, and the third leaves none.
            EXPECT_EQ(menus[i]->isOpen, i > press)
                << "after press " << press + 1 << ": " << order[i];
        }
        EXPECT_EQ(fallbacks, 0);
    }
    BackButtonController::PressIn(scene);
    EXPECT_EQ(fallbacks, 1);
    // The lambda refers to the local counter, so it must not outlive this test.
    BackButtonController::SetFallback(scene, {});
}

INSTANTIATE_TEST_SUITE_P(BackKey, BackKeyTable,
                         ::testing::Values("MainScene", "CharacterSelectionScene", "LibraryScene",
                                           "WeeklyWendlScene", "WorldMapScene", "GameScene"),
                         [](const auto& testCase) { return testCase.param; });

TEST(BackKey, ScenesWithoutMenusHaveNoRow) {
    for (const char* scene : {"EndScene", "SplashScene", "CharacterTestScene"}) {
        EXPECT_TRUE(BackButtonController::MenuOrder(scene).empty()) << scene;
    }
}

TEST(BackKey, AMenuCanBringItsOwnClose) {
    Harness h;
    h.LoadScene(testing_support::kEmptyScene);
    auto* menu =
        platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>("PauseMenu");
    int closes = 0;
    // The object is a plain SceneObject, not a popup, so the registered operation is what closes
    // it; it receives the object found under that name.
    BackButtonController::SetCloseOperation("PauseMenu", [&closes](platform::SceneObject& found) {
        ++closes;
        found.SetActive(false);
    });
    BackButtonController::PressIn("GameScene");
    BackButtonController::SetCloseOperation("PauseMenu", {});
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(menu->activeSelf());
}

TEST(BackKey, OnTheMainScreenSettingsCloseBeforeTheHistory) {
    Harness h;
    LaunchToMainScreen(h);
    auto* main = Find<MainController>();
    ASSERT_NE(main, nullptr);
    main->RunHistory();
    main->Settings();
    h.StepFrames(2);
    // The history is gone once its close has slid it away.
    const auto historyOpen = [main] { return static_cast<bool>(main->historyMenu); };
    // Both menus must be open first, or the key would have no order to decide.
    ASSERT_TRUE(main->settingsMenu && main->settingsMenu->isOpen);
    ASSERT_TRUE(historyOpen());

    platform::Input::Get().InjectKeyDown(platform::Input::Key::Escape);
    h.StepFrames(3);
    EXPECT_TRUE(main->settingsMenu->isOpen) << "the key acts on its release";
    platform::Input::Get().InjectKeyUp(platform::Input::Key::Escape);
    h.StepFrames(1);
    // Also passes if the settings menu has already been removed and the reference is empty.
    EXPECT_FALSE(main->settingsMenu && main->settingsMenu->isOpen);
    // Long enough for a closing history to slide away, so its presence shows that the first press
    // did not reach it.
    h.Advance(1.5);
    EXPECT_TRUE(historyOpen());

    PressKey(h, platform::Input::Key::Escape);
    h.Advance(1.5);
    EXPECT_FALSE(historyOpen());
}

}  // namespace
