#include "platform/RigidBody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <numbers>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Box2D is tuned for bodies of a tenth of a metre to ten metres that move a few metres a
// step; the board's pieces are a few to a hundred units big and fly up to 2500 units a
// second. At 100 units a metre they stay well inside its limits (a step moves at most
// b2_maxTranslation, 2 m: 200 units, 12000 units a second at 60 frames a second).
constexpr float kUnitsPerMetre = 100;
constexpr float kDegrees = std::numbers::pi_v<float> / 180;

b2Vec2 ToMetres(Vector2 units) {
    return {units.x / kUnitsPerMetre, units.y / kUnitsPerMetre};
}

Vector2 ToUnits(b2Vec2 metres) {
    return {metres.x * kUnitsPerMetre, metres.y * kUnitsPerMetre};
}

struct World {
    b2World world{b2Vec2{0, 0}};
    std::vector<RigidBody2D::Impl*> bodies;
    bool alive = true;

    ~World() { alive = false; }
};

World& TheWorld() {
    static World instance;
    return instance;
}

}  // namespace

struct RigidBody2D::Impl {
    // The body is a part of its owner and never outlives it.
    SceneObject* owner = nullptr;
    b2Body* body = nullptr;
    // Where the step last put the object, to see whether something else moved it since.
    Vector2 placed;
    // Kept for a kinematic body, which Box2D gives no mass.
    float mass = 1;
    // In metres: given to the body before every step.
    b2Vec2 constantForce{0, 0};
    std::function<void()> afterStep;
};

RigidBody2D::RigidBody2D(SceneObject& owner, float mass) : impl(std::make_unique<Impl>()) {
    World& world = TheWorld();
    impl->owner = &owner;
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = ToMetres({owner.localPosition.x, owner.localPosition.y});
    definition.fixedRotation = false;
    impl->body = world.world.CreateBody(&definition);
    impl->placed = {owner.localPosition.x, owner.localPosition.y};
    world.bodies.push_back(impl.get());
    SetMass(mass);
}

RigidBody2D::~RigidBody2D() {
    World& world = TheWorld();
    if (!world.alive) {
        return;
    }
    std::erase(world.bodies, impl.get());
    world.world.DestroyBody(impl->body);
}

void RigidBody2D::AddImpulse(Vector2 impulse) {
    impl->body->ApplyLinearImpulseToCenter(ToMetres(impulse), true);
}

void RigidBody2D::AddForce(Vector2 force) {
    impl->body->ApplyForceToCenter(ToMetres(force), true);
}

void RigidBody2D::SetConstantForce(Vector2 force) {
    impl->constantForce = ToMetres(force);
}

void RigidBody2D::SetAfterStep(std::function<void()> listener) {
    impl->afterStep = std::move(listener);
}

int RigidBody2D::StepsUntilBelow(float lineY, float stepSeconds, int maxSteps) const {
    const b2Body& body = *impl->body;
    const SceneObject& owner = *impl->owner;
    // The next step takes up a move made to the object since the last one.
    const Vector2 now{owner.localPosition.x, owner.localPosition.y};
    b2Vec2 c = now != impl->placed ? ToMetres(now) : body.GetPosition();
    if (c.y * kUnitsPerMetre <= lineY) {
        return 0;
    }
    if (body.GetType() != b2_dynamicBody) {
        const float vy = body.GetLinearVelocity().y;
        if (body.GetType() == b2_staticBody || vy >= 0) {
            return -1;
        }
    }
    // What b2Island::Solve does to a lone body without shapes or joints, in the same order
    // and precision: velocity from force and damping, the cap on a step's move, then the
    // position.
    const float h = stepSeconds;
    const bool dynamic = body.GetType() == b2_dynamicBody;
    const float invMass = dynamic ? 1.0f / body.GetMass() : 0.0f;
    const float damp = dynamic ? 1.0f / (1.0f + h * body.GetLinearDamping()) : 1.0f;
    const float kick = h * invMass;
    b2Vec2 v = body.GetLinearVelocity();
    for (int step = 1; step <= maxSteps; ++step) {
        if (dynamic) {
            v += kick * impl->constantForce;
            v *= damp;
        }
        const b2Vec2 translation = h * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
            v *= b2_maxTranslation / translation.Length();
        }
        c += h * v;
        if (c.y * kUnitsPerMetre <= lineY) {
            return step;
        }
    }
    return -1;
}

Vector2 RigidBody2D::velocity() const {
    return ToUnits(impl->body->GetLinearVelocity());
}

void RigidBody2D::SetVelocity(Vector2 velocity) {
    impl->body->SetLinearVelocity(ToMetres(velocity));
}

float RigidBody2D::angularVelocity() const {
    return impl->body->GetAngularVelocity() / kDegrees;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    impl->body->SetAngularVelocity(degreesPerSecond * kDegrees);
}

float RigidBody2D::mass() const {
    return impl->mass;
}

void RigidBody2D::SetMass(float mass) {
    impl->mass = std::max(mass, 0.001f);
    if (impl->body->GetType() != b2_dynamicBody) {
        return;
    }
    b2MassData data;
    data.mass = impl->mass;
    data.center = b2Vec2{0, 0};
    // A shapeless body still needs some inertia to turn.
    data.I = data.mass * 0.01f;
    impl->body->SetMassData(&data);
}

void RigidBody2D::SetLinearDamping(float damping) {
    impl->body->SetLinearDamping(damping);
}

bool RigidBody2D::isKinematic() const {
    return impl->body->GetType() == b2_kinematicBody;
}

void RigidBody2D::SetKinematic(bool kinematic) {
    impl->body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    if (!kinematic) {
        SetMass(impl->mass);
    }
}

void RigidBody2D::StepWorld(float seconds) {
    World& world = TheWorld();
    if (world.bodies.empty() || seconds <= 0) {
        return;
    }
    bool anyMoves = false;
    for (Impl* body : world.bodies) {
        SceneObject* owner = body->owner;
        const bool moves = owner && owner->activeInHierarchy();
        body->body->SetEnabled(moves);
        if (!moves) {
            continue;
        }
        anyMoves = true;
        const Vector2 now{owner->localPosition.x, owner->localPosition.y};
        if (now != body->placed) {
            body->body->SetTransform(ToMetres(now), body->body->GetAngle());
        }
        if (body->constantForce.x != 0 || body->constantForce.y != 0) {
            body->body->ApplyForceToCenter(body->constantForce, true);
        }
    }
    if (!anyMoves) {
        // Pooled pieces wait with their bodies switched off: a step would move nothing but
        // clear the forces, as it does here.
        world.world.ClearForces();
        return;
    }
    world.world.Step(seconds, 8, 3);
    for (Impl* body : world.bodies) {
        SceneObject* owner = body->owner;
        if (!owner || !body->body->IsEnabled()) {
            continue;
        }
        const Vector2 at = ToUnits(body->body->GetPosition());
        owner->localPosition.x = at.x;
        owner->localPosition.y = at.y;
        body->placed = at;
    }
    for (Impl* body : world.bodies) {
        if (body->afterStep && body->owner && body->body->IsEnabled()) {
            body->afterStep();
        }
    }
}

int RigidBody2D::BodyCount() {
    return static_cast<int>(TheWorld().bodies.size());
}

}  // namespace platform
