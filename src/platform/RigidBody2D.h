#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

// A body of the 2D physics world that moves an object. It simulates in the object's local
// space (the parent's units), has no shape and touches nothing: the pieces that use it bounce
// on lines of their own. The world has no gravity; forces and impulses are given in local
// units (a force of (0, -3500) on a body of mass 1 speeds it 3500 units a second, a second,
// downwards).
//
// The world steps once per fixed step of the engine's clock, after the frame's routines, so a
// fast-forward run moves the bodies as frame-by-frame stepping does. Between steps the body
// takes up any move made to its object (by a tween or by code) before it simulates.
class RigidBody2D {
public:
    explicit RigidBody2D(SceneObject& owner, float mass = 1);
    ~RigidBody2D();
    RigidBody2D(const RigidBody2D&) = delete;
    RigidBody2D& operator=(const RigidBody2D&) = delete;

    // An instant change of velocity by impulse / mass.
    void AddImpulse(Vector2 impulse);
    // Acts over the next step of the world only.
    void AddForce(Vector2 force);
    // Acts over every step of the world from now on, until set to zero; a kinematic body
    // ignores it. A body under a steady force alone follows a path known in advance (see
    // StepsUntilBelow), so whoever waits for it need not look at it every step.
    void SetConstantForce(Vector2 force);
    // Called after every step of the world that moved the body, or never when empty: for what
    // only follows the body on the screen (a shadow). It must not make or destroy bodies.
    void SetAfterStep(std::function<void()> listener);

    // How many steps of the given length, from now, the world takes before the body's local y
    // is at or below lineY, moved only by its velocity, its constant force and its damping
    // (no impulse or move in between): 0 when it is there already, -1 when it is not within
    // maxSteps. Worked out with the world's own arithmetic, so at a fixed step the body gets
    // there on exactly that step.
    int StepsUntilBelow(float lineY, float stepSeconds, int maxSteps) const;

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float mass() const;
    void SetMass(float mass);
    // A kinematic body moves only by its velocity: forces and impulses leave it alone.
    bool isKinematic() const;
    // Slows the body by this fraction of its speed a second.
    void SetLinearDamping(float damping);
    void SetKinematic(bool kinematic);

    // Steps every body of every object that is active in its tree (the App calls this once
    // per fixed step).
    static void StepWorld(float seconds);
    // How many bodies exist (for tests).
    static int BodyCount();

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace platform
