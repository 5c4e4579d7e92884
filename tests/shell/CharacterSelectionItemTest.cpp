/*
 * Puts single figures of the character carousel into an empty scene and checks how they look at
 * rest and what they do when chosen. Setup gives an item its skeleton figure, which must stand at
 * its character's scale and loop its idle animations on numbered tracks. The later tests start the
 * active and inactive routines, let time run in frames or seconds, and read back the tracks and
 * the particle emitters. A routine needs frames to take effect, so each test steps the harness
 * between starting one and looking at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/ParticleEmitter.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "shell/AudioManager.h"
#include "shell/CharacterAnimationManager.h"
#include "shell/CharacterSelectionItem.h"
#include "support/Harness.h"

namespace {

using testing_support::Harness;
using Name = Character::CharacterName;
using Type = CharacterSelectionItem::CharacterAnimationType;

// A figure of the carousel in an empty scene, with the long-lived managers up.
class CharacterSelectionItemTest : public ::testing::Test {
protected:
    // The order matters: the splash scene is loaded and run for half a second first, and what it
    // sets up outlives the change to the empty scene.
    CharacterSelectionItemTest() {
        h.LoadScene("SplashScene");
        h.Advance(0.5);
        h.LoadScene(testing_support::kEmptyScene);
    }

    // Creates the item under the scene root and runs two frames after Setup, so that the figure is
    // there when the tests read its tracks. The pointer is borrowed; no test deletes the item.
    CharacterSelectionItem* Make(Name name) {
        auto* item =
            platform::SceneManager::Get().sceneRoot().CreateChild<CharacterSelectionItem>();
        item->Setup(name);
        h.StepFrames(2);
        return item;
    }

    // Starts the routine for the item's own character and returns at once. Callers must step or
    // advance the harness before they look for its effect.
    void Play(CharacterSelectionItem* item, Type type) {
        item->StartRoutine(item->CoPlayAnimation(type, item->characterName));
    }

    // Gives the name of the animation now on a track. The empty string stands both for a track
    // without an entry and for an entry without an animation. The figure must exist, since its
    // pointer is followed unchecked.
    static std::string Track(const CharacterSelectionItem* item, int track) {
        const platform::TrackEntry* entry =
            item->currentCharacterAnimation->state().GetCurrent(track);
        return entry && entry->animation ? entry->animation->name : std::string{};
    }

    Harness h;
};

// What one character must look like at rest. The place of a name in idleTracks is its track
// number, and the length of the list is the exact number of tracks expected.
struct FigureCase {
    Name character;
    std::string figure;
    float scale;
    float timeScale;
    std::vector<std::string> idleTracks;
};

class CarouselFigure : public ::testing::TestWithParam<FigureCase> {
protected:
    Harness h;
};

// The scenes are loaded here in the same order as in the fixture above, because this suite has its
// own harness. The figure must hang directly under its item.
TEST_P(CarouselFigure, StandsAtItsScaleAndIdlesOnItsTracks) {
    const FigureCase& c = GetParam();
    h.LoadScene("SplashScene");
    h.Advance(0.5);
    h.LoadScene(testing_support::kEmptyScene);
    auto* item = platform::SceneManager::Get().sceneRoot().CreateChild<CharacterSelectionItem>();
    item->Setup(c.character);
    h.StepFrames(2);
    platform::SkeletonAnimation* figure = item->currentCharacterAnimation;
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->name, c.figure);
    EXPECT_EQ(figure->parent(), item);
    EXPECT_EQ(figure->sortingOrder, 8);
    EXPECT_FLOAT_EQ(figure->localScale.x, c.scale);
    EXPECT_FLOAT_EQ(figure->localScale.y, c.scale);
    EXPECT_FLOAT_EQ(figure->state().timeScale, c.timeScale);
    // The count has to match before the loop starts, so that a figure with tracks too many fails
    // as well as one with too few.
    ASSERT_EQ(figure->state().trackCount(), static_cast<int>(c.idleTracks.size()));
    for (std::size_t track = 0; track < c.idleTracks.size(); ++track) {
        const platform::TrackEntry* entry = figure->state().GetCurrent(static_cast<int>(track));
        ASSERT_NE(entry, nullptr) << track;
        ASSERT_NE(entry->animation, nullptr) << c.idleTracks[track] << " is in the figure";
        EXPECT_EQ(entry->animation->name, c.idleTracks[track]);
        EXPECT_TRUE(entry->loop);
    }
    // One item must leave exactly one figure registered with the manager.
    EXPECT_EQ(CharacterAnimationManager::Instance()->currentLoadedAnimations.size(), 1u);
}

// Names are compared letter by letter, and the figures spell them differently: the blood cultist
// has "armLidle" where the flame mage has "armLIdle". The figure's name need not follow the
// character's either, as the Rogue stands on "CharacterAnimationScoundrel". The enum name of the
// character becomes the name of the test.
INSTANTIATE_TEST_SUITE_P(
    CharacterSelectionItem, CarouselFigure,
    ::testing::Values(FigureCase{Name::Rogue,
                                 "CharacterAnimationScoundrel",
                                 0.8f,
                                 1.2f,
                                 {"idle", "eyesBlink", "eyesIdle", "mouthIdle"}},
                      FigureCase{Name::FlameMage,
                                 "CharacterAnimationFlameMage",
                                 0.9f,
                                 1.2f,
                                 {"idle", "armLIdle", "armRIdle", "eyesBlink", "eyesIdle",
                                  "FlameIdle", "mouthIdle", "snakeIdle"}},
                      FigureCase{Name::FrostWarden,
                                 "CharacterAnimationFrostWarden",
                                 0.9f,
                                 1,
                                 {"idle", "eyesBlink", "eyesIdle", "mouthIdle"}},
                      FigureCase{Name::Mechanica,
                                 "CharacterAnimationMechanica",
                                 0.9f,
                                 1,
                                 {"idle", "armLIdle", "headInnerIdle"}},
                      FigureCase{Name::BloodCultist,
                                 "CharacterAnimationBloodCultist",
                                 0.9f,
                                 1.2f,
                                 {"idle", "armLidle", "armRidle", "eyeBlink", "eyesIdle",
                                  "idleFloat", "mouthIdle"}},
                      FigureCase{Name::Necromancer,
                                 "CharacterAnimationNecromancer",
                                 0.9f,
                                 1.2f,
                                 {"idle", "fingerLeftIdle", "fingerRightIdle", "mouthIdle",
                                  "GooglesIdle"}}),
    [](const auto& testCase) { return std::string(platform::EnumName(testCase.param.character)); });

// Selection replaces the arm's idle on track 1 with "active". The emitter is still off one frame
// in and is on after a further 1.2 s. Deselection must stop it within one frame, while the arm has
// half a second to return to "armLIdle".
TEST_F(CharacterSelectionItemTest, MechanicasFistGlowsOnlyAfterHerSelectionAndGoesOutAtOnce) {
    CharacterSelectionItem* item = Make(Name::Mechanica);
    platform::ParticleEmitter* fist = item->Particle("fistParticle");
    ASSERT_NE(fist, nullptr);
    Play(item, Type::active);
    h.StepFrames(1);
    EXPECT_EQ(Track(item, 1), "active");
    EXPECT_FALSE(fist->isPlaying()) << "not while the selection plays";
    h.Advance(1.2);
    EXPECT_TRUE(fist->isPlaying());
    EXPECT_GT(fist->particleCount(), 0);
    Play(item, Type::inactive);
    h.StepFrames(1);
    EXPECT_FALSE(fist->isPlaying());
    h.Advance(0.5);
    EXPECT_EQ(Track(item, 1), "armLIdle");
    h.Advance(1);
    // Stopping the emitter ends the emission but does not clear the particles already out, so
    // their count is checked 1.5 s after the stop and not together with isPlaying.
    EXPECT_EQ(fist->particleCount(), 0) << "the last sparks have flown out";
}

TEST_F(CharacterSelectionItemTest, TheFrostWardensStaffHitsWithSnowAShakeAndBackToIdle) {
    CharacterSelectionItem* item = Make(Name::FrostWarden);
    // The shake moves the item itself, so its own local x shows it: 0 at rest, anything else while
    // shaking.
    platform::SceneObject* scene = item;
    platform::ParticleEmitter* snow = item->Particle("snowDropPart");
    ASSERT_NE(snow, nullptr);
    Play(item, Type::active);
    h.StepFrames(1);
    EXPECT_EQ(Track(item, 0), "active");
    EXPECT_FALSE(snow->isPlaying());
    // The hit comes 0.6 s in.
    h.Advance(0.65);
    // One frame and 0.65 s have passed, just beyond the hit at 0.6 s and well inside the shake,
    // which lasts until about 0.8 s. The next 0.6 s lead to about 1.25 s, when both burst and
    // shake are over.
    EXPECT_TRUE(snow->isPlaying());
    EXPECT_NE(scene->localPosition.x, 0) << "the scene shakes";
    h.Advance(0.6);
    EXPECT_FALSE(snow->isPlaying()) << "a burst";
    EXPECT_FLOAT_EQ(scene->localPosition.x, 0) << "the shake is over after 0.2 s";
    EXPECT_EQ(Track(item, 0), "idle");
    EXPECT_TRUE(item->currentCharacterAnimation->state().GetCurrent(0)->loop);

    // Deselected, the frost warden keeps her pose: nothing changes on her tracks.
    const platform::TrackEntry* before = item->currentCharacterAnimation->state().GetCurrent(0);
    Play(item, Type::inactive);
    h.StepFrames(2);
    // Compares the entry itself and not its name, because an idle started afresh would also be
    // called "idle".
    EXPECT_EQ(item->currentCharacterAnimation->state().GetCurrent(0), before);
}

// Her selection plays on track 1 above the body's idle. The fire starts with it and, unlike the
// frost warden's snow, has no end of its own: it still burns after 3 s and stops within a frame of
// the deselection.
TEST_F(CharacterSelectionItemTest, ThePyromancersFireBurnsWhileSelectedAndHerArmsComeBack) {
    CharacterSelectionItem* item = Make(Name::FlameMage);
    platform::ParticleEmitter* fire = item->Particle("fireActive");
    ASSERT_NE(fire, nullptr);
    Play(item, Type::active);
    h.StepFrames(2);
    EXPECT_EQ(Track(item, 1), "active");
    EXPECT_TRUE(fire->isPlaying());
    h.Advance(3);
    EXPECT_TRUE(fire->isPlaying()) << "it burns until she is deselected";
    Play(item, Type::inactive);
    h.StepFrames(1);
    EXPECT_FALSE(fire->isPlaying());
    h.Advance(0.3);
    // At 0.3 s the track is empty, between the end of "active" and the return of the idle. By 0.5
    // s both arms are back on tracks 1 and 2.
    EXPECT_EQ(Track(item, 1), "") << "the arm blends out";
    h.Advance(0.2);
    EXPECT_EQ(Track(item, 1), "armLIdle");
    EXPECT_EQ(Track(item, 2), "armRIdle");
}

// The Rogue's four idles fill tracks 0 to 3, so the knife on track 4 covers none of them. Putting
// it away is an animation of its own on that same track, not a return to an idle.
TEST_F(CharacterSelectionItemTest, TheRogueDrawsHisKnifeAndPutsItAway) {
    CharacterSelectionItem* item = Make(Name::Rogue);
    Play(item, Type::active);
    h.StepFrames(1);
    EXPECT_EQ(Track(item, 4), "knifeUp");
    EXPECT_EQ(Track(item, 0), "idle") << "the idle goes on beneath";
    Play(item, Type::inactive);
    h.StepFrames(1);
    EXPECT_EQ(Track(item, 4), "knifeDown");
}

}  // namespace
