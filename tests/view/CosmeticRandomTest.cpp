/*
 * Checks that on-screen effects draw from a random stream of their own and leave the rules' stream
 * alone. The first two tests cover the stream itself: it must map raw numbers to values as the
 * engine does, repeat for a seed and hand back the former source when a scope ends. The last test
 * plays many effects between two runs of rules draws and compares the result with an undisturbed
 * run. The scoped sources replace shared state, so where each one begins and ends decides which
 * numbers come out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "platform/CosmeticRandom.h"
#include "platform/EngineRandom.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "run/GameFeedbackHooks.h"
#include "view/Debris.h"
#include "view/Flicker.h"
#include "view/Floater.h"
#include "view/SwingChain.h"
#include "view/UIUtility.h"

namespace {

using namespace card_test;
using Class = Card::CardClass;
using platform::CosmeticRandom;
using platform::EngineRandom;

// The two streams turn the same raw numbers into the same values: a source that hands out fixed
// raws gives one answer whichever generator asks.
class FixedRaws : public EngineRandom::RandomSource {
public:
    // The value never advances, so several draws in one scope all start from the same raw number.
    explicit FixedRaws(std::uint32_t value) : raw(value) {}
    std::uint32_t NextUInt32() override { return raw; }

private:
    std::uint32_t raw;
};

TEST(CosmeticRandomStream, TurnsRawDrawsIntoTheSameValuesAsTheEngine) {
    // The raws include both ends of the 32-bit range, and the third case passes its bounds in
    // reverse, 5 to 2 and 2 to -1, to check that both generators treat that alike.
    const struct {
        std::uint32_t raw;
        int min;
        int max;
        float low;
        float high;
    } cases[] = {{0u, 0, 10, 0.1f, 0.3f},
                 {0xFFFFFFFFu, 0, 10, 0.1f, 0.3f},
                 {0x80000000u, 5, 2, 2.0f, -1.0f},
                 {123456789u, -500, 500, 0.75f, 0.95f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("raw " + std::to_string(c.raw));
        EngineRandom::ScopedSource engine(std::make_unique<FixedRaws>(c.raw));
        CosmeticRandom::ScopedSource looks(std::make_unique<FixedRaws>(c.raw));
        EXPECT_EQ(CosmeticRandom::Range(c.min, c.max), EngineRandom::Range(c.min, c.max));
        EXPECT_EQ(CosmeticRandom::Range(c.low, c.high), EngineRandom::Range(c.low, c.high));
        EXPECT_EQ(CosmeticRandom::Value(), EngineRandom::Value());
    }
}

TEST(CosmeticRandomStream, ASeedRepeatsAndTheScopeGivesTheOldSourceBack) {
    std::vector<int> first;
    {
        CosmeticRandom::ScopedSource looks(42u);
        for (int i = 0; i < 8; ++i) {
            first.push_back(CosmeticRandom::Range(0, 1000));
        }
    }
    // A source that gives raw 0 stands outside the seeded scope, so its return is easy to
    // recognise.
    CosmeticRandom::ScopedSource outer(std::make_unique<FixedRaws>(0u));
    {
        CosmeticRandom::ScopedSource looks(42u);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(CosmeticRandom::Range(0, 1000), first[static_cast<std::size_t>(i)]) << i;
        }
    }
    // Raw 0 maps to the lower bound, so 0 is expected here. Had the seeded source stayed in place,
    // this would have been its ninth draw.
    EXPECT_EQ(CosmeticRandom::Range(0, 1000), 0);
}

// Effects play between two halves of a seeded run of rules draws: the rules' numbers come out as
// if nothing had been drawn on screen, and the effects did draw (from their own stream).
class EffectsBetweenRulesDraws : public CardTestBoard {
protected:
    // Draws from whichever engine source is in scope and moves it on by count, so the caller must
    // set up the seed first.
    static std::vector<int> RulesDraws(int count) {
        std::vector<int> draws;
        for (int i = 0; i < count; ++i) {
            draws.push_back(EngineRandom::Range(0, 1000000));
        }
        return draws;
    }

    // Floaters, a path particle, coins, debris, a flickering lamp, a swinging chain and a shake,
    // stepped for some seconds of game time.
    void PlayEffects() {
        Card* monster = AddCard(Class::Monster, 0, 0);
        Card* ally = AddCard(Class::Ally, 1, 0);
        game->CreateFloater("-3", monster, "neutral");
        game->CreateFloaterWithIcon("2", Floater::FloaterType::fire, monster);
        game->CreatePathParticle(ally, monster, platform::Color{1, 0.5f, 0, 1});
        game->StartRoutine(game->CoCreateCoinAnimation(3));
        for (int piece = 0; piece < 4; ++piece) {
            auto* shard =
                platform::ObjectPool::Get("Game").Spawn<Debris>("Debris", game->BoardAnchor);
            // A failed assertion leaves only this helper, not the test that called it, which is
            // why the caller asks HasFatalFailure afterwards.
            ASSERT_NE(shard, nullptr);
            shard->debrisType = Debris::DebrisType::normal;
            shard->Display(true, piece);
        }
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        auto* lamp = root.CreateChild<Flicker>();
        lamp->lightSprite = root.CreateChild<platform::Sprite>("lampGlow");
        root.CreateChild<platform::Sprite>("chain")->CreateChild<SwingChain>();
        game->StartRoutine(UIUtility::CoShake(3, 0.5f, game->BoardAnchor));
        h.Advance(4.0);
    }
};

TEST_F(EffectsBetweenRulesDraws, LeaveTheRulesSequenceAsItWas) {
    constexpr std::uint32_t kSeed = 90005;
    std::vector<int> undisturbed;
    {
        EngineRandom::ScopedSource engine(kSeed);
        undisturbed = RulesDraws(20);
    }

    // The same seed in a new scope starts the sequence again from its first number.
    EngineRandom::ScopedSource engine(kSeed);
    std::vector<int> withEffects = RulesDraws(10);
    // The counters are compared as differences, because earlier setup may already have drawn from
    // either stream.
    const std::uint64_t rulesDrawsBefore = EngineRandom::drawCount();
    const std::uint64_t looksDrawsBefore = CosmeticRandom::drawCount();
    PlayEffects();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(EngineRandom::drawCount(), rulesDrawsBefore) << "an effect drew from the rules";
    // Without this the test could pass with effects that never ran. At least 11 new cosmetic draws
    // are needed.
    EXPECT_GT(CosmeticRandom::drawCount(), looksDrawsBefore + 10) << "the effects did not run";
    // These should be draws 11 to 20 of the sequence. One stray draw by an effect would shift them
    // all by one place.
    const std::vector<int> rest = RulesDraws(10);
    withEffects.insert(withEffects.end(), rest.begin(), rest.end());
    EXPECT_EQ(withEffects, undisturbed);
}

}  // namespace
