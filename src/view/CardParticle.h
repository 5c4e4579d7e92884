#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/ObjectPool.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class ParticleEmitter;
}

// The small particle effects of a card's view, taken from pool "Game" by name: the puff of a
// lift, the fire and smoke of a removal, the hit on the heart (these end by themselves and go
// back to the pool), and the frost and notes that stay on a card until it lets them go.
class CardParticle : public platform::SceneObject {
public:
    // How one effect looks and how long it plays.
    struct Look {
        float rate = 0;
        int burst = 0;
        float lifetime = 0.6f;
        float speed = 100;
        float direction = 90;
        float spread = 360;
        float gravity = 0;
        float size = 10;
        platform::Color startColor = platform::Color::White();
        platform::Color endColor{1, 1, 1, 0};
        // Seconds the emitter sends sparks; 0 for an effect that plays until it is stopped.
        float duration = 0;
        // The picture of each spark in atlas "GameUIAtlas", or none for round sparks; how
        // fast such a picture may turn (degrees a second).
        const char* sprite = nullptr;
        float spin = 0;
    };

    CardParticle(std::string templateName, const Look& look);

    // Registers the card effects' templates.
    static void RegisterTemplates(platform::ObjectPool& pool);

    void MoveToLayer(int order);
    // Starts the effect; one with a duration goes back to the pool when its last spark is out.
    void Play();
    void Stop();
    bool endsByItself() const { return look.duration > 0; }

    void OnSpawned() override;

private:
    platform::Routine CoReturnWhenDone();

    Look look;
    platform::ParticleEmitter* emitter = nullptr;
};
