#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/SceneObject.h"

// The press feedback of a pressable object (its parent): pressed, it sinks 10 units and
// shrinks a little with the click sound; when the finger or the right mouse button lifts it
// springs back to where it rested before the first press.
class buttonPress : public platform::SceneObject {
public:
    explicit buttonPress(std::string objectName = "buttonPress")
        : SceneObject(std::move(objectName)) {}

    bool mouseDown = false;
    float orgY = 0;
    platform::Vector3 orgScale = platform::Vector3::One();
    bool hasSetOrgPos = false;

    // Bound to the press of the pressable.
    void Down();

    void Update() override;
};
