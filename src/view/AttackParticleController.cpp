/*
 * Builds a two-part hit effect, a short flash and flying sparks, and replays it on demand. Play
 * restarts both emitters and a timer routine, which hands the object back to the pool through
 * BoardFeedback, so one instance serves many hits.
 */
#include "view/AttackParticleController.h"

#include "platform/ParticleEmitter.h"
#include "view/AtlasManager.h"
#include "view/BoardFeedback.h"

AttackParticleController::AttackParticleController(platform::Color core, platform::Color sparks,
                                                   const char* sprite)
    : platform::SceneObject("AttackParticle"), sparkSprite(sprite) {
    // A flash that fills the card for a moment, then the sparks thrown off it.
    auto* flash = CreateChild<platform::ParticleEmitter>("flash");
    flash->burst = 3;
    flash->rate = 0;
    flash->speed = 10;
    flash->spread = 360;
    flash->lifetime = 0.25f;
    flash->size = 120;
    flash->startColor = {core.r, core.g, core.b, 0.55f};
    // Same colour with alpha 0, so the flash fades out without changing hue.
    flash->endColor = {core.r, core.g, core.b, 0};
    auto* burst = CreateChild<platform::ParticleEmitter>("sparks");
    burst->burst = 22;
    burst->rate = 0;
    burst->speed = 420;
    burst->spread = 360;
    burst->gravity = 500;
    burst->lifetime = 0.45f;
    burst->size = 14;
    burst->startColor = sparks;
    burst->endColor = {sparks.r, sparks.g, sparks.b, 0};
    if (sparkSprite) {
        // A picture reads at a larger size than a dot, and turns as it flies.
        burst->size = 22;
        burst->spin = 240;
    }
    // Play sets the picture on index 1, so the sparks must stay second.
    particles = {flash, burst};
    for (platform::ParticleEmitter* emitter : particles) {
        emitter->duration = 0.05f;
    }
    SetOnlyDraws();
}

void AttackParticleController::MoveToLayer(int layer) {
    sortingOrder = layer;
    for (platform::ParticleEmitter* emitter : particles) {
        emitter->sortingOrder = layer;
    }
}

void AttackParticleController::Play() {
    isPlaying = true;
    // Looked up on each play, so no texture pointer is kept from an atlas unloaded since the last
    // one.
    particles[1]->texture =
        sparkSprite ? AtlasManager::Sprite(sparkSprite, "GameUIAtlas") : nullptr;
    for (platform::ParticleEmitter* emitter : particles) {
        emitter->Stop(true);
        emitter->Play();
    }
    // Without this, a timer left from an earlier play would return the effect to the pool too
    // soon.
    StopRoutine("CoRemove");
    StartRoutine(CoRemove(), "CoRemove");
}

platform::Routine AttackParticleController::CoRemove() {
    co_await platform::WaitForSeconds{lifeSeconds};
    isPlaying = false;
    BoardFeedback::ReturnToPool(this);
}
