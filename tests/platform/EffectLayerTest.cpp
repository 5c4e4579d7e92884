#include <gtest/gtest.h>

#include "platform/Gradient.h"
#include "platform/ParticleEmitter.h"
#include "platform/RigidBody2D.h"
#include "platform/SceneManager.h"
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

}  // namespace
