/*
 * A horizontal slider with a value from 0 to 1, drawn as a track, a fill and a knob. Update turns
 * presses and drags into values for SetValue, which stores them through SetValueWithoutNotify and
 * reports real changes to onValueChanged. PlaceKnob redraws from the current value and width.
 * Awake has to run before Update, which uses the track unchecked.
 */
#include "shell/MenuSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"
#include "platform/Sprite.h"

namespace {
constexpr float kTrackHeight = 14;
constexpr float kKnobSize = 38;
constexpr platform::Color kTrackColor{0.30f, 0.22f, 0.16f, 1};
constexpr platform::Color kFillColor{0.85f, 0.62f, 0.25f, 1};
constexpr platform::Color kKnobColor{0.98f, 0.93f, 0.80f, 1};
}  // namespace

MenuSlider::MenuSlider(std::string objectName) : platform::SceneObject(std::move(objectName)) {}

void MenuSlider::Awake() {
    track = CreateChild<platform::Sprite>("track");
    track->SetColor(kTrackColor);
    track->raycastTarget = true;
    fill = CreateChild<platform::Sprite>("fill");
    fill->SetColor(kFillColor);
    // Pivoted at its left end, so a wider fill grows to the right only.
    fill->pivot = {0, 0.5f};
    knob = CreateChild<platform::Sprite>("knob");
    knob->SetColor(kKnobColor);
    knob->size = {kKnobSize, kKnobSize};
    SetWidth(trackWidth);
}

void MenuSlider::SetWidth(float width) {
    trackWidth = width;
    // A width set before Awake is just remembered; Awake applies it once the sprites exist.
    if (!track) {
        return;
    }
    track->size = {width, kTrackHeight};
    // The whole height of the knob catches presses.
    track->hitSize = {width + kKnobSize, kKnobSize + 10};
    fill->localPosition = {-width / 2, 0, 0};
    PlaceKnob();
}

void MenuSlider::SetOrder(int order) {
    if (track) {
        track->sortingOrder = order;
        fill->sortingOrder = order + 1;
        knob->sortingOrder = order + 2;
    }
}

void MenuSlider::PlaceKnob() {
    if (!knob) {
        return;
    }
    knob->localPosition = {-trackWidth / 2 + current * trackWidth, 0, 0};
    fill->size = {std::max(0.001f, current * trackWidth), kTrackHeight};
}

void MenuSlider::SetValueWithoutNotify(float newValue) {
    // NaN and both infinities become 0; finite values outside the range go to the nearer end.
    current = std::clamp(std::isfinite(newValue) ? newValue : 0.0f, 0.0f, 1.0f);
    PlaceKnob();
}

void MenuSlider::SetValue(float newValue) {
    const float before = current;
    SetValueWithoutNotify(newValue);
    // Compares the clamped values, so dragging on past an end does not notify again.
    if (current != before && onValueChanged) {
        onValueChanged(current);
    }
}

void MenuSlider::Update() {
    const platform::Input& input = platform::Input::Get();
    const platform::Vector2 at = input.mouseWorldPosition().xy();
    // A drag must begin on the track but may then leave it until the button is released.
    if (input.GetMouseButtonDown(0) && track->activeInHierarchy() && track->HitTest(at)) {
        dragging = true;
    }
    if (dragging && (input.GetMouseButton(0) || input.GetMouseButtonDown(0))) {
        const float scale = std::max(std::abs(lossyScale().x), 0.0001f);
        // With a width of 400, a scale of 0.5 and the centre at 100, the left end is at 0 and a
        // press at 150 gives 0.75.
        const float left = position().x - trackWidth * scale / 2;
        SetValue((at.x - left) / (trackWidth * scale));
    }
    if (input.GetMouseButtonUp(0)) {
        dragging = false;
    }
}
