#pragma once

#include <functional>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
}

// A horizontal slider from 0 to 1: press on the track or drag the knob. onValueChanged gets
// the new value whenever a press moves it.
class MenuSlider : public platform::SceneObject {
public:
    explicit MenuSlider(std::string objectName = "Slider");

    std::function<void(float)> onValueChanged;
    float value() const { return current; }
    // Moves the knob without telling onValueChanged (the stored value shown at set-up).
    void SetValueWithoutNotify(float newValue);
    // As a press would: moves the knob and tells onValueChanged.
    void SetValue(float newValue);

    void SetWidth(float width);
    void SetOrder(int order);
    void Awake() override;
    void Update() override;

private:
    void PlaceKnob();
    platform::Sprite* track = nullptr;
    platform::Sprite* fill = nullptr;
    platform::Sprite* knob = nullptr;
    float trackWidth = 300;
    float current = 0;
    bool dragging = false;
};
