/*
 * Follows loose pieces thrown by the physics step: boss teeth, which bounce a random number of
 * times and lie until collected, and lock debris, which settles, fades and is destroyed. The tests
 * throw a piece, step frames until its canCheck flag drops, then look at where it lies, what it
 * showed and what was heard. Seeded cosmetic randomness makes a throw repeatable, which lets two
 * runs be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "platform/CosmeticRandom.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "run/GameController.h"
#include "shell/AudioManager.h"
#include "view/BossTooth.h"
#include "view/Debris.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;
using Sound = AudioManager::SoundEvent;

// The shadow's scale is 1 - height / 250, held at zero or above. At 40 that is 1 - 0.16 = 0.84 and
// at 125 it is 0.5, while at 400 the plain formula would give -0.6 and the shadow must stay at 0
// instead of turning inside out.
TEST(ScaleShadow, FullOnTheGroundHalfAtHalfHeightNoneFromTheTop) {
    testing_support::Harness h;
    auto* tooth = platform::SceneManager::Get().sceneRoot().CreateChild<BossTooth>();
    const struct {
        float height;
        float scale;
    } cases[] = {{0, 1}, {40, 0.84f}, {125, 0.5f}, {250, 0}, {400, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " above the line");
        tooth->ScaleShadow(c.height);
        EXPECT_NEAR(tooth->shadowTransform->localScale.x, c.scale, 1e-4);
        EXPECT_NEAR(tooth->shadowTransform->localScale.y, c.scale, 1e-4);
    }
}

// Monsters die on a board; their teeth fly on the game's fixed-step physics world.
class BossTeeth : public CardTestBoard {
protected:
    BossTeeth() {
        audio = platform::SceneManager::Get().sceneRoot().CreateChild<AudioManager>();
        // High enough that the two teeth collected in the counting test leave the score well below
        // it.
        game->requiredTavernScore = 50;
    }

    // Kills a monster in the given column by running the loot routine, and returns the tooth that
    // this added last. Columns 0, 1 and 2 stand at x = -175, 0 and 175.
    BossTooth* Drop(int column) {
        Card* monster = AddCard(Class::Monster, column, 1);
        monster->localPosition = {static_cast<float>(column - 1) * 175, 0, 0};
        RunOnGame(controller->CoCreateLootCardFromMonsterCard(monster));
        return game->bossTeeth.back();
    }

    // Steps frame by frame until the tooth lies still, noting each picture it showed.
    std::vector<int> BounceOut(BossTooth* tooth) {
        std::vector<int> images{tooth->currentToothImage};
        // canCheck alone is not enough to stop on: it may still be false before the throw, when
        // canBounce is 0, and the loop would end with the tooth not yet thrown. 900 frames, or 15
        // s, is the limit.
        for (int frame = 0; frame < 900 && (tooth->canCheck || tooth->canBounce == 0); ++frame) {
            h.StepFrames(1);
            // A picture held for many frames is noted once, so the list has the first picture plus
            // one entry per change.
            if (tooth->currentToothImage != images.back()) {
                images.push_back(tooth->currentToothImage);
            }
        }
        return images;
    }

    AudioManager* audio = nullptr;
};

TEST_F(BossTeeth, TheLeftColumnThrowsRightTheRightColumnLeftTheMiddleEither) {
    std::set<std::string> middle;
    // The middle column picks its side at random, so it takes a number of drops for both sides to
    // turn up.
    for (int drop = 0; drop < 12; ++drop) {
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE("column " + std::to_string(column));
            BossTooth* tooth = Drop(column);
            const float startX = tooth->localPosition.x;
            h.Advance(0.3);
            if (column == 0) {
                EXPECT_EQ(tooth->xDir, "right");
            } else if (column == 2) {
                EXPECT_EQ(tooth->xDir, "left");
            } else {
                middle.insert(tooth->xDir);
            }
            const float moved = tooth->localPosition.x - startX;
            // The sign is turned so that travel in the named direction counts as positive: a tooth
            // going left that moved by -30 gives 30, which passes.
            EXPECT_GT(tooth->xDir == "right" ? moved : -moved, 10) << "flies to its side";
        }
    }
    EXPECT_EQ(middle, (std::set<std::string>{"left", "right"}));
}

TEST_F(BossTeeth, EachOfTheFirstFourBouncesShowsAnUnseenPictureWithASound) {
    // Several seeds are tried because the number of bounces is drawn at random and the
    // expectations below depend on it.
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        platform::CosmeticRandom::ScopedSource fixed(seed);
        // The audio manager outlives a pass of this loop, so sounds from the previous seed must go
        // before counting.
        audio->playedSounds.clear();
        BossTooth* tooth = Drop(0);
        const std::vector<int> images = BounceOut(tooth);
        ASSERT_FALSE(tooth->canCheck) << "settled";
        EXPECT_GE(tooth->canBounce, 3);
        EXPECT_LE(tooth->canBounce, 5);
        // The picture changes on the first four bounces at most. Three bounces give three changes
        // and four pictures; five bounces give four changes and five pictures, counting the one it
        // started with.
        const int changes = std::min(tooth->canBounce, 4);
        EXPECT_EQ(static_cast<int>(images.size()), 1 + changes);
        EXPECT_EQ(std::set<int>(images.begin(), images.end()).size(), images.size())
            << "no picture twice";
        EXPECT_EQ(
            std::count(audio->playedSounds.begin(), audio->playedSounds.end(), Sound::ToothBounce),
            changes);
        // Once kinematic, the body is no longer moved by gravity or collisions, which is what
        // keeps the settled tooth in place.
        EXPECT_TRUE(tooth->body.isKinematic());
        EXPECT_FLOAT_EQ(tooth->shadow->localPosition.y, -14);
        const platform::Vector3 settled = tooth->localPosition;
        h.Advance(1.0);
        EXPECT_EQ(tooth->localPosition, settled) << "lies still until collected";
    }
}

TEST_F(BossTeeth, ATeethCountCollectsThemAndTheyGoBackToThePool) {
    Drop(0);
    Drop(2);
    // Time for both teeth to finish bouncing before the count starts.
    h.Advance(4.0);
    RunOnGame(controller->CoCheckBossCounter());
    h.Advance(1.1);
    EXPECT_TRUE(game->bossTeeth.empty());
    // One point per tooth.
    EXPECT_EQ(game->currentTavernScore, 2);
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountSpawned("BossTooth"), 0);
}

// The same seed lands the tooth on the same spot, after the same bounces, whether every frame
// is stepped or the clock skips ahead where nothing waits. In flight the tooth wakes the loop
// only on the steps it meets its line: fast-forward runs a frame or two a bounce, not a frame
// a step.
TEST(BossToothPhysics, FastForwardLandsWhereFrameByFrameLandsWakingOnlyToBounce) {
    struct Landing {
        platform::Vector3 at;
        int bounces = 0;
        std::int64_t frames = 0;
    };
    // Builds a fresh harness and reseeds on each call, so the clock mode is the one thing that
    // differs between the two landings.
    auto land = [](testing_support::Clock clock) {
        testing_support::Harness h(clock);
        platform::CosmeticRandom::ScopedSource fixed(5u);
        auto* tooth = platform::SceneManager::Get().sceneRoot().CreateChild<BossTooth>();
        // The tooth is created directly rather than taken from the pool, so the spawn set-up has
        // to be called by hand.
        tooth->OnSpawned();
        auto* card = platform::SceneManager::Get().sceneRoot().CreateChild<Card>();
        // Column 0 throws to the right, which the check on the landing's x relies on.
        card->x = 0;
        const std::int64_t framesBefore = h.app().framesRun();
        tooth->StartRoutine(tooth->CoCheckBounce(card));
        while (tooth->canCheck || tooth->canBounce == 0) {
            h.StepFrames(1);
            // The limit is in simulated time, since under fast-forward one step can cover many
            // frames' worth of it and a frame count would say little.
            if (platform::Time::time() > 6) {
                ADD_FAILURE() << "still bouncing";
                break;
            }
        }
        return Landing{tooth->localPosition, tooth->canBounce, h.app().framesRun() - framesBefore};
    };
    const Landing stepped = land(testing_support::Clock::EveryFrame);
    const Landing skipped = land(testing_support::Clock::FastForward);
    // Compared exactly, without a tolerance: both clocks must run the same physics steps with the
    // same draws.
    EXPECT_EQ(stepped.at, skipped.at);
    EXPECT_EQ(stepped.bounces, skipped.bounces);
    EXPECT_GT(stepped.at.x, 50) << "thrown right";
    EXPECT_GT(stepped.frames, 60) << "a flight of more than a second";
    // The throw's short waits, each bounce and the settling; the particles and the tweens of a
    // bounce wake nothing.
    EXPECT_LE(skipped.frames, 4 + 2 * skipped.bounces);
}

class LockDebris : public CardTestBoard {
protected:
    // The type is set before Display, since the strength and spin of the throw depend on it.
    Debris* Throw(Debris::DebrisType type) {
        auto* shard = platform::ObjectPool::Get("Game").Spawn<Debris>("Debris", game->BoardAnchor);
        shard->debrisType = type;
        shard->Display(true, 0);
        return shard;
    }
};

TEST_F(LockDebris, EnemyShardsAreThrownHigherPlayerShardsDoNotTurn) {
    float peak[2] = {};
    float turned[2] = {};
    const Debris::DebrisType types[] = {Debris::DebrisType::player, Debris::DebrisType::enemy};
    for (int i = 0; i < 2; ++i) {
        // Reseeded for each shard so that both get the same random draws and differ by type alone.
        platform::CosmeticRandom::ScopedSource fixed(3u);
        Debris* shard = Throw(types[i]);
        const float ground = shard->localPosition.y;
        for (int frame = 0; frame < 40; ++frame) {
            h.StepFrames(1);
            peak[i] = std::max(peak[i], shard->localPosition.y - ground);
        }
        turned[i] = shard->sprite->localRotation;
    }
    // Twice the upward impulse from the same draws: well over twice the height.
    EXPECT_GT(peak[1], 2.5f * peak[0]);
    EXPECT_FLOAT_EQ(turned[0], 1) << "a player shard keeps its rotation";
    EXPECT_NE(turned[1], 1) << "other shards turn as they fly";
}

TEST_F(LockDebris, ANormalShardSettlesFadesAndIsDestroyed) {
    platform::ObjectRef<Debris> shard(Throw(Debris::DebrisType::normal));
    // The side is drawn between 0.15 and 0.5 of 40, so from 6 to 20.
    EXPECT_LE(shard->sprite->size.x, 40 * 0.5f + 1e-3);
    EXPECT_GE(shard->sprite->size.x, 40 * 0.15f - 1e-3);
    // The loop below ends as soon as canCheck is false, so the shard gets a few frames before it
    // is polled.
    h.StepFrames(4);
    for (int frame = 0; frame < 600 && shard && shard->canCheck; ++frame) {
        h.StepFrames(1);
    }
    ASSERT_TRUE(shard) << "lies a moment after it settled";
    EXPECT_FALSE(shard->canCheck);
    // A random 0.5 to 2 s, then a fade of a second.
    h.Advance(3.1);
    EXPECT_FALSE(shard) << "destroyed, not pooled";
    // A shard returned to the pool would also make the reference false, so the pool is checked for
    // having taken none back.
    EXPECT_EQ(platform::ObjectPool::Get("Game").CountDespawned("Debris"), 0);
}

}  // namespace
