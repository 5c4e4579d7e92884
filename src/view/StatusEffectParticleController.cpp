/*
 * Builds three particle emitters once and recolours and restarts them on each Play, so one object
 * can serve many bursts. Play also starts the timer, CoRemove, that hands the object back to the
 * pool.
 */
#include "view/StatusEffectParticleController.h"

#include "platform/ParticleEmitter.h"
#include "view/BoardFeedback.h"
#include "view/TextUtility.h"

StatusEffectParticleController::StatusEffectParticleController()
    : platform::SceneObject("StatusEffectParticle") {
    SetOnlyDraws();
    auto* sparks = CreateChild<platform::ParticleEmitter>("sparks");
    sparks->burst = 12;
    sparks->rate = 0;
    sparks->speed = 110;
    sparks->spread = 360;
    sparks->lifetime = 0.5f;
    sparks->size = 8;
    auto* rising = CreateChild<platform::ParticleEmitter>("rising");
    rising->burst = 6;
    rising->rate = 10;
    rising->duration = 0.4f;
    rising->speed = 60;
    rising->spread = 50;
    rising->lifetime = 0.7f;
    rising->size = 6;
    auto* halo = CreateChild<platform::ParticleEmitter>("halo");
    halo->burst = 1;
    halo->rate = 0;
    halo->speed = 0;
    halo->lifetime = 0.5f;
    halo->size = 44;
    // Play finds the halo by its index 2, so this order matters.
    particles = {sparks, rising, halo};
    for (platform::ParticleEmitter* emitter : particles) {
        emitter->endColor = {1, 1, 1, 0};
        // Emitters without a positive duration get a short one; rising keeps its 0.4.
        if (emitter->duration <= 0) {
            emitter->duration = 0.05f;
        }
    }
}

void StatusEffectParticleController::MoveToLayer(int layer) {
    sortingOrder = layer;
    for (platform::ParticleEmitter* emitter : particles) {
        emitter->sortingOrder = layer;
    }
}

void StatusEffectParticleController::Play(const std::string& colorTag) {
    const platform::Color c = TextUtility::HexToColor(TextUtility::GetColorByTag(colorTag));
    for (std::size_t i = 0; i < particles.size(); ++i) {
        platform::ParticleEmitter* emitter = particles[i];
        emitter->startColor = c;
        if (i == 2) {
            emitter->startColor.a = 0.5f;
        }
        // Only alpha changes towards the end, so particles fade in their own colour.
        emitter->endColor = {c.r, c.g, c.b, 0};
        emitter->Play();
    }
    // An earlier timer would cut the new burst short: replayed at 1.5 seconds, the object would
    // leave at 2 instead of 3.5.
    StopRoutine("CoRemove");
    StartRoutine(CoRemove(), "CoRemove");
}

platform::Routine StatusEffectParticleController::CoRemove() {
    co_await platform::WaitForSeconds{lifeSeconds};
    BoardFeedback::ReturnToPool(this);
}
