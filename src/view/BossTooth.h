#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;

// A boss tooth dropped by a killed monster; it lies on the board until the next boss count.
class BossTooth : public platform::SceneObject {
public:
    BossTooth() : platform::SceneObject("BossTooth") {}

    // Restores the full size a previous fade-out left behind.
    void OnSpawned() override;

    // Bounces the tooth away from the card it fell out of; never waited for.
    platform::Routine CoCheckBounce(Card* card);
    // Fades the tooth out over a second and returns it to the pool; never waited for.
    platform::Routine CoRemove();
};
