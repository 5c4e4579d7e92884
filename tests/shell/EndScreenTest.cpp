/*
 * Plays the end screen in the running game, from a prepared won run to the finished celebration.
 * The order is fixed: launch to the main screen so that the progress store exists, write gold and
 * taverns into it with WinRun, then open the scene, which is judged by that progress. The tests
 * then step the clock until sequenceDone and compare the controller's counters, mugs and recorded
 * sounds with the gold put in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "data/PlayerDeck.h"
#include "data/TavernData.h"
#include "platform/Button.h"
#include "platform/Skeleton.h"
#include "platform/Text.h"
#include "shell/AudioManager.h"
#include "shell/EndScreenCoinAnimation.h"
#include "shell/EndScreenController.h"
#include "shell/FrontDoor.h"
#include "shell/MugSplashController.h"

namespace {

using namespace front_door;
using Boss = Tavern::TavernBossName;

// A won run with the gold and the bosses of its completed taverns.
void WinRun(int gold, const std::vector<Boss>& bosses) {
    // ASSERT_NE leaves only this helper, not the calling test, and needs a void function.
    PersistentDataManager* progress = PersistentDataManager::Instance();
    ASSERT_NE(progress, nullptr);
    progress->currentPlayerDeck->gold = gold;
    // Taverns of an earlier run would otherwise add their bosses to the seating.
    progress->currentTaverns->taverns.clear();
    for (Boss boss : bosses) {
        Tavern tavern;
        tavern.tavernBossName = boss;
        tavern.tavernCompleted = true;
        progress->currentTaverns->taverns.push_back(tavern);
    }
}

// Returns a value, so it can only use EXPECT here; callers must check the pointer for null before
// using it.
EndScreenController* OpenEndScreen(Harness& h) {
    EndScreenController::Open();
    EXPECT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("EndScene"); }));
    return Find<EndScreenController>();
}

// Counts over the whole list of played sounds. It needs the audio manager to exist, so call it
// after the launch.
int CountSound(AudioManager::SoundEvent sound) {
    const AudioManager* audio = AudioManager::Instance();
    int count = 0;
    for (AudioManager::SoundEvent played : audio->playedSounds) {
        count += played == sound ? 1 : 0;
    }
    return count;
}

TEST(EndScreen, AWonRunIsCelebratedAndLeadsBackToTheMainScreen) {
    Harness h;
    LaunchToMainScreen(h);
    WinRun(40, {Boss::SleepySlime, Boss::GoblinKing, Boss::OgreKing, Boss::IceQueen,
                Boss::VampireBoss});
    EndScreenController* end = OpenEndScreen(h);
    ASSERT_NE(end, nullptr);
    // SleepySlime and four others make five seats.
    ASSERT_EQ(end->seating.size(), 5u);
    EXPECT_FALSE(end->continueButton->interactable);

    // Stops partway, at 12 of 40 coins, to show that the button is still locked during the
    // collection. The limit of 60 game seconds replaces the default 30.
    ASSERT_TRUE(AdvanceUntil(
        h, [end] { return end->coinsCollected >= 12; }, 60));
    EXPECT_TRUE(h.app().SaveScreenshot(
        (Harness::OutputFolder() / "end-screen-mid-collection.png").string()));
    EXPECT_FALSE(end->continueButton->interactable) << "nothing can be skipped";

    ASSERT_TRUE(AdvanceUntil(
        h, [end] { return end->sequenceDone; }, 60));
    // Coins and gold agree because 40 gold is drawn as 40 coins worth 1 each.
    EXPECT_EQ(end->coinsCollected, 40);
    EXPECT_EQ(end->goldCollected, 40);
    EXPECT_EQ(end->goldText->text, "40");
    EXPECT_EQ(end->mugLevel, 3);
    EXPECT_EQ(end->mugsDropped, static_cast<int>(end->levelSlots[3].size()));
    EXPECT_EQ(CountSound(AudioManager::SoundEvent::CoinJump), 40);
    // 90 frames are 1.5 game seconds, which gives the closing scene time to show before the
    // picture is taken.
    h.StepFrames(90);
    EXPECT_TRUE(
        h.app().SaveScreenshot((Harness::OutputFolder() / "end-screen-trumpets.png").string()));
    ASSERT_TRUE(end->continueButton->interactable);

    Click(h, end->continueButton);
    EXPECT_TRUE(AdvanceUntil(h, [] { return SceneIsUp("MainScene"); }));
}

TEST(EndScreen, ARunWithoutGoldStillHasItsGnomeAndTwoMugs) {
    Harness h;
    LaunchToMainScreen(h);
    WinRun(0, {Boss::LichKing});
    EndScreenController* end = OpenEndScreen(h);
    ASSERT_NE(end, nullptr);
    // With no coins to wait for, the sequence must still reach its end by itself.
    ASSERT_TRUE(AdvanceUntil(
        h, [end] { return end->sequenceDone; }, 40));
    EXPECT_TRUE(end->spawnedCoins.empty());
    EXPECT_NE(end->gnomi, nullptr);
    EXPECT_EQ(end->mugLevel, 0);
    EXPECT_EQ(end->mugsDropped, static_cast<int>(end->levelSlots[0].size()));
    EXPECT_EQ(CountSound(AudioManager::SoundEvent::Swoosh), 1) << "the sack still leaves";
}

TEST(EndScreen, ALargeHoardIsCountedExactly) {
    // Many coins need a long stretch of game time, up to 200 seconds here, hence the fast clock.
    Harness h(testing_support::Clock::FastForward);
    LaunchToMainScreen(h);
    WinRun(1234, {Boss::SleepySlime});
    EndScreenController* end = OpenEndScreen(h);
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(AdvanceUntil(
        h, [end] { return end->sequenceDone; }, 200));
    EXPECT_EQ(static_cast<int>(end->spawnedCoins.size()), EndScreenController::kMaxDrawnCoins);
    // Fewer coins than gold are drawn, so the total is right only if each adds its worth rather
    // than 1.
    EXPECT_EQ(end->goldCollected, 1234);
    EXPECT_EQ(end->mugLevel, 3);
}

TEST(EndScreen, TheEscapeKeyDoesNothingHere) {
    Harness h;
    LaunchToMainScreen(h);
    WinRun(3, {Boss::SleepySlime});
    EndScreenController* end = OpenEndScreen(h);
    ASSERT_NE(end, nullptr);
    PressKey(h, platform::Input::Key::Escape);
    // Two game seconds leave time for a scene change to show, had the key started one.
    h.StepFrames(120);
    EXPECT_EQ(platform::SceneManager::Get().activeSceneName(), "EndScene");
}

}  // namespace
