/*
 * Makes the end screen's art from numbers instead of image files. CoinFace turns a sprite name
 * into a width, colours and an optional mark, and MakeCoin paints them into a pixel buffer for the
 * renderer. The sack and the mug are skeletons of bones, slots and keyed timelines, each built on
 * first request and then shared read-only by its callers. PlayBurst is separate: it spawns a
 * particle emitter whose own routine stops and destroys it.
 */
#include "shell/EndScreenArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/ParticleEmitter.h"
#include "platform/Renderer.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"

namespace end_screen_art {

namespace {

using platform::Color;
using Property = platform::Timeline::Property;

constexpr int kCoinPixels = 64;

struct Rgb {
    std::uint8_t r, g, b;
};

// A coin seen at a slant: an ellipse of the given width share, a rim and a face colour.
const platform::Texture* MakeCoin(const std::string& key, float widthShare, Rgb face, Rgb rim,
                                  bool mark) {
    platform::App* app = platform::App::Instance();
    platform::Renderer* renderer = app ? app->GetRenderer() : nullptr;
    if (!renderer) {
        return nullptr;
    }
    // Starts as all zeroes, so pixels the loop skips outside the ellipse stay fully transparent.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kCoinPixels) * kCoinPixels * 4, 0);
    const float half = kCoinPixels / 2.0f;
    // The floor of 2 pixels keeps a very thin coin visible and the division below away from zero.
    // The thinnest face in use, 0.12, gives 3.84 and is not affected.
    const float rx = std::max(half * widthShare, 2.0f);
    for (int y = 0; y < kCoinPixels; ++y) {
        for (int x = 0; x < kCoinPixels; ++x) {
            // Measured from the pixel's centre and scaled by the radii, so d is 1 on the edge of
            // the ellipse whatever its width.
            const float dx = (x + 0.5f - half) / rx;
            const float dy = (y + 0.5f - half) / half;
            const float d = dx * dx + dy * dy;
            if (d > 1) {
                continue;
            }
            // d is a squared distance: 0.72 puts the rim's start at about 0.85 of the radius, and
            // 0.12 ends the centre mark at about 0.35.
            Rgb c = d > 0.72f ? rim : face;
            if (mark && d < 0.12f) {
                c = rim;
            }
            // A highlight on the upper left.
            if (d <= 0.72f && dx < -0.2f && dy < -0.2f) {
                // The sum is capped before it is narrowed to a byte: gold's red of 236 + 30 is
                // 266, which would wrap round to 10.
                c = {static_cast<std::uint8_t>(std::min(255, c.r + 30)),
                     static_cast<std::uint8_t>(std::min(255, c.g + 30)),
                     static_cast<std::uint8_t>(std::min(255, c.b + 30))};
            }
            // Four bytes per pixel, row by row: x 3, y 2 starts at (2 * 64 + 3) * 4 = 524.
            const std::size_t at = (static_cast<std::size_t>(y) * kCoinPixels + x) * 4;
            rgba[at] = c.r;
            rgba[at + 1] = c.g;
            rgba[at + 2] = c.b;
            rgba[at + 3] = 255;
        }
    }
    return renderer->CreateTexture("EndScreenAtlas/" + key, kCoinPixels, kCoinPixels, rgba);
}

// The target is a bone's index in the figure's bone list, and each key is a time in seconds and a
// value.
platform::Timeline Keys(Property property, int target, std::vector<platform::Timeline::Key> keys) {
    return platform::Timeline{property, target, std::move(keys)};
}

// Emission lasts 0.12 seconds, about 14 sparks at a rate of 120. The second wait is one full
// lifetime, so the last spark has faded before the emitter goes.
platform::Routine CoEndBurst(platform::ParticleEmitter* emitter) {
    co_await platform::WaitForSeconds{0.12f};
    emitter->Stop();
    co_await platform::WaitForSeconds{emitter->lifetime};
    platform::Destroy(emitter);
}

}  // namespace

const platform::Texture* CoinFace(std::string_view spriteName) {
    constexpr Rgb gold{236, 186, 58};
    constexpr Rgb darkGold{168, 112, 30};
    constexpr Rgb backGold{206, 150, 44};
    // Widths of the five spinning faces, as the coin turns.
    constexpr float spin[] = {1.0f, 0.7f, 0.35f, 0.12f, 0.55f};
    for (int digit = 0; digit < 5; ++digit) {
        if (spriteName == "coin3_" + std::to_string(digit)) {
            return MakeCoin(std::string(spriteName), spin[digit], gold, darkGold, false);
        }
    }
    // Both resting faces are full circles. The top has a rim-coloured mark in the middle; the back
    // has none and a duller face.
    if (spriteName == "coin2_2") {
        return MakeCoin("coin2_2", 1, gold, darkGold, true);
    }
    if (spriteName == "coin1_2") {
        return MakeCoin("coin1_2", 1, backGold, darkGold, false);
    }
    return nullptr;
}

std::shared_ptr<const platform::SkeletonData> CoinSackFigure() {
    // A static local is initialised once, so later calls return the same figure without building
    // it again.
    static const auto figure = [] {
        auto data = std::make_shared<platform::SkeletonData>();
        data->name = "CoinSack";
        // The second value is the parent's index, -1 for the root. Slots and timelines also refer
        // to bones by position in this list, so reordering it means renumbering them.
        data->bones = {{"root", -1, {0, 0}, 0, {1, 1}},
                       {"sack", 0, {0, 0}, 0, {1, 1}},
                       {"neck", 1, {0, 190}, 0, {1, 1}}};
        using Shape = platform::SlotData::Shape;
        data->slots = {
            {"sack", 1, Shape::ellipse, {0, 100}, {300, 250}, 0, {0.55f, 0.38f, 0.20f, 1}},
            {"patch", 1, Shape::box, {60, 70}, {60, 50}, 12, {0.45f, 0.30f, 0.15f, 1}},
            {"neck", 2, Shape::box, {0, 0}, {120, 60}, 0, {0.47f, 0.32f, 0.16f, 1}},
            {"rope", 2, Shape::box, {0, -20}, {140, 18}, 0, {0.82f, 0.70f, 0.40f, 1}},
            {"mouth", 2, Shape::ellipse, {0, 34}, {110, 36}, 0, {0.16f, 0.10f, 0.06f, 1}},
        };
        auto& fall = data->animations["fall"];
        fall.name = "fall";
        fall.duration = 0.8f;
        // The root drops from 1600 to the ground in 0.5 seconds, then the sack bone squashes to
        // 0.8 and recovers. The "impact" event shares that 0.5, so the landing key and the event
        // have to be moved together.
        fall.timelines = {Keys(Property::y, 0, {{0, 1600}, {0.5f, 0}, {0.65f, 0}, {0.8f, 0}}),
                          Keys(Property::scaleY, 1, {{0, 1}, {0.5f, 1}, {0.58f, 0.8f}, {0.8f, 1}})};
        fall.events = {{0.5f, "impact"}};
        auto& barf = data->animations["barf"];
        barf.name = "barf";
        barf.duration = 0.3f;
        // The sack flattens while its neck stretches, both peaking at 0.1 seconds and back at 1 by
        // the end, so the figure is left in its normal shape.
        barf.timelines = {Keys(Property::scaleY, 1, {{0, 1}, {0.1f, 0.9f}, {0.3f, 1}}),
                          Keys(Property::scaleY, 2, {{0, 1}, {0.1f, 1.3f}, {0.3f, 1}})};
        auto& idle = data->animations["idle"];
        idle.name = "idle";
        idle.duration = 2;
        // The neck ends at the angle it began with, so the sway can repeat without a jump.
        idle.timelines = {Keys(Property::rotate, 2, {{0, 0}, {1, 4}, {2, 0}})};
        auto& leave = data->animations["leave"];
        leave.name = "leave";
        leave.duration = 0.6f;
        // A small dip of 30 comes before the rise, which ends at 2000, higher than the 1600 where
        // "fall" starts.
        leave.timelines = {Keys(Property::y, 0, {{0, 0}, {0.15f, -30}, {0.6f, 2000}})};
        return std::shared_ptr<const platform::SkeletonData>(data);
    }();
    return figure;
}

std::shared_ptr<const platform::SkeletonData> MugFigure() {
    static const auto figure = [] {
        auto data = std::make_shared<platform::SkeletonData>();
        data->name = "Mug";
        data->bones = {{"root", -1, {0, 0}, 0, {1, 1}},
                       {"mug", 0, {0, 0}, 0, {1, 1}},
                       {"foam", 1, {0, 150}, 0, {1, 1}}};
        using Shape = platform::SlotData::Shape;
        data->slots = {
            {"handle", 1, Shape::box, {62, 75}, {40, 90}, 0, {0.55f, 0.36f, 0.18f, 1}},
            {"mug", 1, Shape::box, {0, 75}, {110, 150}, 0, {0.66f, 0.44f, 0.22f, 1}},
            {"beer", 1, Shape::box, {0, 70}, {86, 120}, 0, {0.95f, 0.70f, 0.20f, 1}},
            {"band", 1, Shape::box, {0, 30}, {112, 14}, 0, {0.40f, 0.26f, 0.12f, 1}},
            {"foam", 2, Shape::ellipse, {0, 0}, {124, 46}, 0, {0.98f, 0.96f, 0.90f, 1}},
        };
        auto& fall = data->animations["mugFall"];
        fall.name = "mugFall";
        fall.duration = 0.6f;
        // Built like the sack's fall, but from 900 and in 0.35 seconds; "MugTableHit" has to keep
        // the time of the landing key.
        fall.timelines = {
            Keys(Property::y, 0, {{0, 900}, {0.35f, 0}, {0.6f, 0}}),
            Keys(Property::scaleY, 1, {{0, 1}, {0.35f, 1}, {0.42f, 0.85f}, {0.6f, 1}})};
        fall.events = {{0.35f, "MugTableHit"}};
        auto& foam = data->animations["foam"];
        foam.name = "foam";
        foam.duration = 1.2f;
        // Only the foam bone is keyed, so the mug stands still while the foam swells, more in
        // height (1.7) than in width (1.15).
        foam.timelines = {Keys(Property::scaleY, 2, {{0, 1}, {0.4f, 1.7f}, {1.2f, 1}}),
                          Keys(Property::scaleX, 2, {{0, 1}, {0.4f, 1.15f}, {1.2f, 1}})};
        return std::shared_ptr<const platform::SkeletonData>(data);
    }();
    return figure;
}

void PlayBurst(platform::Vector3 worldPosition, int sortingOrder, Color color, float size,
               float speed) {
    // Hung on the scene's root and not on whatever caused it, so the burst plays to its end even
    // if that object is destroyed.
    auto* emitter =
        platform::SceneManager::Get().sceneRoot().CreateChild<platform::ParticleEmitter>("burst");
    emitter->SetPosition(worldPosition);
    emitter->sortingOrder = sortingOrder;
    emitter->rate = 120;
    emitter->lifetime = 0.45f;
    emitter->speed = speed;
    emitter->spread = 360;
    emitter->gravity = 300;
    emitter->size = size;
    emitter->startColor = color;
    // The same colour with no alpha, so the sparks fade out without changing hue.
    emitter->endColor = {color.r, color.g, color.b, 0};
    emitter->Play();
    emitter->StartRoutine(CoEndBurst(emitter), "CoEndBurst");
}

}  // namespace end_screen_art
