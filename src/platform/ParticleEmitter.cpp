#include "platform/ParticleEmitter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/Renderer.h"
#include "platform/Texture.h"
#include "platform/Time.h"

namespace platform {
namespace {
constexpr int kRoundSteps = 10;
constexpr float kDegrees = std::numbers::pi_v<float> / 180;
}  // namespace

ParticleEmitter::ParticleEmitter(std::string objectName) : SceneObject(std::move(objectName)) {}

void ParticleEmitter::Play() {
    playing = true;
    playedFor = 0;
    for (int i = 0; i < burst; ++i) {
        Emit();
    }
}

void ParticleEmitter::Stop(bool clear) {
    playing = false;
    owed = 0;
    if (clear) {
        sparks.clear();
    }
}

float ParticleEmitter::NextUnit() {
    // xorshift32
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Update() {
    if (!playing && sparks.empty()) {
        return;
    }
    const float step = Time::stepDeltaTime() > 0 ? Time::stepDeltaTime() : Time::deltaTime();
    const std::int64_t steps = std::max<std::int64_t>(1, Time::frameSteps());
    for (std::int64_t i = 0; i < steps; ++i) {
        Step(step);
    }
}

void ParticleEmitter::Step(float dt) {
    for (Spark& spark : sparks) {
        spark.age += dt;
        spark.velocity.y -= gravity * dt;
        spark.position = spark.position + spark.velocity * dt;
    }
    std::erase_if(sparks, [this](const Spark& spark) { return spark.age >= lifetime; });
    if (!playing) {
        return;
    }
    playedFor += dt;
    if (duration > 0 && playedFor >= duration) {
        playing = false;
        owed = 0;
        return;
    }
    owed += rate * dt;
    while (owed >= 1) {
        owed -= 1;
        Emit();
    }
}

void ParticleEmitter::Emit() {
    const float angle = (direction + (NextUnit() - 0.5f) * spread) * kDegrees;
    const float pace = speed * (0.6f + 0.4f * NextUnit());
    Spark spark{{}, {std::cos(angle) * pace, std::sin(angle) * pace}, 0};
    // Only a turning picture draws for its angle, so a dot's stream stays as it was.
    if (texture && spin > 0) {
        spark.angle = NextUnit() * 360;
        spark.turn = (NextUnit() * 2 - 1) * spin;
    }
    sparks.push_back(spark);
}

Color ParticleEmitter::ColorAt(float t) const {
    if (colorOverLifetimeEnabled) {
        const Color over = colorOverLifetime.Evaluate(t);
        return {startColor.r * over.r, startColor.g * over.g, startColor.b * over.b,
                startColor.a * over.a * (1 - t)};
    }
    return LerpColor(startColor, endColor, t);
}

void ParticleEmitter::Render(Renderer& renderer) const {
    if (texture) {
        RenderPictures(renderer);
        return;
    }
    std::vector<StripVertex> strip;
    for (const Spark& spark : sparks) {
        const float t = std::clamp(spark.age / lifetime, 0.0f, 1.0f);
        const Color color = ColorAt(t);
        if (color.a <= 0) {
            continue;
        }
        const float radius = size * (1 - t * 2 / 3) / 2;
        strip.clear();
        for (int step = 0; step <= kRoundSteps; ++step) {
            const float angle =
                std::numbers::pi_v<float> * (1 - static_cast<float>(step) / kRoundSteps);
            const float x = std::cos(angle) * radius;
            const float y = std::sin(angle) * radius;
            for (const float side : {y, -y}) {
                const Vector3 at =
                    TransformPoint({spark.position.x + x, spark.position.y + side, 0});
                strip.push_back({{at.x, at.y}, color, {}});
            }
        }
        renderer.DrawTriangleStrip(strip);
    }
}

void ParticleEmitter::RenderPictures(Renderer& renderer) const {
    if (!texture->isDrawable() || texture->width() <= 0 || texture->height() <= 0) {
        return;
    }
    const Vector3 scale = lossyScale();
    const float across = static_cast<float>(std::max(texture->width(), texture->height()));
    const Vector2 shape{static_cast<float>(texture->width()) / across,
                        static_cast<float>(texture->height()) / across};
    const float turned = rotation();
    QuadDraw quad;
    quad.texture = texture;
    quad.scale = {scale.x, scale.y};
    for (const Spark& spark : sparks) {
        const float t = std::clamp(spark.age / lifetime, 0.0f, 1.0f);
        quad.tint = ColorAt(t);
        if (quad.tint.a <= 0) {
            continue;
        }
        quad.position = TransformPoint({spark.position.x, spark.position.y, 0}).xy();
        quad.size = shape * (size * (1 - t * 2 / 3));
        quad.rotation = turned + spark.angle + spark.turn * spark.age;
        renderer.DrawQuad(quad);
    }
}

}  // namespace platform
