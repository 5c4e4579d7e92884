#pragma once

#include "platform/Routine.h"
#include "view/BouncingShard.h"

// A splinter of an opened chest lock: thrown to a random side, it bounces a few times, lies a
// moment, fades and is destroyed (it does not go back to the pool).
class Debris : public BouncingShard {
public:
    using DebrisType = BouncingShard::DebrisType;

    Debris();

    void OnSpawned() override;

    // A normal shard takes a random size and tint, then is thrown. The arguments are not used.
    void Display(bool canAdjustLayer, int index);
    platform::Routine CheckBounce();
    platform::Routine CoRemove();

protected:
    void OnSettled() override;
};
