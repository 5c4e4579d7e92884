#pragma once

#include <cstdint>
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
