/*
 * Checks the idle motion of the shell's decorative figures: mugs that splash and foam, trumpets
 * that slide in and out, a gnome that cleans and scratches, and puffs of breath. A test builds the
 * controller in an empty scene, moves the harness clock by frames or seconds and then reads
 * positions, transparency and animation tracks. The delays are drawn from the cosmetic random
 * generator, which the fixture seeds so that runs repeat.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/CosmeticRandom.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "shell/CharacterAnimationManager.h"
#include "shell/CharacterFigures.h"
#include "shell/GnomiMainAnimationController.h"
#include "shell/HoerniBearthAnimationController.h"
#include "shell/MugSplashController.h"
#include "shell/TrumpetAnimationController.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;

class Ambient : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded before a controller exists, so that its first draw already comes from the known
        // sequence.
        platform::CosmeticRandom::SetSeed(123);
        h.LoadScene(testing_support::kEmptyScene);
    }
    // The generator is shared by the whole process; a seed left in place would carry over into
    // later tests.
    void TearDown() override { platform::CosmeticRandom::ResetToDefault(); }
    platform::SceneObject& root() { return platform::SceneManager::Get().sceneRoot(); }

    Harness h;
};

TEST(AmbientRules, AboutHalfOfTheMugsAreMirrored) {
    int mirrored = 0;
    // Tries each draw from 1 to 100 once, so 49 is an exact count and not a sample.
    for (int draw = 1; draw <= 100; ++draw) {
        mirrored += MugSplashController::IsMirrored(draw) ? 1 : 0;
    }
    EXPECT_EQ(mirrored, 49);
}

TEST_F(Ambient, AMugSplashesOnLandingAndFoamsOnItsOwnTime) {
    std::set<int> delays;
    for (int i = 0; i < 8; ++i) {
        auto* mug = root().CreateChild<MugSplashController>();
        mug->Display(12 + i);
        // The splash lies one layer above its mug: the first mug is drawn at 12 and its splash at
        // 13.
        EXPECT_EQ(mug->splashLayer, 13 + i);
        EXPECT_EQ(mug->mugAnim->sortingOrder, 12 + i);
        EXPECT_GE(mug->foamDelay, 7);
        EXPECT_LE(mug->foamDelay, 11);
        delays.insert(mug->foamDelay);
        // Sixty frames are one second, enough for the mug to land but well short of the shortest
        // foam delay of 7.
        h.StepFrames(60);
        EXPECT_TRUE(mug->hasSplashed);
        EXPECT_EQ(mug->mugAnim->state().GetCurrent(1), nullptr) << "no foam yet";
        // Takes off the second already stepped and adds a little slack: a delay of 7 advances 6.05
        // seconds, 7.05 since the mug was shown.
        h.Advance(mug->foamDelay - 1.0 + 0.05);
        ASSERT_NE(mug->mugAnim->state().GetCurrent(1), nullptr);
        EXPECT_EQ(mug->mugAnim->state().GetCurrent(1)->animationName(), "foam");
    }
    EXPECT_GT(delays.size(), 1u) << "each mug draws its own delay";
}

TEST_F(Ambient, TrumpetsKeepTheirHeightsWhileTheyComeAndGo) {
    auto* trumpets = root().CreateChild<TrumpetAnimationController>();
    trumpets->trumpetL = trumpets->CreateChild<platform::SceneObject>("trumpetL");
    trumpets->trumpetR = trumpets->CreateChild<platform::SceneObject>("trumpetR");
    // The two heights differ, so a controller that gave both trumpets one fixed height would fail.
    trumpets->trumpetL->localPosition = {0, 640, 0};
    trumpets->trumpetR->localPosition = {0, 590, 0};
    trumpets->Setup();
    EXPECT_EQ(trumpets->trumpetL->localPosition, (platform::Vector3{-1200, 640, 0}));
    EXPECT_EQ(trumpets->trumpetR->localPosition, (platform::Vector3{1200, 590, 0}));
    trumpets->StartRoutine(trumpets->CoDisplay());
    // Partway through the entrance: each trumpet has covered half of the way from 1200 to the
    // middle.
    h.Advance(0.6);
    EXPECT_NEAR(trumpets->trumpetL->localPosition.x, -600, 0.5f);
    EXPECT_NEAR(trumpets->trumpetR->localPosition.x, 600, 0.5f);
    EXPECT_FLOAT_EQ(trumpets->trumpetL->localPosition.y, 640);
    EXPECT_FLOAT_EQ(trumpets->trumpetR->localPosition.y, 590);
    // By 4.1 seconds in total the trumpets have come in, stayed and returned to where Setup parked
    // them.
    h.Advance(3.5);
    EXPECT_NEAR(trumpets->trumpetL->localPosition.x, -1200, 0.5f);
    EXPECT_NEAR(trumpets->trumpetR->localPosition.x, 1200, 0.5f);
    EXPECT_FLOAT_EQ(trumpets->trumpetL->localPosition.y, 640);
}

TEST_F(Ambient, TheGnomeCleansItsMugBetweenScratches) {
    auto* figure = root().CreateChild<platform::SkeletonAnimation>(
        "GnomiMainAnimation", character_figures::Figure("GnomiMainAnimation"));
    auto* gnome = root().CreateChild<GnomiMainAnimationController>();
    gnome->gnomi = figure;
    h.StepFrames(2);
    std::set<int> cleanings;
    int scratches = 0;
    bool wasScratching = false;
    for (int second = 0; second < 240; ++second) {
        h.StepFrames(60);
        const platform::TrackEntry* entry = figure->state().GetCurrent(0);
        const bool scratching = entry && entry->animationName() == "scratch";
        // Counts only the change into scratching, so a scratch seen in several samples in a row
        // counts once.
        scratches += scratching && !wasScratching ? 1 : 0;
        wasScratching = scratching;
        cleanings.insert(gnome->cleaningSeconds);
    }
    for (int seconds : cleanings) {
        EXPECT_GE(seconds, 5);
        EXPECT_LE(seconds, 24);
    }
    EXPECT_GE(scratches, 1);
    // The idle motions run on tracks of their own, beside the scratch on track 0, and must still
    // be there at the end.
    for (int track = 1; track <= 5; ++track) {
        EXPECT_NE(figure->state().GetCurrent(track), nullptr) << "idle track " << track;
    }
}

TEST_F(Ambient, EachBreathPuffsFromTheSameSpot) {
    auto* hoerni = root().CreateChild<platform::SkeletonAnimation>(
        "HoerniAnimation", character_figures::Figure("HoerniAnimation"));
    auto* breath = hoerni->CreateChild<HoerniBearthAnimationController>();
    breath->hoerniAnim = hoerni;
    h.StepFrames(1);
    EXPECT_EQ(breath->localPosition, HoerniBearthAnimationController::kStart);
    EXPECT_EQ(breath->breathSprite->alpha(), 0);
    hoerni->state().SetAnimation(0, "bodyIdle", true);
    // Steps one frame at a time, for at most five seconds, and stops on the frame where the count
    // rises. The times below are therefore measured from the start of a breath.
    ASSERT_TRUE([&] {
        for (int frame = 0; frame < 60 * 5 && breath->breathCount == 0; ++frame) {
            h.StepFrames(1);
        }
        return breath->breathCount > 0;
    }());
    // Near its densest point the cloud has drifted to the left and kept its height.
    h.Advance(0.45);
    EXPECT_GT(breath->breathSprite->alpha(), 0.9f);
    EXPECT_LT(breath->localPosition.x, HoerniBearthAnimationController::kStart.x);
    EXPECT_FLOAT_EQ(breath->localPosition.y, HoerniBearthAnimationController::kStart.y);
    const int before = breath->breathCount;
    for (int frame = 0; frame < 60 * 5 && breath->breathCount == before; ++frame) {
        h.StepFrames(1);
    }
    ASSERT_GT(breath->breathCount, before);
    // Read on the very frame the next breath begins, so a cloud left over from the last one would
    // still show.
    EXPECT_LT(breath->breathSprite->alpha(), 0.2f) << "a new breath starts from a clear cloud";
}

}  // namespace
