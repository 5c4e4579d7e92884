#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

// Carries an object round a circle: an anchor turns half a turn at a time, a point on it goes
// round, and the object follows that point smoothly.
class MoveCircle : public platform::SceneObject {
public:
    explicit MoveCircle(std::string objectName = "MoveCircle")
        : platform::SceneObject(std::move(objectName)) {}

    // Turns about its centre.
    platform::SceneObject* circleAnchor = nullptr;
    // A point on the turning anchor.
    platform::SceneObject* circleAnchorInner = nullptr;
    // Follows the point.
    platform::SceneObject* card = nullptr;
    bool canRotate = false;
    // Seconds of a half turn.
    int time = 3;

    void Start() override;
    void Update() override;
    platform::Routine CoRotate();
};
