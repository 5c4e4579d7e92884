#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/RigidBody2D.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
}

// A shard thrown up from the board that falls back onto a line of its own and bounces a few
// times, each bounce on a line a little further down the screen, as though it fell onto a table
// seen from above. Its height over that line is faked by its shadow, which stays on the line
// and shrinks the higher the shard flies. The physics body flies the shard; the line is only
// numbers, nothing collides. The chest-lock debris and the boss tooth are such shards.
class BouncingShard : public platform::SceneObject {
public:
    enum class DebrisType { normal = 0, orb = 1, blood = 2, enemy = 3, player = 4 };

    // Height above the line (in the shard's parent's units) at which the shadow has gone.
    static constexpr float kMaxShadowHeight = 250;

    // Bounces done so far.
    int canBounce = 0;
    // The line the shard bounces on next: a local y.
    float bounceHeight = 0;
    platform::Sprite* sprite = nullptr;
    platform::Sprite* shadow = nullptr;
    platform::RigidBody2D body;
    // The bounce loop runs.
    bool canCheck = false;
    // "left" or "right": the side the shard was thrown to.
    std::string xDir;
    // Downward force of every step of the flight.
    int gravity = -3500;
    float maxShadowHeight = kMaxShadowHeight;
    // Shadow scale on the ground.
    float maxShadowSize = 1;
    platform::SceneObject* shadowTransform = nullptr;
    // Tint range of a normal shard.
    platform::Color colorStart = platform::Color::White();
    platform::Color colorEnd = platform::Color::White();
    DebrisType debrisType = DebrisType::normal;

    // Full size on the line, nothing at maxShadowHeight above it.
    void ScaleShadow(float distanceFromGround);

    // The whole number from low to high, both included, of the engine's random generator.
    static int RandomWhole(int low, int high);

protected:
    // How one kind of shard is thrown and bounces.
    struct Throw {
        float xImpulse = 0;
        float yImpulse = 0;
        // Subtracted from the local y for the first line.
        float firstLineDrop = 0;
        float turnSeconds = 0.5f;
        int bounceX = 0;
        int bounceY = 0;
        float settledShadowY = -2;
    };

    BouncingShard(std::string objectName, float mass, float linearDamping);

    // The pool's hand-out: opaque shard, no shadow yet, upright, no bounces, scaled to nothing.
    void ResetForThrow();
    // The shadow stays on the line, shrinking the higher the shard is above it.
    void FollowWithShadow();
    // No more pull of the fake gravity, and the shadow stays where it is.
    void StopFalling();
    // From the throw to the settling, which starts OnSettled.
    platform::Routine CoThrowAndBounce(Throw how);
    // Each time the shard meets its line, after the bounce impulse.
    virtual void OnBounce() {}
    virtual void OnSettled() {}
};
