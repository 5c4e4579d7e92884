#pragma once

#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;

namespace platform {
class Sprite;
}

// The crossbow bolt of the fire gem: it drops out of the top of the view onto the struck card
// and sticks in it, then fades and goes back to the pool. Drawn from plain shapes: the shaft
// with its fletching, the tip in flight, the tip stuck in the card and the bolt's shadow.
class BoltAnimationController : public platform::SceneObject {
public:
    BoltAnimationController();

    // A bolt taken from the pool again shows in full.
    void OnSpawned() override;

    // How long the bolt takes to strike: the strike waits this long whether a bolt is shown.
    static constexpr float kDropSeconds = 0.4f;

    // Puts the bolt over the card and drops it in; ends once it has struck.
    platform::Routine CoDisplayBolt(Card* targetCard);
    // Fades the bolt out over a second, then returns it to the pool; never waited for.
    platform::Routine CoRemove();

    platform::Sprite* bolt = nullptr;
    platform::Sprite* boltShadow = nullptr;
    platform::Sprite* boltTip0 = nullptr;
    platform::Sprite* boltTip1 = nullptr;

private:
    platform::Sprite* AddPart(platform::SceneObject& parent, const char* partName,
                              platform::Vector2 size, platform::Vector3 at, platform::Color color,
                              float degrees = 0);

    // Every drawn part with the colour it is drawn in.
    std::vector<std::pair<platform::Sprite*, platform::Color>> parts;
};
