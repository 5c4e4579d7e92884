/*
 * Checks the animated figures: how CharacterAnimationManager lists and clears them, which
 * animations a tavern boss plays, where the portrait stands and which templates exist. Tests that
 * use the managers call Boot first and then work in an empty scene, while the template test needs
 * no harness. The boss tests put a tavern into the progress before they call Setup. A listed
 * figure can be destroyed while its entry stays, so live figures are counted apart from the
 * entries.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "platform/EnumNames.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "progression/TavernCharacterAnimationController.h"
#include "shell/CharacterAnimationManager.h"
#include "shell/CharacterFigures.h"
#include "shell/CharacterPortraitAnimationController.h"
#include "shell/LoadManager.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;
using testing_support::LogCapture;
using Boss = Tavern::TavernBossName;
using TavernName = TavernCharacterAnimationController::TavernCharacterAnimationName;

// The long-lived managers up, in an empty scene.
void Boot(Harness& h) {
    // The managers come up with this scene and live on when the empty one replaces it, so
    // Instance() can be used after Boot.
    h.LoadScene("SplashScene");
    h.Advance(0.5);
    h.LoadScene(testing_support::kEmptyScene);
}

// Counts the entries whose figure still exists, is not marked for destruction and has part in its
// name. The mark matters because a destroyed object can stay reachable until the frame ends. With
// Lurchi, Gnomi and Lurchi listed and the first one cleared, the count for Lurchi is 1.
int LiveCount(const CharacterAnimationManager& manager, const std::string& part) {
    int live = 0;
    for (const auto& entry : manager.currentLoadedAnimations) {
        const platform::SceneObject* object = entry.Get();
        live +=
            object && !object->isBeingDestroyed() && object->name.find(part) != std::string::npos
                ? 1
                : 0;
    }
    return live;
}

TEST(CharacterAnimationManager, ClearsTheFiguresOfANameOnePerFrameAndLeavesTheOthers) {
    Harness h;
    Boot(h);
    CharacterAnimationManager& manager = *CharacterAnimationManager::Instance();
    ASSERT_NE(manager.GetMerchantAnimation(), nullptr);
    ASSERT_NE(manager.GetTavernCharacterAnimationByName(TavernName::GnomiAnimation), nullptr);
    // Asking again makes a second figure and does not return the first, so the list holds Lurchi,
    // Gnomi, Lurchi. The two to be cleared have another one between them.
    ASSERT_NE(manager.GetMerchantAnimation(), nullptr);
    ASSERT_EQ(manager.currentLoadedAnimations.size(), 3u);
    EXPECT_EQ(manager.currentLoadedAnimations[0]->name, "LurchiAnimation");

    // The clear is a routine that takes one figure per frame, so the counts go from 2 to 1 to 0 as
    // the frames are stepped.
    manager.StartRoutine(manager.CoClearCharacterAnimations("LurchiAnimation"));
    h.StepFrames(1);
    EXPECT_EQ(LiveCount(manager, "LurchiAnimation"), 1) << "the first goes at the frame's end";
    h.StepFrames(1);
    EXPECT_EQ(LiveCount(manager, "LurchiAnimation"), 0);
    h.StepFrames(3);
    EXPECT_EQ(LiveCount(manager, "GnomiAnimation"), 1);
    EXPECT_EQ(manager.currentLoadedAnimations.size(), 3u) << "the entries stay listed";

    // A second clear finds nothing left of that name and ends all the same.
    manager.StartRoutine(manager.CoClearCharacterAnimations("LurchiAnimation"));
    h.StepFrames(4);
    // Clearing by name leaves dead entries behind. This call removes the remaining figure and
    // empties the list as well.
    manager.StartRoutine(manager.CoClearAllCharacterAnimations());
    h.StepFrames(3);
    EXPECT_TRUE(manager.currentLoadedAnimations.empty());
    EXPECT_EQ(LiveCount(manager, "GnomiAnimation"), 0);
}

TEST(CharacterAnimationManager, ASceneChangeTakesEveryFigureAway) {
    Harness h;
    Boot(h);
    CharacterAnimationManager& manager = *CharacterAnimationManager::Instance();
    manager.GetAsselAnimation();
    manager.GetGnomiMainAnimation();
    EXPECT_EQ(
        manager
            .GetCharacterAnimationByName(
                CharacterAnimationManager::CharacterAnimationName::CharacterAnimationScoundrel)
            ->name,
        "CharacterAnimationScoundrel");
    // A change of scene must empty the list too, without a call to clear it.
    LoadManager::Instance()->LoadScene("WeeklyWendlScene", 350);
    h.Advance(1.5);
    EXPECT_TRUE(manager.currentLoadedAnimations.empty());
}

// Every animation the game plays on a boss is in its figure.
class BossIdle : public ::testing::TestWithParam<Boss> {};

TEST_P(BossIdle, SetsEveryTrackOfTheBossesIdleSet) {
    // Declared before the harness, so it already listens while the game starts and is destroyed
    // after it.
    LogCapture log;
    Harness h;
    Boot(h);
    PersistentDataManager& progress = *PersistentDataManager::Instance();
    progress.currentTaverns = std::make_shared<TavernData>();
    Tavern tavern;
    tavern.tavernName = Tavern::TavernName::TheDrinkingOx;
    tavern.tavernBossName = GetParam();
    progress.currentTaverns->taverns.push_back(tavern);
    // The entry and currentTavernName carry the same name, which makes this tavern the current
    // one.
    progress.currentTaverns->currentTavernName = tavern.tavernName;
    auto* characters =
        platform::SceneManager::Get().sceneRoot().CreateChild<TavernCharacterAnimationController>();
    characters->Setup(false);
    h.Advance(1);
    platform::SkeletonAnimation* boss = characters->currentBossAnimation.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->name,
              platform::EnumName(TavernCharacterAnimationController::BossCharacter(GetParam())));
    // Every track below trackCount must have an entry, so a gap in the idle set fails here. At
    // least three tracks are expected.
    EXPECT_GE(boss->state().trackCount(), 3);
    for (int track = 0; track < boss->state().trackCount(); ++track) {
        EXPECT_NE(boss->state().GetCurrent(track), nullptr) << "track " << track;
    }
    // An animation missing from the figure shows up in the log, so the log is checked besides the
    // tracks.
    EXPECT_FALSE(log.Contains("has no animation"));
    // The red part of the tint tells how far the fade is: still below 1 after one second, and
    // exactly 1 after four more.
    EXPECT_LT(boss->color().r, 1) << "the boss is still coming out of the dark";
    h.Advance(4);
    EXPECT_EQ(boss->color().r, 1);
}

INSTANTIATE_TEST_SUITE_P(Taverns, BossIdle,
                         ::testing::Values(Boss::SleepySlime, Boss::GoblinKing, Boss::SkeletonKing,
                                           Boss::GhoulKing, Boss::LichKing, Boss::OgreKing,
                                           Boss::IceQueen, Boss::RevengeBoss, Boss::VampireBoss,
                                           Boss::BigSlime),
                         [](const auto& boss) {
                             return std::string(platform::EnumName(boss.param));
                         });

// The tutorial's boss is always the horned one, larger than life.
TEST(TavernCharacters, TheTutorialBossIsHoerniWhateverTheRunHolds) {
    Harness h;
    Boot(h);
    PersistentDataManager& progress = *PersistentDataManager::Instance();
    progress.currentTaverns = std::make_shared<TavernData>();
    Tavern tavern;
    // A different boss is stored on purpose, so the test fails if Setup(true) takes it from the
    // run.
    tavern.tavernBossName = Boss::IceQueen;
    progress.currentTaverns->taverns.push_back(tavern);
    auto* characters =
        platform::SceneManager::Get().sceneRoot().CreateChild<TavernCharacterAnimationController>();
    characters->Setup(true);
    platform::SkeletonAnimation* boss = characters->currentBossAnimation.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->name, "HoerniAnimation");
    EXPECT_FLOAT_EQ(boss->localScale.x, 1.3f);
    EXPECT_EQ(boss->sortingOrder, 9);

    // Its angry animation brings the fist down on the table once and goes back to the idle.
    std::vector<std::string> events;
    // The boss named here is not the one on stage either; the animation must still play on the
    // current figure.
    characters->StartRoutine(characters->CoPlayBossAnimation(
        TavernCharacterAnimationController::BossAnimationType::angry, Boss::SleepySlime));
    // Gives the routine time to put "angry" on track 0 before the listener is hung in.
    h.Advance(0.25);
    ASSERT_NE(boss->state().GetCurrent(0), nullptr);
    EXPECT_EQ(boss->state().GetCurrent(0)->animationName(), "angry");
    // Assigning onEvent replaces the handler that was there. The old one is kept and called after
    // the event is noted, so whatever it did goes on.
    boss->state().onEvent = [&events, previous = boss->state().onEvent](
                                platform::TrackEntry& entry,
                                const platform::AnimationEvent& event) {
        events.push_back(event.name);
        if (previous) {
            previous(entry, event);
        }
    };
    h.Advance(2.5);
    // One entry shows that the animation ran once: a loop or a second start could bring the fist
    // down again.
    EXPECT_EQ(events, std::vector<std::string>{"fistTable"});
    ASSERT_NE(boss->state().GetCurrent(0), nullptr);
    EXPECT_EQ(boss->state().GetCurrent(0)->animationName(), "bodyIdle");
}

// On a tall screen the portrait stands 65 units (of the reference picture) higher.
TEST(CharacterPortrait, StandsHigherOnATallScreen) {
    float heights[2] = {};
    int n = 0;
    for (const int height : {1280, 1440}) {
        // Each height gets its own harness, which ends with the loop's body, so the second window
        // starts fresh.
        Harness h(60, 720, height);
        Boot(h);
        auto* portrait = platform::SceneManager::Get()
                             .sceneRoot()
                             .CreateChild<CharacterPortraitAnimationController>();
        portrait->Setup(Character::CharacterName::Mechanica);
        h.StepFrames(2);
        platform::SkeletonAnimation* figure = portrait->currentCharacterAnimation.Get();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->name, "CharacterPortraitAnimationMechanica");
        EXPECT_EQ(figure->sortingOrder, 17);
        EXPECT_FLOAT_EQ(figure->localScale.x, 0.45f);
        EXPECT_EQ(figure->state().trackCount(), 3);
        EXPECT_FLOAT_EQ(figure->state().timeScale, 1);
        // Kept for the comparison after the loop: index 0 is the 1280 window, index 1 the 1440
        // one.
        heights[n++] = figure->localPosition.y;
    }
    EXPECT_FLOAT_EQ(heights[0], -339);
    // The offset is added to the usual place: -339 + 65 = -274, which is higher because y grows
    // upwards.
    EXPECT_FLOAT_EQ(heights[1], -339 + 65);
}

TEST(CharacterFigures, EveryTemplateHasItsPartsAndAnimations) {
    for (std::string_view name : character_figures::TemplateNames()) {
        auto figure = character_figures::Figure(name);
        ASSERT_NE(figure, nullptr) << name;
        // Slot 0 is a valid answer, so the test is for 0 or more. A missing slot gives a negative
        // index.
        EXPECT_GE(figure->FindSlot("eyeL"), 0) << name;
        EXPECT_GE(figure->FindSlot("mouth"), 0) << name;
        EXPECT_GE(figure->animations.size(), 3u) << name;
    }
    // A name without a template gives null and no substitute figure, so callers have to check the
    // result.
    EXPECT_EQ(character_figures::Figure("NoSuchAnimation"), nullptr);
    // The three groups add up to 26 names. A template added or removed must be counted here too.
    EXPECT_EQ(character_figures::TemplateNames().size(), 6u + 6u + 14u);
}

}  // namespace
