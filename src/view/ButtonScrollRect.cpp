/*
 * Turns polled mouse input into down, select, up and click events for the parent object. Update
 * remembers in pressed that a press began on the parent, so a release elsewhere still ends it,
 * while a release without such a press does nothing. On release, up comes before click.
 */
#include "view/ButtonScrollRect.h"

#include <memory>

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "view/buttonPress.h"

bool ButtonScrollRect::PointerOnPressable() const {
    const platform::SceneObject* pressable = parent();
    const platform::Vector3 pointer = platform::Input::Get().mouseWorldPosition();
    const auto hits = platform::Input::RaycastAll({pointer.x, pointer.y});
    // Only the front hit is followed up through its parents, so an unrelated object on top blocks
    // the press.
    for (const platform::SceneObject* hit = hits.empty() ? nullptr : hits.front(); hit;
         hit = hit->parent()) {
        if (hit == pressable) {
            return true;
        }
    }
    return false;
}

void ButtonScrollRect::OnPointerDown() {
    platform::Log::Message("OnPointerDown");
    if (!parent()) {
        return;
    }
    for (const std::unique_ptr<platform::SceneObject>& sibling : parent()->children()) {
        if (auto* press = dynamic_cast<buttonPress*>(sibling.get())) {
            press->Down();
            return;
        }
    }
}

void ButtonScrollRect::OnPointerClick() {
    platform::Log::Message("OnPointerClick");
}

void ButtonScrollRect::OnPointerUp() {
    platform::Log::Message("OnPointerUp");
}

void ButtonScrollRect::OnSelect() {
    platform::Log::Message("OnSelect");
}

void ButtonScrollRect::Update() {
    const platform::Input& input = platform::Input::Get();
    if (input.GetMouseButtonDown(0) && PointerOnPressable()) {
        pressed = true;
        pressedAt = input.mousePosition();
        OnPointerDown();
        // A pressed object becomes the selected one.
        OnSelect();
    }
    if (pressed && input.GetMouseButtonUp(0)) {
        pressed = false;
        OnPointerUp();
        // Squares are compared to spare a root: a move of (3, 4) gives 25 and would still count as
        // a click at a threshold of 5.
        const platform::Vector2 moved = input.mousePosition() - pressedAt;
        const float threshold = platform::Button::dragThreshold;
        // A finger that dragged the scroll view did not click.
        if (moved.x * moved.x + moved.y * moved.y <= threshold * threshold &&
            PointerOnPressable()) {
            OnPointerClick();
        }
    }
}
