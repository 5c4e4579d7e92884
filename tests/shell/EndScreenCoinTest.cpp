/*
 * Checks the coin of the end screen, from the arithmetic of its shadow and flight direction to its
 * whole course in a scene. Display throws a coin, which falls under its own gravity, bounces up to
 * maxBounce times and then settles on its resting face. A separate routine flies a coin to a
 * target and removes it. The scene tests share one seeded source of random numbers and advance in
 * frames, so that a run can be repeated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CosmeticRandom.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "shell/EndScreenCoinAnimation.h"
#include "support/Harness.h"

namespace {

using Coin = EndScreenCoinAnimation;
using testing_support::Harness;

struct ShadowCase {
    std::string name;
    float height;
    float scale;
};

class CoinShadow : public ::testing::TestWithParam<ShadowCase> {};

// The scale falls in a straight line from 1 on the floor to 0 at the height of 250, so 125 gives
// 0.5. Heights outside that range are held at its ends: 900 gives 0 and -30 gives 1.
TEST_P(CoinShadow, ShrinksWithTheHeightAboveTheFloor) {
    EXPECT_NEAR(Coin::ShadowScale(GetParam().height, 250, 1), GetParam().scale, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(EndScreen, CoinShadow,
                         ::testing::Values(ShadowCase{"OnTheFloor", 0, 1},
                                           ShadowCase{"HalfWayUp", 125, 0.5f},
                                           ShadowCase{"AtTheTop", 250, 0},
                                           ShadowCase{"AboveTheTop", 900, 0},
                                           ShadowCase{"BelowTheFloorCountsAsOnIt", -30, 1}),
                         [](const auto& testCase) { return testCase.param.name; });

struct AngleCase {
    std::string name;
    platform::Vector3 to;
    float angle;
    bool horizontal;
};

class CoinFlight : public ::testing::TestWithParam<AngleCase> {};

// The angle is measured from the x axis given as the third argument, starting at the point (10,
// 10), and runs up to 360 without negative values. Straight down, to (10, -90), is therefore 270
// and not -90.
TEST_P(CoinFlight, MeasuresTheDirectionAndItsAxis) {
    const float angle = Coin::angle360({10, 10, 0}, GetParam().to, {1, 0, 0});
    EXPECT_NEAR(angle, GetParam().angle, 1e-3);
    EXPECT_EQ(Coin::IsMostlyHorizontal(angle), GetParam().horizontal);
}

// The exact diagonals at 45, 225 and 315 degrees count as horizontal.
INSTANTIATE_TEST_SUITE_P(EndScreen, CoinFlight,
                         ::testing::Values(AngleCase{"Right", {110, 10, 0}, 0, true},
                                           AngleCase{"UpRightDiagonal", {110, 110, 0}, 45, true},
                                           AngleCase{"Up", {10, 110, 0}, 90, false},
                                           AngleCase{"Left", {-90, 10, 0}, 180, true},
                                           AngleCase{"DownLeftDiagonal", {-90, -90, 0}, 225, true},
                                           AngleCase{"Down", {10, -90, 0}, 270, false},
                                           AngleCase{"DownRight", {110, -90, 0}, 315, true}),
                         [](const auto& testCase) { return testCase.param.name; });

class CoinScene : public ::testing::Test {
protected:
    void SetUp() override {
        platform::CosmeticRandom::SetSeed(57);
        h.LoadScene(testing_support::kEmptyScene);
    }
    // The random source is shared by the whole process, so the seed must not be left behind for
    // other tests.
    void TearDown() override { platform::CosmeticRandom::ResetToDefault(); }

    // Each coin hangs under an anchor of its own, so its local position is its distance from the
    // point where it was thrown.
    Coin* Spawn() {
        auto* anchor = platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>(
            "coinAnchor");
        return anchor->CreateChild<Coin>();
    }

    // The face shown right after each bounce, until the coin settles.
    struct Bounce {
        int count;
        std::string face;
        bool stillBouncing;
    };
    // Plays a coin to its end and notes each frame in which the bounce count changed. maxBounce is
    // set after Display has had its first five frames, so that the number asked for is the one in
    // force while the coin bounces.
    std::vector<Bounce> PlayOut(Coin* coin, int maxBounce) {
        coin->Display(true, 0);
        h.StepFrames(5);
        coin->maxBounce = maxBounce;
        std::vector<Bounce> bounces;
        // Ends when the coin settles, or after 600 frames, so that a coin that does not come to
        // rest fails the caller's check instead of hanging the test.
        for (int frame = 0; frame < 60 * 10 && coin->canCheck; ++frame) {
            const int before = coin->bounce;
            h.StepFrames(1);
            if (coin->bounce != before) {
                bounces.push_back({coin->bounce, coin->faceName, coin->canCheck});
            }
        }
        return bounces;
    }

    Harness h;
};

// Looks at the coin before Display: it has no size yet, but its gravity is already drawn from the
// range -5500 to -3500.
TEST_F(CoinScene, StartsHiddenWithItsOwnPull) {
    Coin* coin = Spawn();
    EXPECT_EQ(coin->localScale.x, 0);
    EXPECT_EQ(coin->localScale.y, 0);
    EXPECT_GE(coin->gravity, -5500);
    EXPECT_LE(coin->gravity, -3500);
    EXPECT_FLOAT_EQ(coin->shadow->alpha(), 0.3f);
    EXPECT_FALSE(coin->isKinematic);
}

// The first two bounces show a face of the "coin3_" set. The third settles the coin, and in that
// same frame it must show its resting face, stop moving and become kinematic.
TEST_F(CoinScene, ThreeBouncesShowTheRestingFaceOnlyAtSettling) {
    Coin* coin = Spawn();
    const std::vector<Bounce> bounces = PlayOut(coin, 3);
    ASSERT_EQ(bounces.size(), 3u);
    const std::string resting(Coin::RestingFace(coin->coinType));
    EXPECT_TRUE(bounces[0].face.starts_with("coin3_"));
    EXPECT_TRUE(bounces[1].face.starts_with("coin3_"));
    EXPECT_FALSE(bounces[2].stillBouncing);
    EXPECT_EQ(bounces[2].face, resting);
    EXPECT_TRUE(coin->isKinematic);
    EXPECT_EQ(coin->velocity, (platform::Vector2{0, 0}));
}

// The longer course must not turn early: four bounces keep the "coin3_" faces and the change comes
// with the last one.
TEST_F(CoinScene, FiveBouncesTurnToTheRestingFaceAtTheFifth) {
    Coin* coin = Spawn();
    const std::vector<Bounce> bounces = PlayOut(coin, 5);
    ASSERT_EQ(bounces.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(bounces[static_cast<std::size_t>(i)].face.starts_with("coin3_")) << i;
        EXPECT_TRUE(bounces[static_cast<std::size_t>(i)].stillBouncing) << i;
    }
    EXPECT_EQ(bounces[4].face, Coin::RestingFace(coin->coinType));
    EXPECT_FALSE(bounces[4].stillBouncing);
}

// A settled coin must hold its place exactly for another 60 frames, with the shadow back at full
// scale as for a coin on the floor.
TEST_F(CoinScene, SettlesBelowWhereItWasSpatOutAndStaysThere) {
    Coin* coin = Spawn();
    PlayOut(coin, 4);
    ASSERT_FALSE(coin->canCheck);
    EXPECT_LT(coin->localPosition.y, 0);
    const platform::Vector3 rest = coin->localPosition;
    h.StepFrames(60);
    EXPECT_EQ(coin->localPosition, rest);
    EXPECT_EQ(coin->shadowTransform->localPosition.y, -2);
    EXPECT_NEAR(coin->shadowTransform->localScale.x, 1, 1e-4);
}

// Twelve coins are thrown because the direction is drawn at random. A coin flying left has
// negative x velocity and leans between 0 and 5, one flying right leans between -5 and 0.
TEST_F(CoinScene, LeansAgainstItsDirection) {
    for (int round = 0; round < 12; ++round) {
        Coin* coin = Spawn();
        coin->Display(true, 0);
        h.StepFrames(45);
        const float z = coin->sprite->localRotation;
        if (coin->xDir == "left") {
            EXPECT_GE(z, 0);
            EXPECT_LE(z, 5);
            EXPECT_LT(coin->velocity.x, 0);
        } else {
            ASSERT_EQ(coin->xDir, "right");
            EXPECT_LE(z, 0);
            EXPECT_GE(z, -5);
            EXPECT_GT(coin->velocity.x, 0);
        }
    }
}

// Start and target are the same, so the path has no length. The coin must neither move nor be
// removed, even after 120 frames, twice the time in which the next test's flight is over.
TEST_F(CoinScene, CollectingACoinThatIsAlreadyThereLeavesIt) {
    Coin* coin = Spawn();
    coin->localPosition = {40, 30, 0};
    const platform::ObjectRef<Coin> ref(coin);
    coin->StartRoutine(coin->CoMovePathBetweenPositons(coin->position()));
    h.StepFrames(120);
    ASSERT_TRUE(ref);
    EXPECT_EQ(coin->localPosition, (platform::Vector3{40, 30, 0}));
}

// The reference turns false once the coin is destroyed, and the raw pointer must not be used after
// that. The coin is still flying at 20 frames and gone by 60.
TEST_F(CoinScene, ACollectedCoinFliesToItsTargetAndGoes) {
    Coin* coin = Spawn();
    const platform::ObjectRef<Coin> ref(coin);
    coin->StartRoutine(coin->CoMovePathBetweenPositons({300, 400, 0}));
    h.StepFrames(20);
    ASSERT_TRUE(ref);
    EXPECT_NE(coin->position(), (platform::Vector3{0, 0, 0}));
    h.StepFrames(40);
    EXPECT_FALSE(ref) << "the coin is gone once its flight is over";
}

}  // namespace
