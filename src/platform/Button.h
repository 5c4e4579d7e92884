#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace platform {

class Sprite;
class Text;

// A clickable box with a caption: a press and a release of the finger (the left mouse button)
// on it, with nothing drawn over it, call onClick; a finger that moved further than a drag's
// start between the two (it dragged a scroll view) does not click. While it is pressed it shrinks a
// little and springs back on release. Menus switch whole groups of buttons on and off by their tag.
class Button : public SceneObject {
public:
    explicit Button(std::string objectName = "Button");

    std::function<void()> onClick;
    // A button that is not interactable ignores presses (it still blocks what lies under it).
    bool interactable = true;
    std::string tag = "button";

    Sprite* background() const { return box; }
    Text* label() const { return caption; }

    // The box and its hit area, in local units.
    void SetSize(Vector2 size);
    Vector2 size() const { return hitSize; }
    void SetCaption(std::string text, float fontSize = 26);
    void SetColors(Color boxColor, Color textColor);
    // Draws the button at this order (its caption just above).
    void SetOrder(int order);

    // What a completed click does; for keys that stand for the button.
    void Click();

    void Awake() override;
    void Update() override;

    // Every button with the tag in the scene and among the objects kept across scenes.
    static std::vector<Button*> FindWithTag(std::string_view buttonTag);
    // Called on every accepted press (the game plays its click sound).
    static inline std::function<void()> onAnyPress;
    // Screen pixels the finger may move between press and release.
    static constexpr float dragThreshold = 20;

private:
    // The topmost raycast target under the pointer in this frame.
    bool IsTopmostUnderPointer() const;
    void Release();

    Sprite* box = nullptr;
    Text* caption = nullptr;
    bool pressed = false;
    Vector2 pressedAt;
    Vector3 restScale = Vector3::One();
};

}  // namespace platform
