#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Gradient.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"
#include "platform/RigidBody2D.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/TrailRenderer.h"
#include "support/Harness.h"

namespace {

using platform::Color;

TEST(Gradient, BlendsBetweenKeysAndHoldsBeyondThem) {
    const platform::Gradient gradient({{{1, 0, 0, 1}, 0.2f}, {{0, 0, 1, 1}, 0.6f}},
                                      {{1, 0}, {0, 1}});
    EXPECT_EQ(gradient.Evaluate(0), (Color{1, 0, 0, 1}));
    const Color between = gradient.Evaluate(0.4f);
    EXPECT_FLOAT_EQ(between.r, 0.5f);
    EXPECT_FLOAT_EQ(between.g, 0);
    EXPECT_FLOAT_EQ(between.b, 0.5f);
    EXPECT_NEAR(between.a, 0.6f, 1e-6);
    EXPECT_EQ(gradient.Evaluate(1), (Color{0, 0, 1, 0}));
    EXPECT_EQ(platform::Gradient().Evaluate(0.5f), Color::White());
}

TEST(TrailRenderer, RecordsOnlyWhileEmittingAndLetsPointsAgeOut) {
    testing_support::Harness h;
    auto* trail = platform::SceneManager::Get().sceneRoot().CreateChild<platform::TrailRenderer>();
    trail->time = 0.2f;
    for (int frame = 0; frame < 5; ++frame) {
        trail->localPosition.x += 20;
        h.StepFrames(1);
    }
    EXPECT_EQ(trail->pointCount(), 0) << "not emitting";
    trail->SetEmitting(true);
    for (int frame = 0; frame < 5; ++frame) {
        trail->localPosition.x += 20;
        h.StepFrames(1);
    }
    EXPECT_EQ(trail->pointCount(), 5);
    trail->SetEmitting(false);
    h.Advance(0.25);
    EXPECT_EQ(trail->pointCount(), 0) << "aged out";
}

TEST(ParticleEmitter, ABurstSendsItsSparksAtOnceAndADurationStopsIt) {
    testing_support::Harness h;
    auto* emitter =
        platform::SceneManager::Get().sceneRoot().CreateChild<platform::ParticleEmitter>();
    emitter->rate = 60;
    emitter->burst = 7;
    emitter->duration = 0.5f;
    emitter->lifetime = 10;
    emitter->Play();
    EXPECT_EQ(emitter->particleCount(), 7);
    h.Advance(1.0);
    EXPECT_FALSE(emitter->isPlaying());
    EXPECT_NEAR(emitter->particleCount(), 7 + 30, 1) << "the rate for half a second";
}

// A spark with a picture is that picture, tinted by the spark's colour of the moment: where the
// picture is clear nothing is drawn, where a round spark would have been.
TEST(ParticleEmitter, APictureSparkShowsItsPictureTintedByItsColourOverLife) {
    testing_support::Harness h;
    h.LoadScene(testing_support::kEmptyScene);
    platform::Renderer& frame = *h.app().GetRenderer();
    // Clear on the left half, white on the right.
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 2; x < 4; ++x) {
            for (int c = 0; c < 4; ++c) {
                pixels[static_cast<std::size_t>((y * 4 + x) * 4 + c)] = 255;
            }
        }
    }
    const platform::Texture* picture = frame.CreateTexture("halfWhite", 4, 4, pixels);
    ASSERT_NE(picture, nullptr);
    auto* emitter =
        platform::SceneManager::Get().sceneRoot().CreateChild<platform::ParticleEmitter>();
    emitter->rate = 0;
    emitter->burst = 1;
    emitter->speed = 0;
    emitter->lifetime = 2;
    emitter->size = 2;
    emitter->startColor = {1, 0, 0, 1};
    emitter->endColor = {0, 0, 1, 1};
    emitter->texture = picture;
    emitter->Play();
    const auto pixelAt = [&](float x) {
        h.app().RenderNow();
        const platform::Vector2 at = h.app().camera().WorldToScreen({x, 0, 0});
        return frame.ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const platform::Pixel right = pixelAt(0.5f);
    EXPECT_EQ(right.r, 255);
    EXPECT_EQ(right.b, 0);
    EXPECT_EQ(pixelAt(-0.5f).r, 0) << "the clear half shows nothing";
    h.Advance(1.0);
    const platform::Pixel halfway = pixelAt(0.4f);
    EXPECT_NEAR(halfway.r, 128, 3) << "half way from the start colour to the end colour";
    EXPECT_NEAR(halfway.b, 128, 3);
    EXPECT_EQ(pixelAt(0.75f).b, 0) << "shrunk to two thirds";
    emitter->texture = nullptr;
    EXPECT_NEAR(pixelAt(-0.4f).b, 128, 3) << "a round spark again";
}

