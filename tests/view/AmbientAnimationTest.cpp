/*
 * Runs the small view components in simulated time and checks what they leave on scene objects:
 * alpha, rotation, position, scale, sorting order and pool state. Each fixture test hangs its
 * components under the scene root, steps a frame so that their first-frame setup is done, then
 * advances the harness and reads the fields directly. Time moves in whole frames, so most moving
 * values are compared with a tolerance. The table marker tests add an audio manager whose list of
 * played sounds tells a burn-in from an instant show. The last two start a stored run and read the
 * marker the game itself made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/CosmeticRandom.h"
#include "platform/DissolveSprite.h"
#include "platform/ObjectPool.h"
#include "platform/ParticleEmitter.h"
#include "platform/SceneManager.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "run/GameController.h"
#include "run/StoredRun.h"
#include "shell/AudioManager.h"
#include "support/Harness.h"
#include "view/DestroyAfterSeconds.h"
#include "view/Flicker.h"
#include "view/HighlightIndicatorMove.h"
#include "view/MoveCircle.h"
#include "view/PoolAfterSeconds.h"
#include "view/RandomCandleOffset.h"
#include "view/Rotate.h"
#include "view/SortingLayerExposed.h"
#include "view/SwingChain.h"
#include "view/TableMarkerAnimationController.h"
#include "view/UIController.h"

namespace {

using testing_support::Harness;

platform::SceneObject& Root() {
    return platform::SceneManager::Get().sceneRoot();
}

class AmbientAnimation : public ::testing::Test {
protected:
    Harness h;
};

TEST_F(AmbientAnimation, FlickerKeepsTheRangesItWasGivenAndTakesTheUsualOnesOtherwise) {
    auto* light = Root().CreateChild<platform::Sprite>("light");
    auto* usual = Root().CreateChild<Flicker>();
    usual->lightSprite = light;
    // These two values are set without hasMinMax, so they must not survive: after one frame 0 has
    // become 0.45 and 1 has become 0.7.
    usual->minLow = 0.0f;
    usual->maxHigh = 1.0f;
    auto* chosen = Root().CreateChild<Flicker>();
    chosen->lightSprite = Root().CreateChild<platform::Sprite>("otherLight");
    // This flag is what makes the component keep the four values that follow instead of replacing
    // them with the usual ones.
    chosen->hasMinMax = true;
    chosen->minLow = 0.1f;
    chosen->minHigh = 0.2f;
    chosen->maxLow = 0.9f;
    chosen->maxHigh = 0.95f;
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(usual->minLow, 0.45f);
    EXPECT_FLOAT_EQ(usual->minHigh, 0.8f);
    EXPECT_FLOAT_EQ(usual->maxLow, 0.5f);
    EXPECT_FLOAT_EQ(usual->maxHigh, 0.7f);
    EXPECT_FLOAT_EQ(chosen->minLow, 0.1f);
    EXPECT_FLOAT_EQ(chosen->maxHigh, 0.95f);

    // Over many cycles the light only ever rests inside the two ranges, and it does move.
    float lowest = 1;
    // The two extremes start at the wrong ends, so the first sample replaces both: an alpha of 0.6
    // gives lowest 0.6 and highest 0.6.
    float highest = 0;
    for (int frame = 0; frame < 600; ++frame) {
        h.StepFrames(1);
        lowest = std::min(lowest, light->alpha());
        highest = std::max(highest, light->alpha());
    }
    // The small slack allows for float rounding at the lower bound.
    EXPECT_GE(lowest, 0.45f - 1e-3f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, 0.8f);
    // A light stuck at 0.6 would pass the three bounds above, but its spread would be 0, so this
    // check is the one that proves movement.
    EXPECT_GT(highest - lowest, 0.01f);
}

TEST_F(AmbientAnimation, SwingChainLeansAtOnceAndSwingsAcrossToTheOtherSide) {
    // A new chain is made on each pass because the starting lean may differ in size and side. The
    // bounds therefore apply to its absolute value, 3 to 7 degrees.
    for (int chain = 0; chain < 6; ++chain) {
        auto* swing = Root().CreateChild<SwingChain>();
        h.StepFrames(1);
        const float start = swing->localRotation;
        ASSERT_GE(std::abs(start), 3.0f);
        ASSERT_LE(std::abs(start), 7.0f);
        bool crossed = false;
        // The slowest swing takes 5 s.
        for (int frame = 0; frame < 5 * 60 + 5; ++frame) {
            h.StepFrames(1);
            // The product is negative only while the chain leans to the side opposite its start: 5
            // and -2 give -10. Once seen, the crossing stays recorded even if the chain swings
            // back before the loop ends.
            crossed = crossed || swing->localRotation * start < 0;
        }
        EXPECT_TRUE(crossed) << "swing " << chain << " from " << start;
        platform::Destroy(swing);
    }
}

TEST_F(AmbientAnimation, MoveCircleTurnsOnceEverySixSecondsAndTheCardFollows) {
    auto* circle = Root().CreateChild<MoveCircle>();
    // The inner point sits 10 units out from the anchor, so turning the anchor carries it round a
    // circle of that radius. The links are filled in before the first frame runs.
    circle->circleAnchor = circle->CreateChild<platform::SceneObject>("anchor");
    circle->circleAnchorInner = circle->circleAnchor->CreateChild<platform::SceneObject>("inner");
    circle->circleAnchorInner->localPosition = {0, 10, 0};
    circle->card = Root().CreateChild<platform::SceneObject>("card");
    h.StepFrames(1);
    EXPECT_TRUE(circle->canRotate);
    h.Advance(3);
    // One turn in six seconds is 60 degrees a second, so 3 s gives 180 and 4.5 s gives 270.
    EXPECT_NEAR(circle->circleAnchor->localRotation, 180, 2);
    h.Advance(1.5);
    EXPECT_NEAR(circle->circleAnchor->localRotation, 270, 2);
    h.Advance(1.5);
    // The remainder folds a completed turn back to its start, so 361 and 1 both read as 1.
    EXPECT_NEAR(std::fmod(circle->circleAnchor->localRotation + 360, 360), 0, 2);
    // The follower trails the point by little.
    h.Advance(0.75);
    // The point and the card have different parents, so their world positions are compared and not
    // their local ones.
    const platform::Vector3 point = circle->circleAnchorInner->position();
    const platform::Vector3 card = circle->card->position();
    EXPECT_LT(std::hypot(point.x - card.x, point.y - card.y), 2.5f);
}

TEST_F(AmbientAnimation, HighlightIndicatorBobsTwentyUnitsAndStartsAfreshOnEachShow) {
    auto* marker = Root().CreateChild<HighlightIndicatorMove>();
    h.StepFrames(1);
    // The resting height is read after the first frame, and the bob is measured from it: half a
    // second up, then half a second down.
    const float rest = marker->localPosition.y;
    h.Advance(0.5);
    EXPECT_NEAR(marker->localPosition.y, rest + 20, 0.5);
    h.Advance(0.5);
    EXPECT_NEAR(marker->localPosition.y, rest, 0.5);
    h.Advance(0.25);
    // A quarter of a second into the cycle the marker is still on its way up, so this hides it in
    // the middle of a move.
    marker->SetActive(false);
    // The move under way when it hid runs out; the next show bobs up from where that left it.
    h.Advance(1);
    // The base is measured again here because the marker need not have stopped at its first
    // resting height. Had it stopped at rest + 20, the next peak would be expected at rest + 40.
    const float shownAt = marker->localPosition.y;
    marker->SetActive(true);
    h.Advance(0.5);
    EXPECT_NEAR(marker->localPosition.y, shownAt + 20, 0.5);
}

TEST_F(AmbientAnimation, RotateSpinsAboutTheUprightAxisAtAHundredDegreesASecond) {
    auto* holder = Root().CreateChild<platform::SceneObject>("coin");
    auto* spin = holder->CreateChild<Rotate>();
    // The spin is seen as a change of width, and a starting width of 2 shows that the original
    // scale is kept: 2 times the cosine of the angle is 0 at 90 degrees and -2 at 180.
    spin->localScale = {2, 1, 1};
    h.StepFrames(1);
    h.Advance(0.9);
    // At 100 degrees a second 0.9 s makes 90 degrees. The frame stepped before may add about 1.7
    // more, which the tolerance of 2 covers.
    EXPECT_NEAR(spin->angle.y, 90, 2);
    EXPECT_NEAR(spin->localScale.x, 0, 0.08);
    h.Advance(0.9);
    EXPECT_NEAR(spin->localScale.x, -2, 0.05) << "half a turn shows its back";
}

TEST_F(AmbientAnimation, TimedRemovalsAndPoolingRestartOnEverySpawn) {
    auto* smoke = Root().CreateChild<platform::SceneObject>("smoke");
    // The timer is only a child, yet when it runs out the whole smoke object goes, not just the
    // timer.
    smoke->CreateChild<DestroyAfterSeconds>(1.0f);
    // A plain pointer would dangle once the smoke is destroyed; this reference turns false instead
    // and can still be asked.
    const platform::ObjectRef<platform::SceneObject> smokeRef(smoke);
    h.Advance(0.9);
    EXPECT_TRUE(smokeRef);
    h.Advance(0.2);
    h.StepFrames(1);
    EXPECT_FALSE(smokeRef);

    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    // The template is a function that builds a new puff with its own one-second timer, for the
    // pool to call when it needs one.
    pool.RegisterTemplate("AmbientTestPuff", [] {
        auto puff = std::make_unique<platform::SceneObject>("AmbientTestPuff");
        puff->CreateChild<PoolAfterSeconds>(1.0f);
        return puff;
    });
    platform::SceneObject* puff = pool.Spawn("AmbientTestPuff", &Root());
    h.Advance(1.1);
    EXPECT_FALSE(pool.IsSpawned(puff));
    EXPECT_EQ(pool.Spawn("AmbientTestPuff", &Root()), puff) << "the same object comes back";
    // This is 0.7 s after the second spawn but 1.8 s after the first. A timer still counting from
    // the first spawn would have put the puff back by now.
    h.Advance(0.7);
    EXPECT_TRUE(pool.IsSpawned(puff)) << "its time starts again with the spawn";
    h.Advance(0.4);
    EXPECT_FALSE(pool.IsSpawned(puff));
}

TEST_F(AmbientAnimation, SortingLayerExposedGivesItsObjectItsOrder) {
    auto* sign = Root().CreateChild<platform::Sprite>("sign");
    // The order reaches the parent sprite as soon as the component is created; no frame is stepped
    // before the check.
    auto* exposed = sign->CreateChild<SortingLayerExposed>(42);
    EXPECT_EQ(sign->sortingOrder, 42);
    exposed->UpdateOrder(7);
    EXPECT_EQ(sign->sortingOrder, 7);
    EXPECT_EQ(exposed->order, 7);
}

TEST_F(AmbientAnimation, CandlesOfOneSceneFlickerOutOfStep) {
    // The smallest skeleton that can play: one bone and a two-second animation that moves nothing,
    // since only the track time is looked at.
    auto data = std::make_shared<platform::SkeletonData>();
    data->bones.push_back({});
    platform::SkeletonAnimationData flame;
    flame.name = "flame";
    flame.duration = 2;
    data->animations.emplace("flame", flame);
    // A fixed seed for as long as this object lives makes the four offsets, and so the spread
    // checked at the end, the same on every run.
    platform::CosmeticRandom::ScopedSource engine(5u);
    std::vector<float> times;
    for (int candle = 0; candle < 4; ++candle) {
        auto* figure = Root().CreateChild<platform::SkeletonAnimation>("candle", data);
        figure->state().SetAnimation(0, "flame", true);
        figure->CreateChild<RandomCandleOffset>(figure);
        h.StepFrames(1);
        const platform::TrackEntry* entry = figure->state().GetCurrent(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animationName(), "flame");
        EXPECT_TRUE(entry->loop);
        // The offset has to fall within the two-second loop; the extra 0.1 leaves room for the
        // frame already stepped.
        EXPECT_LE(entry->trackTime, 2.1f);
        // Each candle is read one frame after its own creation, so differences between the times
        // come from the offsets and not from the candles' ages.
        times.push_back(entry->trackTime);
    }
    std::sort(times.begin(), times.end());
    EXPECT_GT(times.back() - times.front(), 0.2f) << "the candles start at different points";
}

class TableMarker : public AmbientAnimation {
protected:
    TableMarker() {
        audio = Root().CreateChild<AudioManager>();
        marker = Root().CreateChild<TableMarkerAnimationController>(0);
    }
    int FireIntros() const {
        // Counts the entries in the list of played sounds, so a sound started twice shows as 2.
        return static_cast<int>(std::count(audio->playedSounds.begin(), audio->playedSounds.end(),
                                           AudioManager::SoundEvent::FireIntro));
    }
    bool EmbersPlay() const {
        return std::all_of(marker->paritcles.begin(), marker->paritcles.end(),
                           [](const platform::ParticleEmitter* e) { return e->isPlaying(); });
    }
    // Not the opposite of EmbersPlay: with some emitters playing and others not, both are false,
    // so each test states that all of them agree.
    bool EmbersStill() const {
        return std::none_of(marker->paritcles.begin(), marker->paritcles.end(),
                            [](const platform::ParticleEmitter* e) { return e->isPlaying(); });
    }

    AudioManager* audio = nullptr;
    TableMarkerAnimationController* marker = nullptr;
};

TEST_F(TableMarker, StartsBurntAwayAndAResumedTavernShowsItAtOnce) {
    EXPECT_FLOAT_EQ(marker->amount, 1);
    EXPECT_FLOAT_EQ(marker->markerBurn->level, 1) << "burnt away: nothing of the mark shows";
    EXPECT_FLOAT_EQ(marker->tableMarker->alpha(), 0) << "the burn draws the mark, not its sprite";
    // No frame is stepped before the checks that follow, so the routine must set the final values
    // while it is being started.
    marker->StartRoutine(marker->CoDisplay(false));
    EXPECT_FLOAT_EQ(marker->amount, 0);
    EXPECT_FLOAT_EQ(marker->markerBurn->level, 0);
    EXPECT_GT(marker->markerBurn->color().a, 0.5f);
    // Three seconds go past the two-second mark at which a burn-in would have started its sound
    // and embers.
    h.Advance(3);
    EXPECT_EQ(FireIntros(), 0);
    EXPECT_TRUE(EmbersStill());
}

TEST_F(TableMarker, BurnsInOverSixSecondsWithItsSoundAndEmbersOnTheirTimes) {
    const platform::RoutineHandle shown = marker->StartRoutine(marker->CoDisplay(true));
    // The checks close in on the two-second mark from both sides: silence at 1.9 s, sound and
    // embers at 2.1 s.
    h.Advance(1.9);
    EXPECT_EQ(FireIntros(), 0);
    EXPECT_TRUE(EmbersStill());
    EXPECT_GT(marker->amount, 0.5f) << "the ease starts slowly";
    h.Advance(0.2);
    EXPECT_EQ(FireIntros(), 1);
    EXPECT_TRUE(EmbersPlay());
    // Now 4.6 s in, the embers have stopped and must be back at their local origin, while the burn
    // itself still has over a second to go.
    h.Advance(2.5);
    EXPECT_TRUE(EmbersStill());
    for (const platform::ParticleEmitter* embers : marker->paritcles) {
        EXPECT_NEAR(embers->localPosition.x, 0, 0.01);
        EXPECT_NEAR(embers->localPosition.y, 0, 0.01);
    }
    h.StepFrames(2);
    EXPECT_FALSE(shown.IsRunning()) << "the routine ends after the embers, not the burn";
    EXPECT_GT(marker->amount, 0);
    h.Advance(1.5);
    EXPECT_FLOAT_EQ(marker->amount, 0);
    EXPECT_EQ(FireIntros(), 1);
}

TEST(TableMarkerOfATavern, BurnsInWhenANewTavernIsLaid) {
    Harness h;
    GameController* game = stored_run::StartStoredTavernPastItsQuest(h, 7);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->uiController, nullptr);
    auto* marker = dynamic_cast<TableMarkerAnimationController*>(
        game->uiController->tableMarkerAnimationController);
    ASSERT_NE(marker, nullptr);
    // Half a second more than the six-second burn, so the mark must be complete.
    h.Advance(6.5);
    EXPECT_FLOAT_EQ(marker->amount, 0);
    EXPECT_FLOAT_EQ(marker->markerBurn->level, 0);
}

TEST(TableMarkerOfATavern, ShowsAtOnceWhenASavedTavernComesBack) {
    Harness h;
    ASSERT_NE(stored_run::StartStoredTavernPastItsQuest(h, 7), nullptr);
    // Lets the first burn-in finish before the restart, so the tavern that comes back is one whose
    // mark was already laid.
    h.Advance(7);
    h.Restart();
    h.LoadScene("SplashScene");
    h.Advance(1.2);
    h.LoadScene("GameScene");
    TableMarkerAnimationController* marker = nullptr;
    // The marker is looked up again on each frame because the controller and its UI appear only
    // once the scene has loaded. The loop gives up after 600 frames, so the checks below still
    // have to confirm what was found.
    for (int frame = 0; frame < 600 && !(marker && marker->amount == 0); ++frame) {
        h.StepFrames(1);
        GameController* game = GameController::Instance();
        marker = game && game->uiController
                     ? dynamic_cast<TableMarkerAnimationController*>(
                           game->uiController->tableMarkerAnimationController)
                     : nullptr;
    }
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->amount, 0);
    const AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    // An amount of 0 could also come from a burn-in that ended within those 600 frames; the
    // missing sound is what rules that out.
    EXPECT_EQ(std::count(audio->playedSounds.begin(), audio->playedSounds.end(),
                         AudioManager::SoundEvent::FireIntro),
              0)
        << "no burn-in on a resumed tavern";
}

}  // namespace
