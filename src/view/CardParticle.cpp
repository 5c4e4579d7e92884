#include "view/CardParticle.h"

#include <memory>
#include <utility>

#include "platform/ParticleEmitter.h"
#include "view/AtlasManager.h"
#include "view/BoardFeedback.h"

using platform::Color;

CardParticle::CardParticle(std::string templateName, const Look& effectLook)
    : platform::SceneObject(std::move(templateName)), look(effectLook) {
    emitter = CreateChild<platform::ParticleEmitter>("emitter");
    emitter->rate = look.rate;
    emitter->burst = look.burst;
    emitter->lifetime = look.lifetime;
    emitter->speed = look.speed;
    emitter->direction = look.direction;
    emitter->spread = look.spread;
    emitter->gravity = look.gravity;
    emitter->size = look.size;
    emitter->startColor = look.startColor;
    emitter->endColor = look.endColor;
    emitter->duration = look.duration;
    emitter->spin = look.spin;
}

void CardParticle::RegisterTemplates(platform::ObjectPool& pool) {
    struct Entry {
        const char* name;
        Look look;
    };
    const Entry entries[] = {
        // A ring of dust kicked up as the card leaves the table.
        {"CardPickupParticle",
         {.burst = 14,
          .lifetime = 0.35f,
          .speed = 160,
          .size = 9,
          .startColor = {0.85f, 0.80f, 0.70f, 0.7f},
          .endColor = {0.85f, 0.80f, 0.70f, 0},
          .duration = 0.05f}},
        // Embers rising from the burning card, and the smoke above them.
        {"CardRemoveFireParticle",
         {.rate = 70,
          .burst = 10,
          .lifetime = 0.9f,
          .speed = 90,
          .spread = 140,
          .gravity = -60,
          .size = 18,
          .startColor = {1.0f, 0.62f, 0.16f, 0.95f},
          .endColor = {0.85f, 0.18f, 0.05f, 0},
          .duration = 1.6f,
          .sprite = "particleFlame"}},
        {"CardRemoveSmokeParticle",
         {.rate = 26,
          .lifetime = 1.6f,
          .speed = 55,
          .spread = 70,
          .gravity = -20,
          .size = 34,
          .startColor = {0.22f, 0.20f, 0.19f, 0.45f},
          .endColor = {0.35f, 0.33f, 0.32f, 0},
          .duration = 1.8f}},
        // Red flecks off the heart when the value changes.
        {"HeartHitParticle",
         {.burst = 10,
          .lifetime = 0.4f,
          .speed = 120,
          .gravity = 200,
          .size = 6,
          .startColor = {0.95f, 0.25f, 0.25f, 1},
          .endColor = {0.70f, 0.10f, 0.10f, 0},
          .duration = 0.05f}},
        // Slow pale flakes round an ice queen, notes drifting up from an impatient patron.
        {"FrostParticle",
         {.rate = 9,
          .lifetime = 1.8f,
          .speed = 22,
          .spread = 360,
          .gravity = 8,
          .size = 16,
          .startColor = {0.80f, 0.93f, 1.0f, 0.85f},
          .endColor = {0.60f, 0.85f, 1.0f, 0},
          .sprite = "particleFlake",
          .spin = 60}},
        {"NoteParticle",
         {.rate = 3,
          .lifetime = 2.0f,
          .speed = 40,
          .spread = 50,
          .size = 24,
          .startColor = {1.0f, 0.92f, 0.55f, 0.95f},
          .endColor = {1.0f, 0.85f, 0.40f, 0},
          .sprite = "particleNote",
          .spin = 25}},
    };
    for (const Entry& entry : entries) {
        pool.RegisterTemplate(
            entry.name, [entry] { return std::make_unique<CardParticle>(entry.name, entry.look); });
    }
}

void CardParticle::MoveToLayer(int order) {
    sortingOrder = order;
    emitter->sortingOrder = order;
}

void CardParticle::Play() {
    // Looked up at each play: the atlases of a scene come and go with it.
    emitter->texture = look.sprite ? AtlasManager::Sprite(look.sprite, "GameUIAtlas") : nullptr;
    emitter->Stop(true);
    emitter->Play();
    if (endsByItself()) {
        StopRoutine("ReturnWhenDone");
        StartRoutine(CoReturnWhenDone(), "ReturnWhenDone");
    }
}

void CardParticle::Stop() {
    emitter->Stop();
}

void CardParticle::OnSpawned() {
    emitter->Stop(true);
    localScale = platform::Vector3::One();
    localRotation = 0;
}

platform::Routine CardParticle::CoReturnWhenDone() {
    // The last spark is sent at the end of the duration and lives out its lifetime.
    co_await platform::WaitForSeconds{look.duration + look.lifetime};
    BoardFeedback::ReturnToPool(this);
}
