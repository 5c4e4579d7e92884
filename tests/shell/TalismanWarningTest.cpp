/*
 * Drives the talisman switch of the character selection and checks the warning it opens, with the
 * two ways out of it. SetUp leaves the scene loaded with the talisman off, so the single
 * ToggleTalisman in each test turns it on. Continue marks the warning done and the scene lets go
 * of it, while the back key only closes it; either way the talisman stays on.
 */
#include <gtest/gtest.h>

#include "data/PersistentDataManager.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/PreferenceStore.h"
#include "shell/CharacterSelectionController.h"
#include "shell/FrontDoor.h"
#include "shell/LoadManager.h"
#include "shell/TalismanWarningMenuController.h"

namespace {

using namespace front_door;
using testing_support::Harness;

// The character selection, entered from the main screen after a first game.
class TalismanWarning : public ::testing::Test {
protected:
    void SetUp() override {
        scene = EnterCharacterSelection(
            h,
            [](PersistentDataManager& p) {
                p.generalSaveData.hasShownTutorialIntroduction = true;
                p.generalSaveData.hasStartedFirstGame = true;
            },
            true);
        ASSERT_NE(scene, nullptr);
        progress = PersistentDataManager::Instance();
        progress->unlocks.talismanIsActive = false;
    }

    Harness h;
    PersistentDataManager* progress = nullptr;
    CharacterSelectionController* scene = nullptr;
};

TEST_F(TalismanWarning, SwitchingTheTalismanOnShowsTheWarningAndContinueSendsItAway) {
    scene->ToggleTalisman();
    EXPECT_TRUE(progress->unlocks.talismanIsActive);
    TalismanWarningMenuController* warning = scene->talismanWarningMenu.Get();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isOpen);
    h.Advance(1.2);
    ASSERT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "talisman-warning.png").string()));
    warning->continueButton->Click();
    // Read straight after the click, before a frame is stepped: once the clock has moved on, the
    // scene's reference is expected to be empty and this pointer must not be used.
    EXPECT_TRUE(warning->isDone);
    EXPECT_TRUE(progress->unlocks.talismanIsActive) << "the switch stays on";
    h.Advance(1.2);
    EXPECT_FALSE(scene->talismanWarningMenu);
}

TEST_F(TalismanWarning, TheBackKeyClosesTheWarningWithoutFinishingIt) {
    scene->ToggleTalisman();
    h.Advance(1.2);
    TalismanWarningMenuController* warning = scene->talismanWarningMenu.Get();
    ASSERT_NE(warning, nullptr);
    platform::Input& input = platform::Input::Get();
    // The key stays down for a whole frame, so that the frame sees the press before the release.
    input.InjectKeyDown(platform::Input::Key::Escape);
    h.StepFrames(1);
    input.InjectKeyUp(platform::Input::Key::Escape);
    h.StepFrames(2);
    // Checked before the pointer taken ahead of the key press is read again.
    ASSERT_TRUE(scene->talismanWarningMenu);
    EXPECT_FALSE(warning->isOpen);
    EXPECT_FALSE(warning->isDone);
    EXPECT_TRUE(progress->unlocks.talismanIsActive);
    EXPECT_TRUE(SceneIsUp("CharacterSelectionScene")) << "the back key went to the warning";
}

}  // namespace
