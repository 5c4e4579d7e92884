#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/SceneObject.h"

// For a pressable object (its parent) inside a scroll view: the press sinks it with the
// object's own buttonPress, if it has one, while the scroll view under it still takes the drag;
// the rest of the pointer's events are only logged.
class ButtonScrollRect : public platform::SceneObject {
public:
    explicit ButtonScrollRect(std::string objectName = "ButtonScrollRect")
        : SceneObject(std::move(objectName)) {}

    void OnPointerDown();
    void OnPointerClick();
    void OnPointerUp();
    void OnSelect();

    void Update() override;

private:
    // Whether the topmost object under the pointer is the pressable or lies inside it.
    bool PointerOnPressable() const;

    bool pressed = false;
    platform::Vector2 pressedAt;
};
