#pragma once

#include <string_view>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace platform {
class SceneObject;
}

// Screen metrics and the opening and closing that every menu shares.
class UIUtility {
public:
    // Menus wait here, above the view, until they slide in.
    static constexpr float hiddenMenuHeight = 3000;
    // The world units the camera shows at least, whatever the window's shape.
    static constexpr platform::Vector2 viewSize{540, 960};
    static constexpr float viewHeight = viewSize.y;

    // Fits the camera to the window so the whole view shows.
    static void FitCamera();

    // Screen height over width.
    static float GetScreenRatio();
    // A ratio of 1.9 or more: layouts keep a second set of positions for such screens.
    static bool IsTallScreen() { return GetScreenRatio() >= 1.9f; }
    // The reference height of the layouts by the screen's ratio.
    static int GetScreenHeight();
    // The extra height of tall screens (0 or more).
    static float GetScreenOffset() { return screenOffset; }

    // Opening (isActive): every button tagged "button" stops reacting, the menu slides to its
    // parent's origin in 1 s and the menu sound plays when asked. Closing: the menu slides up
    // out of view in 0.8 s, after 0.85 s the "button" buttons react again when enableButtons
    // is set, and the menu is destroyed.
    static platform::Routine CoToggleDisplay(platform::SceneObject* menu, bool isActive,
                                             bool enableButtons, bool canPlayMenuSound);
    // Sets whether every button carrying the tag reacts.
    static void ToggleButtons(bool active, std::string_view tag);

private:
    static inline float screenOffset = 0;
};
