#pragma once

#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

// The goods on the merchant's stall: they sit on the merchant (its parent) and rise into place
// when the merchant arrives.
class LurchiItemAnimation : public platform::SceneObject {
public:
    LurchiItemAnimation();

    // The goods, in order.
    std::vector<platform::SceneObject*> items;

    void Display();
    platform::Routine CoDisplay();
};
