#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Gradient.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

class Texture;

// A small particle effect: while playing it sends out sparks from its position at a steady
// rate, each flying off within a cone, slowed by gravity, changing from the start colour
// to the end colour and shrinking over its lifetime. Stopped, it sends no more and the sparks
// in the air fly out their lives. A spark is a round dot, or a picture (a note, a flake) tinted
// by its colour. It draws at its own sorting order. It moves on the engine's fixed step.
class ParticleEmitter : public SceneObject {
public:
    explicit ParticleEmitter(std::string objectName = "ParticleEmitter");

    // Sparks a second, and seconds each lives.
    float rate = 30;
    float lifetime = 0.8f;
    // Local units a second, at the start; the cone is centred on direction (degrees, 90 is up)
    // and spread degrees wide.
    float speed = 200;
    float direction = 90;
    float spread = 60;
    // Local units a second, a second, downwards.
    float gravity = 0;
    // The spark's diameter at its birth, in local units; it shrinks to a third by its death.
    float size = 20;
    Color startColor = Color::White();
    Color endColor = {1, 1, 1, 0};
    // When on, a spark's colour over its life is startColor times the gradient (fading out as
    // it dies), in place of the blend to endColor.
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    // When set, every spark is this picture, size units across (its longer side), tinted by the
    // spark's colour of the moment; otherwise a round dot.
    const Texture* texture = nullptr;
    // Above 0, with a picture: each spark starts at a random angle and turns up to this many
    // degrees a second, either way.
    float spin = 0;
    // Sparks sent out at once by Play, besides the steady rate.
    int burst = 0;
    // Above 0: the emitter stops by itself this many seconds after Play.
    float duration = 0;

    void Play();
    // With clear, the sparks in the air go too.
    void Stop(bool clear = false);
    bool isPlaying() const { return playing; }
    // Sparks in the air now.
    int particleCount() const { return static_cast<int>(sparks.size()); }

    void Update() override;
    void Render(Renderer& renderer) const override;

private:
    struct Spark {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float angle = 0;
        float turn = 0;
    };

    // The spark's colour at this point of its life.
    Color ColorAt(float t) const;

    // One fixed step of the engine's clock: the same sparks whether the frames were stepped
    // one by one or skipped over by fast-forward.
    void Step(float dt);
    void Emit();
    void RenderPictures(Renderer& renderer) const;

    // Its own small generator: an effect must not take draws from the game's random streams.
    float NextUnit();

    std::vector<Spark> sparks;
    float owed = 0;
    float playedFor = 0;
    bool playing = false;
    std::uint32_t seed = 0x2545F491u;
};

}  // namespace platform
