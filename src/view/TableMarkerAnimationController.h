#pragma once

#include <cstdint>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class DissolveSprite;
class ParticleEmitter;
class Sprite;
}  // namespace platform

// The board's table: planks in the tavern's wood with the tavern's mark, which burns in with
// embers when a tavern starts and shows at once when a saved tavern comes back.
class TableMarkerAnimationController : public platform::SceneObject {
public:
    explicit TableMarkerAnimationController(std::int32_t tavernNumber = 0);

    platform::Sprite* tableTop = nullptr;
    platform::Sprite* tableMarker = nullptr;
    // Draws the mark burnt away along a noise mask; the mark's own sprite stays clear.
    platform::DissolveSprite* markerBurn = nullptr;
    // The embers that gather on the mark while it burns in.
    std::vector<platform::ParticleEmitter*> paritcles;
    std::int32_t tavernNumber = 0;
    // How far the mark is burnt away: 1 hidden, 0 fully shown.
    float amount = 1;
    // Seconds of the burn-in.
    float speed = 6;

    void Awake() override;
    // Burns the mark in (with its sound and embers), or shows it at once.
    platform::Routine CoDisplay(bool canPlayAnimation);
    // The mark at a burn level (1 hidden, 0 fully shown).
    void SetLevel(float level);
};
