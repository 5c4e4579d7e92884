#pragma once

#include <string>

#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class RichText;
class Sprite;
}  // namespace platform

// One speech bubble of the tutorial: a text on a background sized to it, with a shadow. Pooled;
// every display sets its look again.
class TutorialBubbleController : public platform::SceneObject {
public:
    // The bubble's width and the room around the text, in world units.
    static float Width();
    static float Padding();

    TutorialBubbleController();

    platform::RichText* floaterText = nullptr;
    platform::Sprite* bg = nullptr;
    platform::Sprite* shadow = nullptr;

    // Shows the text: the background fits it, the bubble grows from nothing.
    platform::Routine CoDisplay(std::string text);
    // Swaps the text with a small fade and lift; the background follows the new height.
    platform::Routine CoUpdateText(std::string text);
    // Rises and fades out, then goes back to the pool; run by another object than the bubble.
    platform::Routine CoRemove();
    // The background's height for the text now set.
    float FittedHeight() const;

private:
    void SetText(const std::string& text);
};
