/*
 * Flies a pooled projectile with two trail ribbons and a particle emitter along a random bend. The
 * two public routines check their ends, choose the side axis and hand over to CoFly, which places
 * the object, starts the effects and the movement, waits and gives the object back. A flight with
 * nowhere to go gives it back at once, so both ways through end in ReturnToPool.
 */
#include "view/PathParticleController.h"

#include <vector>

#include "board/Card.h"
#include "platform/Ease.h"
#include "platform/ParticleEmitter.h"
#include "platform/TrailRenderer.h"
#include "platform/Tween.h"
#include "view/BoardFeedback.h"
#include "view/PathBend.h"

namespace {
constexpr int kTrailOrder = 340;
// One below the trail, so that the wide, faint glow lies behind the narrow ribbon.
constexpr int kGlowOrder = 339;
}  // namespace

bool NearlyEqual(platform::Vector3 a, platform::Vector3 b) {
    const platform::Vector3 d = a - b;
    // Compares squared lengths, which saves the root: 1e-10 is 1e-5 squared.
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

PathParticleController::PathParticleController() : platform::SceneObject("PathParticle") {
    SetOnlyDraws();
    trailGlow = CreateChild<platform::TrailRenderer>("trailGlow");
    trailGlow->width = 34;
    trailGlow->endWidth = 6;
    trailGlow->time = 0.35f;
    trailGlow->opacity = 0.3f;
    trail = CreateChild<platform::TrailRenderer>("trail");
    trail->width = 12;
    trail->endWidth = 0;
    trail->time = 0.3f;
    particle = CreateChild<platform::ParticleEmitter>("particle");
    particle->rate = 90;
    particle->lifetime = 0.45f;
    particle->speed = 60;
    particle->spread = 360;
    particle->size = 14;
}

platform::Routine PathParticleController::CoMovePathBetweenCards(Card* card1, Card* card2,
                                                                 platform::Color trailColor) {
    particle->SetActive(false);
    if (!card1 || !card2 || card1 == card2) {
        BoardFeedback::ReturnToPool(this);
        co_return;
    }
    // Cards in the same row bend along y and other pairs along x, a diagonal pair included; a
    // position flight goes by its angle instead.
    co_await CoFly(card1->position(), card2->position(), card1->y == card2->y, true, trailColor);
}

platform::Routine PathParticleController::CoMovePathBetweenPositons(platform::Vector3 startPosition,
                                                                    platform::Vector3 endPosition,
                                                                    platform::Color trailColor) {
    if (NearlyEqual(startPosition, endPosition)) {
        BoardFeedback::ReturnToPool(this);
        co_return;
    }
    particle->SetActive(false);
    const bool sideIsY = PathBend::SideAxisOf(startPosition, endPosition) == PathBend::Axis::y;
    co_await CoFly(startPosition, endPosition, sideIsY, false, trailColor);
}

platform::Routine PathParticleController::CoFly(platform::Vector3 start, platform::Vector3 end,
                                                bool sideIsY, bool cardFlight,
                                                platform::Color trailColor) {
    // Moving the projectile to its start must draw no trail.
    for (platform::TrailRenderer* ribbon : {trail, trailGlow}) {
        ribbon->SetEmitting(false);
        ribbon->Clear();
        ribbon->SetActive(false);
    }
    // PathBend::Points leaves the start out of its list, so the object itself has to stand there
    // before the path tween begins.
    SetPosition(start);
    from = start;
    to = end;
    color = trailColor;
    pathPoints = PathBend::Points(start, end, sideIsY ? PathBend::Axis::y : PathBend::Axis::x,
                                  cardFlight ? PathBend::Kind::cards : PathBend::Kind::positions);
    const platform::Gradient gradient = PathBend::TrailGradient(trailColor);
    for (platform::TrailRenderer* ribbon : {trail, trailGlow}) {
        ribbon->SetEmitting(true);
        ribbon->SetActive(true);
        ribbon->colorGradient = gradient;
    }
    trail->sortingOrder = kTrailOrder;
    trailGlow->sortingOrder = kGlowOrder;
    particle->sortingOrder = kTrailOrder;
    particle->SetActive(true);
    particle->colorOverLifetimeEnabled = true;
    particle->colorOverLifetime = gradient;
    particle->Play();
    flightSeconds = PathBend::RandomDuration();
    // Not awaited: the object moves while the routine goes on to the wait below.
    platform::Tween::Path(this, pathPoints, flightSeconds, platform::PathType::CatmullRom)
        .SetEase(platform::Ease::InOutSine);
    // Counted from take-off, not from landing. The flight takes at most 0.5 s and the longer
    // ribbon lasts 0.35 s, so the trail has gone by about 0.85 s, before the object returns to the
    // pool.
    co_await platform::WaitForSeconds{lifeSeconds};
    particle->Stop();
    BoardFeedback::ReturnToPool(this);
}
