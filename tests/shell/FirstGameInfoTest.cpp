/*
 * Follows one mouse press across a scene load to check what closes the first-game hint. The button
 * goes down before GameScene loads and is released once the hint is open, which must leave it
 * open; a new press and release then closes it and lets the start continue to the tavern's popup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/ActiveSaveGame.h"
#include "data/PersistentDataManager.h"
#include "platform/Input.h"
#include "platform/RichText.h"
#include "platform/SceneManager.h"
#include "progression/TavernQuestMenuController.h"
#include "run/GameBoardState.h"
#include "run/StoredRun.h"
#include "tutorial/TutorialBubbleController.h"
#include "tutorial/TutorialController.h"

namespace {

using testing_support::Harness;

// A release whose press came before the hint opened does not tap it away; a whole click does,
// and the start goes on to the tavern's popup.
TEST(FirstGameInfo, OnlyAWholeClickTapsTheHintAway) {
    Harness h;
    PersistentDataManager* progress = stored_run::PrepareStoredNormalRun(h);
    ASSERT_NE(progress, nullptr);
    // Set after the stored run is prepared and before the scene loads, so that the start sees a
    // player who still needs the hint.
    progress->generalSaveData.hasCompletedFirstGame = false;
    const platform::Vector2 middle{360, 640};
    platform::Input::Get().InjectMouseDown(middle);
    h.LoadScene("GameScene");
    GameBoardState* game = GameBoardState::Instance();
    ASSERT_NE(game, nullptr);
    TutorialController& tutorial = *game->tutorialController;
    // Waits at most 600 frames, ten game seconds, and stops on the first frame with the hint open.
    for (int frame = 0; frame < 600 && !tutorial.firstGameInfoOpen; ++frame) {
        h.StepFrames(1);
    }
    ASSERT_TRUE(tutorial.firstGameInfoOpen);
    ASSERT_EQ(tutorial.tutorialBubbles.size(), 1u);
    const TutorialBubbleController* bubble = tutorial.tutorialBubbles.front();
    h.Advance(0.5);
    EXPECT_NE(bubble->floaterText->text.find("hold the last card"), std::string::npos)
        << "the hint's words, not its key: " << bubble->floaterText->text;
    EXPECT_GT(bubble->position().y, game->BoardAnchor->position().y) << "above the board";

    platform::Input::Get().InjectMouseUp(middle);
    // A full second passes so that a delayed reaction to the old release would show too.
    h.Advance(1);
    EXPECT_TRUE(tutorial.firstGameInfoOpen) << "the release of an earlier press";

    platform::Input::Get().InjectMouseDown(middle);
    // A frame between press and release lets the game see them as two separate events.
    h.StepFrames(1);
    platform::Input::Get().InjectMouseUp(middle);
    h.StepFrames(2);
    EXPECT_FALSE(tutorial.firstGameInfoOpen);
    EXPECT_TRUE(tutorial.tutorialBubbles.empty());
    // The hint is gone, but the board must not take taps yet, as the popup is still to come.
    EXPECT_FALSE(tutorial.canTap);
    h.Advance(1);
    EXPECT_TRUE(game->tavernQuestMenu->isOpen);
}

}  // namespace
