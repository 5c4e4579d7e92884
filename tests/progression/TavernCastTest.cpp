/*
 * Builds a small tavern scene by hand and checks where boss, barkeeper and merchant stand, how
 * they are lit, layered and animated, and what is heard. A case usually calls Build, sets flags
 * such as bossWasKilled and then calls Setup, which reads them. The harness moves time, so checks
 * between two Advance calls sample a fade, walk or visit at a known moment. The barkeeper's
 * reactions skip Setup and run on a figure taken from the animation manager. Sound is judged from
 * the lists of played sounds and playing music that the audio manager keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "platform/EnumNames.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "progression/GnomiAnimationController.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "shell/CharacterAnimationManager.h"
#include "support/Harness.h"
#include "view/AtlasManager.h"
#include "view/UIController.h"

namespace {

using testing_support::Harness;
using Boss = Tavern::TavernBossName;
using Music = AudioManager::MusicEvent;
using Sound = AudioManager::SoundEvent;
using Mode = GameController::GameMode;
using BossAnimation = TavernCharacterAnimationController::BossAnimationType;

// The tavern's cast in a game scene of its own: the run stands in the named tavern with the
// named boss; Setup is the case's to call.
class TavernCast : public ::testing::Test {
protected:
    // The splash scene runs first because the persistent data and audio managers are used below
    // through Instance without being created here. One TavernData is shared by currentTaverns and
    // the normal run; the weekly run's data is not touched, so a weekly case has to fill it
    // itself.
    void Build(Boss bossName, Tavern::TavernName tavernName = Tavern::TavernName::TheDrinkingOx,
               Mode mode = Mode::normal, std::int32_t level = 1) {
        h.LoadScene("SplashScene");
        h.Advance(0.5);
        h.LoadScene(testing_support::kEmptyScene);
        PersistentDataManager& progress = *PersistentDataManager::Instance();
        progress.currentGameMode = mode;
        auto taverns = std::make_shared<TavernData>();
        Tavern tavern;
        tavern.tavernName = tavernName;
        tavern.tavernBossName = bossName;
        taverns->taverns.push_back(tavern);
        taverns->currentTavernName = tavernName;
        taverns->currentTavernLevel = level;
        progress.currentTaverns = taverns;
        progress.normalGameData.taverns = taverns;
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        game = root.CreateChild<GameController>();
        game->GameAnchor = root.CreateChild<platform::SceneObject>("GameAnchor");
        tavernUI = root.CreateChild<platform::SceneObject>("TavernUI");
        auto* gameUI = root.CreateChild<platform::SceneObject>("GameUI");
        hud = gameUI->CreateChild<UIController>();
        hud->TavernUI = tavernUI;
        hud->GameUI = gameUI;
        game->uiController = hud;
        characters = root.CreateChild<TavernCharacterAnimationController>();
        game->tavernCharacterAnimationController = characters;
        audio = AudioManager::Instance();
        h.StepFrames(2);
    }

    // Null as long as no such character has been placed, so the cases assert on it before they
    // dereference it. The barkeeper is null after Setup while the boss is alive.
    platform::SkeletonAnimation* BossFigure() { return characters->currentBossAnimation.Get(); }
    platform::SkeletonAnimation* Barkeeper() { return characters->currentBarkeeperAnimation.Get(); }

    long Played(Sound sound) const {
        return std::count(audio->playedSounds.begin(), audio->playedSounds.end(), sound);
    }

    bool Playing(Music music) const {
        return std::any_of(audio->playingMusic.begin(), audio->playingMusic.end(),
                           [music](const auto& piece) { return piece.first == music; });
    }

    float Volume(Music music) const {
        for (const auto& [piece, volume] : audio->playingMusic) {
            if (piece == music) {
                return volume;
            }
        }
        // A silenced piece is still listed with volume 0, so a piece that is not playing needs a
        // value no volume has.
        return -1;
    }

    Harness h;
    GameController* game = nullptr;
    platform::SceneObject* tavernUI = nullptr;
    UIController* hud = nullptr;
    TavernCharacterAnimationController* characters = nullptr;
    AudioManager* audio = nullptr;
};

// ---- the boss as Setup places it ----

struct PlacementCase {
    // Becomes the test's suffix, so it must be unique in its suite and hold just letters, digits
    // and underscores.
    std::string name;
    Boss boss{};
    float scaleX = 1;
    float scaleY = 1;
    float y = 0;
    int order = 9;
};

class BossPlacement : public TavernCast, public ::testing::WithParamInterface<PlacementCase> {};

// The two waits sample one fade. It starts at 50/255, about 0.2, and an even fade to 1 would stand
// near 0.6 halfway, hence the bounds 0.4 and 0.8 after two seconds. After 4.1 seconds the
// brightness must be full. The boss is alive, so Setup may not have placed a barkeeper.
TEST_P(BossPlacement, StandsWhereItsKindStandsAndComesOutOfTheDark) {
    const PlacementCase& c = GetParam();
    Build(c.boss);
    characters->Setup(false);
    platform::SkeletonAnimation* boss = BossFigure();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->parent(), characters->animationUIAnchor);
    EXPECT_EQ(characters->animationUIAnchor->parent(), hud->animationUI)
        << "the characters stand in the display's animation group";
    EXPECT_FLOAT_EQ(boss->localScale.x, c.scaleX);
    EXPECT_FLOAT_EQ(boss->localScale.y, c.scaleY);
    EXPECT_FLOAT_EQ(boss->localPosition.x, 0);
    EXPECT_NEAR(boss->localPosition.y, c.y, 0.01f);
    EXPECT_EQ(boss->sortingOrder, c.order);
    EXPECT_TRUE(boss->glow.empty());
    EXPECT_NEAR(boss->color().r, 50.0f / 255, 0.01f) << "from the dark";
    h.Advance(2);
    EXPECT_GT(boss->color().r, 0.4f);
    EXPECT_LT(boss->color().r, 0.8f);
    h.Advance(2.1);
    EXPECT_FLOAT_EQ(boss->color().r, 1);
    EXPECT_EQ(characters->currentBarkeeperAnimation.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Bosses, BossPlacement,
    ::testing::Values(PlacementCase{"SleepySlime", Boss::SleepySlime, 1.3f, 1.3f, 0, 10},
                      PlacementCase{"GoblinKing", Boss::GoblinKing, 1, 1, 0, 9},
                      PlacementCase{"SkeletonKing", Boss::SkeletonKing, 1, 1, 0, 10},
                      PlacementCase{"OgreKing", Boss::OgreKing, 1.35f, 1.35f, 0, 10},
                      PlacementCase{"IceQueen", Boss::IceQueen, 1, 1, 0, 9},
                      // Hangs upside down from the top of the strip over the board.
                      PlacementCase{"VampireBoss", Boss::VampireBoss, 1, -1, 640, 9}),
    [](const ::testing::TestParamInfo<PlacementCase>& c) { return c.param.name; });

TEST_F(TavernCast, ARunRestoredAfterTheBossDiedShowsTheBarkeeperInFront) {
    Build(Boss::GoblinKing);
    // Must be set before Setup, which chooses the boss's place, its shade and the barkeeper's
    // presence by it.
    game->bossWasKilled = true;
    characters->Setup(false);
    platform::SkeletonAnimation* boss = BossFigure();
    platform::SkeletonAnimation* barkeeper = Barkeeper();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(barkeeper, nullptr);
    EXPECT_EQ(barkeeper->name, "GnomiAnimation");
    EXPECT_EQ(barkeeper->localPosition, platform::Vector3{});
    EXPECT_FLOAT_EQ(barkeeper->localScale.x, 0.8f);
    EXPECT_EQ(barkeeper->sortingOrder, 8);
    EXPECT_FLOAT_EQ(boss->localPosition.x, -360);
    EXPECT_EQ(boss->sortingOrder, 7);
    h.Advance(2);
    // The tolerance has to be this narrow: 150/255 is about 0.588, while an even four-second fade
    // from 50/255 would be near 0.598 at this moment, so a looser check could pass with a fade
    // still running.
    EXPECT_NEAR(boss->color().r, 150.0f / 255, 1e-4f) << "in the shadow, with no fade-in";
    ASSERT_NE(barkeeper->state().GetCurrent(0), nullptr);
    EXPECT_EQ(barkeeper->state().GetCurrent(0)->animationName(), "Idle");
}

struct WalkInCase {
    std::string name;
    std::int32_t level = 1;
    bool walksIn = false;
};

class EndlessWalkIn : public TavernCast, public ::testing::WithParamInterface<WalkInCase> {};

// At level 1 the boss stands in the middle from the start; at levels 2 and 6 it begins at 1700.
// After one second the bounds ask no more than that it is under way, but after 2.1 seconds x must
// be 0, so the walk has to end on its target and not just close to it.
TEST_P(EndlessWalkIn, LaterEndlessTavernsBringTheBossInFromTheSide) {
    const WalkInCase& c = GetParam();
    Build(Boss::IceQueen, Tavern::TavernName::TheDrinkingOx, Mode::endless, c.level);
    characters->Setup(false);
    platform::SkeletonAnimation* boss = BossFigure();
    ASSERT_NE(boss, nullptr);
    EXPECT_FLOAT_EQ(boss->localPosition.x, c.walksIn ? 1700.0f : 0.0f);
    h.Advance(1);
    if (c.walksIn) {
        EXPECT_GT(boss->localPosition.x, 100) << "on its way";
        EXPECT_LT(boss->localPosition.x, 1600);
    }
    h.Advance(1.1);
    EXPECT_FLOAT_EQ(boss->localPosition.x, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, EndlessWalkIn,
                         ::testing::Values(WalkInCase{"FirstTavern", 1, false},
                                           WalkInCase{"SecondTavern", 2, true},
                                           WalkInCase{"SixthTavern", 6, true}),
                         [](const ::testing::TestParamInfo<WalkInCase>& c) {
                             return c.param.name;
                         });

// ---- the old tree's glow ----

TEST_F(TavernCast, EveryCharacterGlowsInTheGnarledRootAndNoneElsewhere) {
    Build(Boss::GoblinKing, Tavern::TavernName::TheGnarledRoot);
    game->bossWasKilled = true;
    characters->Setup(false);
    ASSERT_NE(BossFigure(), nullptr);
    ASSERT_NE(Barkeeper(), nullptr);
    EXPECT_FLOAT_EQ(BossFigure()->localPosition.y, 100) << "raised on the roots";
    ASSERT_EQ(BossFigure()->glow.size(), 1u);
    EXPECT_FLOAT_EQ(BossFigure()->glow[0].color.g, 1);
    EXPECT_FLOAT_EQ(BossFigure()->glow[0].color.a, 0.5f);
    EXPECT_FALSE(Barkeeper()->glow.empty());
    // Setup does not place the merchant; this coroutine does, so the merchant's glow can be
    // checked only once the visit has had time to bring the figure in.
    characters->StartRoutine(characters->CoSpawnLurchi());
    h.Advance(3);
    ASSERT_NE(characters->currentMerchantAnimation.Get(), nullptr);
    EXPECT_FALSE(characters->currentMerchantAnimation->glow.empty());
}

TEST_F(TavernCast, NoGlowOutsideTheGnarledRoot) {
    // The counterpart to the case above with the same boss: both the glow and the raise of 100
    // depend on the tavern, not on the character.
    Build(Boss::GoblinKing, Tavern::TavernName::ThievesHideout);
    characters->Setup(false);
    ASSERT_NE(BossFigure(), nullptr);
    EXPECT_TRUE(BossFigure()->glow.empty());
    EXPECT_FLOAT_EQ(BossFigure()->localPosition.y, 0);
}

// No splash scene runs here, so the manager is created by hand. Missing taverns must give
// TheDrinkingOx instead of a crash. The two runs then hold different names, which makes the answer
// show whose data was read: weekly takes WintersInn, and the other three modes take the normal
// run's TheGnarledRoot.
TEST(TavernGlow, TheTavernNameComesFromTheNormalRunOrTheWeeklyRun) {
    Harness h;
    auto* progress = platform::SceneManager::Get().sceneRoot().CreateChild<PersistentDataManager>();
    using Name = Tavern::TavernName;
    progress->normalGameData.taverns = nullptr;
    EXPECT_EQ(TavernCharacterAnimationController::GetCurrentTavernName(), Name::TheDrinkingOx);
    progress->normalGameData.taverns = std::make_shared<TavernData>();
    progress->normalGameData.taverns->currentTavernName = Name::TheGnarledRoot;
    progress->weeklyTavernWendlData.taverns = std::make_shared<TavernData>();
    progress->weeklyTavernWendlData.taverns->currentTavernName = Name::WintersInn;
    for (const auto& [mode, expected] :
         {std::pair{Mode::normal, Name::TheGnarledRoot},
          std::pair{Mode::cursed, Name::TheGnarledRoot}, std::pair{Mode::weekly, Name::WintersInn},
          std::pair{Mode::endless, Name::TheGnarledRoot}}) {
        progress->currentGameMode = mode;
        EXPECT_EQ(TavernCharacterAnimationController::GetCurrentTavernName(), expected)
            << platform::EnumName(mode);
    }
}

// ---- the horned boss's temper ----

// Each angry fit thumps the table once: the handler of the fist is the boss's one, however
// often the boss gets angry.
TEST_F(TavernCast, EachAngryFitThumpsTheTableOnce) {
    Build(Boss::SleepySlime);
    characters->Setup(false);
    h.Advance(4.5);
    ASSERT_NE(BossFigure(), nullptr);
    EXPECT_EQ(BossFigure()->name, "HoerniAnimation");
    // The count runs over the whole case, so after fit 2 it must be 2. If each fit hooked up one
    // more handler and kept the old ones, the counts would be 1, 3 and 6 instead.
    for (long fit = 1; fit <= 3; ++fit) {
        const platform::RoutineHandle angry = characters->StartRoutine(
            characters->CoPlayBossAnimation(BossAnimation::angry, Boss::SleepySlime));
        h.Advance(0.4);
        // Read 0.4 seconds into the fit, before the fist lands, and compared at 1.2 seconds, when
        // the shake must have moved the anchor.
        const platform::Vector3 rest = game->GameAnchor->localPosition;
        h.Advance(0.8);
        EXPECT_EQ(Played(Sound::HoerniAngry), fit) << "fit " << fit;
        EXPECT_NE(game->GameAnchor->localPosition, rest) << "the board shakes";
        // The limit of 600 frames turns a routine that does not end into a failed assertion below
        // instead of a test that hangs.
        for (int frame = 0; frame < 600 && angry.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        ASSERT_FALSE(angry.IsRunning());
        h.Advance(0.6);
        EXPECT_EQ(Played(Sound::HoerniAngry), fit) << "nothing more after fit " << fit;
    }
    ASSERT_NE(BossFigure()->state().GetCurrent(0), nullptr);
    EXPECT_EQ(BossFigure()->state().GetCurrent(0)->animationName(), "bodyIdle") << "calm again";
}

// ---- the merchant's visit with the barkeeper in front ----

TEST_F(TavernCast, TheBarkeeperStepsAsideForTheMerchantAndComesBackToTheMiddle) {
    Build(Boss::GoblinKing, Tavern::TavernName::ThievesHideout, Mode::weekly);
    // Build fills the normal run alone, but in weekly mode the tavern name is read from the weekly
    // run, so both are pointed at the same taverns.
    PersistentDataManager::Instance()->weeklyTavernWendlData.taverns =
        PersistentDataManager::Instance()->currentTaverns;
    game->bossWasKilled = true;
    characters->Setup(false);
    audio->PlayMusicEvent(Music::GameTheme1, true);
    audio->PlayMusicEvent(Music::TavernAmbience, true);
    // Loaded up front so that the check after the merchant has left shows an unload and not an
    // atlas that was missing all along.
    AtlasManager::Instance()->LoadAtlasByName("MerchantAtlas");
    const platform::RoutineHandle visit = characters->StartRoutine(characters->CoSpawnLurchi());
    h.Advance(3.6);
    EXPECT_FALSE(visit.IsRunning());
    // Zero, not the -1 of a stopped piece: the theme keeps its place in the list while the
    // trader's music plays.
    EXPECT_FLOAT_EQ(Volume(Music::GameTheme1), 0) << "the weekly theme falls silent";
    EXPECT_TRUE(Playing(Music::TraderMusic));
    platform::SkeletonAnimation* merchant = characters->currentMerchantAnimation.Get();
    ASSERT_NE(merchant, nullptr);
    EXPECT_FLOAT_EQ(Barkeeper()->localPosition.x, 625);
    EXPECT_EQ(Barkeeper()->sortingOrder, 8);
    EXPECT_FLOAT_EQ(BossFigure()->localPosition.x, -360) << "the beaten boss stays where it stood";
    EXPECT_EQ(BossFigure()->sortingOrder, 7);
    EXPECT_EQ(merchant->sortingOrder, 9);

    const platform::RoutineHandle leave = characters->StartRoutine(characters->CoRemoveLurchi());
    // Leaving has two stages: after 1.1 seconds the barkeeper is back in the middle, now at order
    // 10 instead of 8, and by 3.6 seconds the routine has ended with the music restored and
    // merchant and atlas gone.
    h.Advance(1.1);
    EXPECT_FLOAT_EQ(Barkeeper()->localPosition.x, 0);
    EXPECT_EQ(Barkeeper()->sortingOrder, 10);
    EXPECT_FLOAT_EQ(BossFigure()->localPosition.x, -360);
    h.Advance(2.5);
    EXPECT_FALSE(leave.IsRunning());
    EXPECT_FLOAT_EQ(Volume(Music::GameTheme1), 1) << "back at full, not at what it was";
    EXPECT_TRUE(Playing(Music::TavernAmbience));
    EXPECT_FALSE(Playing(Music::TraderMusic));
    EXPECT_FALSE(AtlasManager::Instance()->IsLoaded("MerchantAtlas"));
    EXPECT_EQ(characters->currentMerchantAnimation.Get(), nullptr);
    EXPECT_NE(Barkeeper(), nullptr) << "the barkeeper stays";
}

}  // namespace

namespace {

// ---- the barkeeper's reactions ----

class BarkeeperReaction : public TavernCast {
protected:
    // Builds the scene without Setup and hangs the controller under the barkeeper figure it is to
    // drive. Returns null if the manager has no such figure, so callers assert on the result
    // first.
    GnomiAnimationController* Reactions() {
        Build(Boss::GoblinKing);
        platform::SkeletonAnimation* figure =
            CharacterAnimationManager::Instance()->GetTavernCharacterAnimationByName(
                TavernCharacterAnimationController::TavernCharacterAnimationName::GnomiAnimation);
        return figure ? figure->CreateChild<GnomiAnimationController>(figure) : nullptr;
    }

    // A track without an entry gives an empty view, which differs from a track that holds the
    // entry named "<empty>".
    static std::string_view On(platform::SkeletonAnimation& figure, int track) {
        const platform::TrackEntry* entry = figure.state().GetCurrent(track);
        return entry ? entry->animationName() : std::string_view{};
    }
};

TEST_F(BarkeeperReaction, AngerShoutsFirstThenLoopsOnceItsOneShotHasPlayedAndTheRopeRunsOn) {
    GnomiAnimationController* gnomi = Reactions();
    ASSERT_NE(gnomi, nullptr);
    platform::SkeletonAnimation& figure = *gnomi->skeletonAnimation;
    gnomi->StartRoutine(gnomi->CoPlayAnimation(GnomiAnimationController::AnimationType::Idle));
    figure.state().SetAnimation(6, "RopeIdle", true);
    EXPECT_TRUE(gnomi->canPlayRandomAnimations);

    // No time passes before the next checks, so the sound, the blocked random animations and the
    // one-shot on track 0 must all come from the part of the coroutine that runs at once inside
    // StartRoutine.
    gnomi->StartRoutine(gnomi->CoPlayAnimation(GnomiAnimationController::AnimationType::Anger));
    EXPECT_EQ(Played(Sound::GnomiAnger), 1);
    EXPECT_FALSE(gnomi->canPlayRandomAnimations);
    EXPECT_EQ(On(figure, 0), "Anger");
    EXPECT_EQ(On(figure, 6), "RopeIdle") << "the rope is never cleared";
    EXPECT_EQ(On(figure, 1), "<empty>") << "the loops wait for the one-shot";
    // The wait is taken from the one-shot's own length, so the case still fits if the animation is
    // made longer; the extra 0.1 seconds lets the loops on tracks 1 to 3 start.
    h.Advance(figure.state().GetCurrent(0)->duration() + 0.1);
    EXPECT_EQ(On(figure, 1), "AngerFistShake");
    EXPECT_EQ(On(figure, 2), "AngerHeadShake");
    EXPECT_EQ(On(figure, 3), "AngerEyesTwitch");
    EXPECT_EQ(On(figure, 6), "RopeIdle");
}

// Pull changes currentAnimation and nothing else: track 0 keeps the Idle set just before, and
// random animations stay allowed, unlike with Anger.
TEST_F(BarkeeperReaction, APullIsOnlyRecorded) {
    GnomiAnimationController* gnomi = Reactions();
    ASSERT_NE(gnomi, nullptr);
    gnomi->StartRoutine(gnomi->CoPlayAnimation(GnomiAnimationController::AnimationType::Idle));
    gnomi->StartRoutine(gnomi->CoPlayAnimation(GnomiAnimationController::AnimationType::Pull));
    EXPECT_EQ(gnomi->currentAnimation, GnomiAnimationController::AnimationType::Pull);
    EXPECT_EQ(On(*gnomi->skeletonAnimation, 0), "Idle") << "nothing moves";
    EXPECT_TRUE(gnomi->canPlayRandomAnimations);
}

}  // namespace