// The world steps on the fixed step however the frames fall: a fast-forward frame of many
// steps moves a body as far as the same steps one by one.
TEST(RigidBody2D, ABodyMovesOnTheFixedStepInLocalUnits) {
    const auto fly = [](testing_support::Clock clock) {
        testing_support::Harness h(clock);
        auto* piece =
            platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>();
        platform::RigidBody2D body(*piece, 2);
        body.AddImpulse({400, 0});
        EXPECT_FLOAT_EQ(body.velocity().x, 200) << "impulse over mass";
        h.Advance(1.0);
        return piece->localPosition.x;
    };
    const float stepped = fly(testing_support::Clock::EveryFrame);
    EXPECT_NEAR(stepped, 200, 5);
    EXPECT_FLOAT_EQ(fly(testing_support::Clock::FastForward), stepped);
}

TEST(RigidBody2D, AKinematicBodyKeepsItsMassAndIgnoresImpulses) {
    testing_support::Harness h;
    auto* piece = platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>();
    platform::RigidBody2D body(*piece, 3);
    body.SetKinematic(true);
    body.AddImpulse({300, 0});
    EXPECT_FLOAT_EQ(body.velocity().x, 0);
    body.SetKinematic(false);
    EXPECT_FLOAT_EQ(body.mass(), 3);
    body.AddImpulse({300, 0});
    EXPECT_FLOAT_EQ(body.velocity().x, 100);
}

// A body under a steady pull reaches a line on the very step foretold, thrown hard or
// softly, heavy or light, damped or not, and through the world's cap on a step's move.
TEST(RigidBody2D, ForetellsTheStepOnWhichItReachesALine) {
    const struct {
        const char* name;
        float mass;
        float damping;
        platform::Vector2 impulse;
        float line;
    } cases[] = {
        {"light shard thrown up", 1, 0.8f, {200, 1500}, -20},
        {"heavy tooth thrown up", 3, 0.6f, {-450, 2500}, -30},
        {"falling from the start", 1, 0, {0, -100}, -300},
        {"undamped high throw", 1, 0, {0, 3000}, -1},
        {"faster than a step may move", 1, 0, {15000, -13000}, -900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Harness h;
        auto* piece =
            platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>();
        platform::RigidBody2D body(*piece, c.mass);
        body.SetLinearDamping(c.damping);
        body.SetConstantForce({0, -3500});
        body.AddImpulse(c.impulse);
        const float step = 1.0f / static_cast<float>(platform::Time::targetFrameRate());
        const int foretold = body.StepsUntilBelow(c.line, step, 600);
        ASSERT_GT(foretold, 0);
        int reached = 0;
        while (reached < 700 && piece->localPosition.y > c.line) {
            h.StepFrames(1);
            ++reached;
        }
        EXPECT_EQ(reached, foretold);
        EXPECT_EQ(body.StepsUntilBelow(c.line, step, 600), 0) << "there now";
    }
}

TEST(RigidBody2D, ALineOutOfReachIsNotForetoldAndTheConstantForceActsEveryStep) {
    const auto fall = [](testing_support::Clock clock) {
        testing_support::Harness h(clock);
        auto* piece =
            platform::SceneManager::Get().sceneRoot().CreateChild<platform::SceneObject>();
        platform::RigidBody2D body(*piece, 1);
        int calls = 0;
        body.SetAfterStep([&calls] { ++calls; });
        body.SetConstantForce({0, 600});
        EXPECT_EQ(body.StepsUntilBelow(-10, 1.0f / 60, 600), -1) << "pulled away from it";
        h.Advance(1.0);
        body.SetAfterStep({});
        h.Advance(0.5);
        EXPECT_EQ(calls, 60) << "after every step of the first second only";
        return piece->localPosition.y;
    };
    const float stepped = fall(testing_support::Clock::EveryFrame);
    // Half of 600 units a second, a second, for a second and a half: some 675.
    EXPECT_NEAR(stepped, 675, 10);
    EXPECT_FLOAT_EQ(fall(testing_support::Clock::FastForward), stepped);
}

}  // namespace
