/*
 * Plays the pan between board and tavern and the visits of the merchant and the barkeeper as
 * routines, and checks positions, sorting orders, music and sounds at chosen moments. The fixture
 * builds a small scene by hand: it fills the persistent tavern data, wires a GameController to the
 * UI and character controllers, then calls Setup and lets the boss settle in. Its tests start a
 * routine on the character controller and step the harness, so the Advance calls add up to a
 * timeline and the checks between them depend on their order. The last test opens a stored run
 * instead and measures in screen pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../run/StoredRun.h"
#include "board/BoardController.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "platform/App.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "progression/GnomiAnimationController.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "shell/CharacterAnimationManager.h"
#include "support/Harness.h"
#include "view/AtlasManager.h"
#include "view/UIController.h"
#include "view/UIUtility.h"

namespace {

using testing_support::Harness;
using Boss = Tavern::TavernBossName;
using Music = AudioManager::MusicEvent;
using Sound = AudioManager::SoundEvent;

// How far the board goes down for the tavern, and the tavern behind it.
constexpr float kBoardPan = UIUtility::viewHeight / 2;
// The tavern layer moves half as far as the board, which gives the depth effect the pan test
// checks as a fixed ratio.
constexpr float kTavernPan = kBoardPan / 2;

// The tavern above the board, with its boss, in a game scene of its own.
class TavernVisitTest : public ::testing::Test {
protected:
    // The order matters: the tavern data has to be in the persistent manager, and the controllers
    // wired to each other, before Setup runs. The last Advance gives the boss time to arrive,
    // since the tests read currentBossAnimation as their first step.
    TavernVisitTest() {
        h.LoadScene("SplashScene");
        h.Advance(0.5);
        h.LoadScene(testing_support::kEmptyScene);
        PersistentDataManager& progress = *PersistentDataManager::Instance();
        progress.currentTaverns = std::make_shared<TavernData>();
        Tavern tavern;
        tavern.tavernName = Tavern::TavernName::TheDrinkingOx;
        tavern.tavernBossName = Boss::GoblinKing;
        progress.currentTaverns->taverns.push_back(tavern);
        progress.currentTaverns->currentTavernName = tavern.tavernName;
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        game = root.CreateChild<GameController>();
        tavernUI = root.CreateChild<platform::SceneObject>("TavernUI");
        gameUI = root.CreateChild<platform::SceneObject>("GameUI");
        auto* hud = gameUI->CreateChild<UIController>();
        hud->TavernUI = tavernUI;
        hud->GameUI = gameUI;
        game->uiController = hud;
        characters = root.CreateChild<TavernCharacterAnimationController>();
        game->tavernCharacterAnimationController = characters;
        audio = AudioManager::Instance();
        characters->Setup(false);
        h.Advance(4.5);
    }

    // Only creates the routine; nothing moves until the caller hands it to StartRoutine. False
    // pans to the tavern and true pans back to the board.
    platform::Routine Pan(bool toTable) { return characters->CoToggleCameraPan(toTable); }

    bool Playing(Music music) const {
        return std::any_of(audio->playingMusic.begin(), audio->playingMusic.end(),
                           [music](const auto& piece) { return piece.first == music; });
    }

    Harness h;
    // Borrowed pointers: the objects were created as children of the scene root and belong to the
    // scene, so the fixture never deletes them.
    GameController* game = nullptr;
    platform::SceneObject* tavernUI = nullptr;
    platform::SceneObject* gameUI = nullptr;
    TavernCharacterAnimationController* characters = nullptr;
    AudioManager* audio = nullptr;
};

TEST_F(TavernVisitTest, ThePanSlidesTavernAndBoardDownByHalfThePictureAndBack) {
    const platform::RoutineHandle toTavern = characters->StartRoutine(Pan(false));
    h.Advance(0.5);
    // Halfway through the time the exact position depends on the easing, so the board only has to
    // be more than 10 units from either end.
    EXPECT_LT(gameUI->localPosition.y, -10);
    EXPECT_GT(gameUI->localPosition.y, -kBoardPan + 10) << "on its way";
    EXPECT_NEAR(tavernUI->localPosition.y, gameUI->localPosition.y / 2, 0.01f)
        << "the tavern behind moves half as far";
    // At 0.99 seconds in all, both layers already stand exactly at their ends while the routine is
    // still running; two more frames let it finish.
    h.Advance(0.49);
    EXPECT_FLOAT_EQ(gameUI->localPosition.y, -kBoardPan);
    EXPECT_FLOAT_EQ(tavernUI->localPosition.y, -kTavernPan);
    EXPECT_TRUE(toTavern.IsRunning()) << "it ends a frame after the second";
    h.StepFrames(2);
    EXPECT_FALSE(toTavern.IsRunning());

    // Panning to where the view is takes the full time and moves nothing.
    const platform::RoutineHandle again = characters->StartRoutine(Pan(false));
    h.Advance(0.5);
    EXPECT_FLOAT_EQ(gameUI->localPosition.y, -kBoardPan);
    EXPECT_TRUE(again.IsRunning());
    // Brings the idle pan to 1.1 seconds, past its full length, so that it has ended before the
    // opposite pan starts on the same two layers.
    h.Advance(0.6);
    characters->StartRoutine(Pan(true));
    h.Advance(1.1);
    EXPECT_FLOAT_EQ(tavernUI->localPosition.y, 0);
    EXPECT_FLOAT_EQ(gameUI->localPosition.y, 0);
}

// Follows one visit on a timeline. At 1.1 seconds the pan is over, the music has changed and the
// merchant waits below; by 3.5 seconds the merchant is up and the routine has ended. The leave
// routine mirrors this: the boss is back in the middle after 1.1 seconds and the rest is cleared
// away by 3.6.
TEST_F(TavernVisitTest, TheMerchantComesWithTheStallAndTheBossStepsAsideTillItLeaves) {
    platform::SkeletonAnimation* boss = characters->currentBossAnimation.Get();
    ASSERT_NE(boss, nullptr);
    // The ambience has to be playing beforehand, otherwise its absence during the visit would
    // prove nothing about the change to the trader music.
    audio->PlayMusicEvent(Music::TavernAmbience, true);
    audio->PlayMusicEvent(Music::GameTheme, true);
    const platform::RoutineHandle visit = characters->StartRoutine(characters->CoSpawnLurchi());
    h.Advance(1.1);
    EXPECT_FLOAT_EQ(gameUI->localPosition.y, -kBoardPan) << "to the tavern";
    EXPECT_TRUE(Playing(Music::TraderMusic));
    EXPECT_FALSE(Playing(Music::TavernAmbience));
    platform::SkeletonAnimation* merchant = characters->currentMerchantAnimation.Get();
    ASSERT_NE(merchant, nullptr);
    EXPECT_EQ(merchant->name, "LurchiAnimation");
    EXPECT_EQ(merchant->sortingOrder, 9);
    EXPECT_FLOAT_EQ(merchant->localScale.x, 0.7f);
    EXPECT_LT(merchant->localPosition.y, -300) << "still below the counter";
    h.Advance(2.4);
    EXPECT_FALSE(visit.IsRunning());
    EXPECT_FLOAT_EQ(merchant->localPosition.y, 0);
    EXPECT_FLOAT_EQ(boss->localPosition.x, 625);
    // The boss drops to 7, below the merchant's 9, for as long as the merchant is there, and
    // returns to 10 when it leaves.
    EXPECT_EQ(boss->sortingOrder, 7);
    ASSERT_NE(characters->merchantBg.Get(), nullptr);
    EXPECT_FLOAT_EQ(characters->merchantBg->localPosition.y, 1136);
    // The background is held through a more general type, so the cast is needed to reach the
    // texture; it gives null if the object is not a sprite.
    const auto* stall = dynamic_cast<const platform::Sprite*>(characters->merchantBg.Get());
    ASSERT_NE(stall, nullptr);
    EXPECT_NE(stall->texture, nullptr) << "the stall has its picture";
    ASSERT_NE(AtlasManager::Instance(), nullptr);
    EXPECT_TRUE(AtlasManager::Instance()->IsLoaded("MerchantAtlas"));
    ASSERT_NE(merchant->state().GetCurrent(4), nullptr);
    EXPECT_EQ(merchant->state().GetCurrent(4)->animationName(), "handsIdle");

    const platform::RoutineHandle leave = characters->StartRoutine(characters->CoRemoveLurchi());
    h.Advance(1.1);
    EXPECT_FLOAT_EQ(boss->localPosition.x, 0) << "the boss is back in the middle";
    EXPECT_EQ(boss->sortingOrder, 10);
    h.Advance(2.5);
    EXPECT_FALSE(leave.IsRunning());
    // From here on the checks go through the controller's own reference, because the local
    // merchant pointer refers to an object that has been unloaded.
    EXPECT_EQ(characters->currentMerchantAnimation.Get(), nullptr) << "unloaded";
    EXPECT_EQ(characters->merchantBg.Get(), nullptr);
    EXPECT_FALSE(AtlasManager::Instance()->IsLoaded("MerchantAtlas")) << "its pictures are freed";
    EXPECT_TRUE(Playing(Music::TavernAmbience));
    EXPECT_FALSE(Playing(Music::TraderMusic));
    EXPECT_FLOAT_EQ(tavernUI->localPosition.y, 0) << "back to the board";
    // Clearing the current merchant is not enough: the list of active animations must not keep an
    // entry for it either.
    for (const auto& entry : characters->currentActiveAnimations) {
        EXPECT_NE(
            entry.tavernCharacterAnimationName,
            TavernCharacterAnimationController::TavernCharacterAnimationName::LurchiAnimation);
    }
}

TEST_F(TavernVisitTest, WithoutABossNoMerchantComes) {
    platform::Destroy(characters->currentBossAnimation.Get());
    // Gives the destruction a frame to take effect, so that the visit starts with no boss in the
    // scene.
    h.StepFrames(1);
    const platform::RoutineHandle visit = characters->StartRoutine(characters->CoSpawnLurchi());
    // In a visit with a boss the merchant exists after 1.1 seconds, so 2.4 seconds is well past
    // the moment it would have appeared.
    h.Advance(2.4);
    EXPECT_FALSE(visit.IsRunning());
    EXPECT_EQ(characters->currentMerchantAnimation.Get(), nullptr);
    EXPECT_EQ(characters->merchantBg.Get(), nullptr);
}

TEST_F(TavernVisitTest, TheBarkeeperComesInGloatingAndTheBeatenBossStepsIntoTheShadow) {
    platform::SkeletonAnimation* boss = characters->currentBossAnimation.Get();
    ASSERT_NE(boss, nullptr);
    const platform::RoutineHandle entrance =
        characters->StartRoutine(characters->CoBarkeeperEntrance());
    h.StepFrames(1);
    platform::SkeletonAnimation* barkeeper = characters->currentBarkeeperAnimation.Get();
    ASSERT_NE(barkeeper, nullptr);
    EXPECT_EQ(barkeeper->name, "GnomiAnimation");
    EXPECT_EQ(barkeeper->sortingOrder, 9);
    EXPECT_GT(barkeeper->localPosition.x, 1100) << "from the side";
    EXPECT_EQ(boss->sortingOrder, 7);
    ASSERT_NE(barkeeper->state().GetCurrent(0), nullptr);
    EXPECT_EQ(barkeeper->state().GetCurrent(0)->animationName(), "Smug");
    h.Advance(1.05);
    // Counts over all sounds played so far, so a second trigger during the entrance would fail
    // just as a missing one would.
    EXPECT_EQ(std::count(audio->playedSounds.begin(), audio->playedSounds.end(), Sound::GnomiSmug),
              1);
    h.Advance(1.5);
    EXPECT_FLOAT_EQ(barkeeper->localPosition.x, 0);
    EXPECT_FLOAT_EQ(boss->localPosition.x, -360);
    // The shadow is a darker tint: a red channel of 150 out of 255, about 0.588, compared with a
    // tolerance because it is a float.
    EXPECT_NEAR(boss->color().r, 150.0f / 255, 1e-4f);
    h.Advance(0.3);
    ASSERT_NE(barkeeper->state().GetCurrent(0), nullptr);
    EXPECT_EQ(barkeeper->state().GetCurrent(0)->animationName(), "Idle");
    EXPECT_TRUE(entrance.IsRunning()) << "the pan back to the board";
    h.Advance(1.1);
    EXPECT_FALSE(entrance.IsRunning());
}

// In the dealt tavern: the view pans up to the tavern, the merchant comes in front of the stall
// and the boss stands aside; once it has gone the board is back where it was.
TEST(TavernVisit, TheMerchantVisitsTheDealtTavern) {
    Harness h;
    ASSERT_NE(stored_run::PrepareStoredNormalRun(h), nullptr);
    GameController* opened = stored_run::OpenStoredRunAtTheTable(h);
    ASSERT_NE(opened, nullptr);
    GameController& game = *opened;
    const platform::Camera& camera = h.app().camera();
    // Taken before the visit starts, as the reference both for how far the board sinks and for its
    // return.
    const platform::Vector2 middleCell = camera.WorldToScreen(game.cardGrid[1][1]->position());
    TavernCharacterAnimationController& characters = *game.tavernCharacterAnimationController;
    characters.StartRoutine(characters.CoSpawnLurchi());
    h.Advance(2.5);
    // Leaves a picture of the visit in the output folder; the test stops here if it cannot be
    // written.
    ASSERT_TRUE(h.app().SaveScreenshot((Harness::OutputFolder() / "merchant-visit.png").string()));
    platform::SkeletonAnimation* merchant = characters.currentMerchantAnimation.Get();
    ASSERT_NE(merchant, nullptr);
    const platform::Vector2 face = camera.WorldToScreen(
        {merchant->SlotWorldPosition("mouth").x, merchant->SlotWorldPosition("mouth").y, 0});
    // Screen y grows downwards from the top edge, so a value between 0 and half the pixel height
    // lies in the upper half, and a larger y for the card below means that the board sank.
    EXPECT_GT(face.y, 0) << "the merchant's face is in the view";
    EXPECT_LT(face.y, static_cast<float>(camera.pixelHeight()) / 2) << "in the upper half";
    EXPECT_GT(camera.WorldToScreen(game.cardGrid[1][1]->position()).y, middleCell.y + 100)
        << "the board went down";
    characters.StartRoutine(characters.CoRemoveLurchi());
    h.Advance(3.6);
    EXPECT_EQ(characters.currentMerchantAnimation.Get(), nullptr);
    const platform::Vector2 back = camera.WorldToScreen(game.cardGrid[1][1]->position());
    // Half a pixel of tolerance: the card has to return to its place, not merely near it.
    EXPECT_NEAR(back.y, middleCell.y, 0.5f);
}

}  // namespace
