#pragma once

#include "platform/Math.h"
#include "platform/SceneObject.h"

// Spins its object about the upright axis at 100 degrees a second; seen flat, the object
// narrows to an edge and widens again, showing its back mirrored.
class Rotate : public platform::SceneObject {
public:
    explicit Rotate(std::string objectName = "Rotate")
        : platform::SceneObject(std::move(objectName)) {}

    // The object's angles about x, y and z, in degrees.
    platform::Vector3 angle;

    void Start() override;
    void Update() override;

private:
    float restingWidth = 1;
};
