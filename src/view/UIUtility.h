#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace platform {
class SceneObject;
}

// Screen metrics by which the portrait layout fits the device, the slide of menus in and out,
// the switch of the buttons beneath an open menu, and the one shake of the game.
class UIUtility {
public:
    enum class DeviceType { Tablet = 0, Phone = 1 };

    // Menus wait here, above the view, until they slide in.
    static constexpr float hiddenMenuHeight = 3000;
    // The world units the camera shows at least, whatever the window's shape.
    static constexpr platform::Vector2 viewSize{540, 960};
    static constexpr float viewHeight = viewSize.y;
    // The layouts' own height units: a full-height screen is this many units high.
    static constexpr float referenceHeight = 2272;

    // Fits the camera to the window so the whole view shows.
    static void FitCamera();

    // Screen height over width, in pixels.
    static float GetScreenRatio();
    // A ratio of 1.9 or more: layouts keep a second set of positions for such screens.
    static bool IsTallScreen() { return GetScreenRatio() >= 1.9f; }
    // The reference height of the layouts by the screen's ratio.
    static std::int32_t GetScreenHeight();
    static std::int32_t ScreenHeightForRatio(float ratio);
    // The extra visible height of tall screens in layout units (0 or more).
    static float GetScreenOffset();
    // Measures the extra height once per run, from an anchor at the top edge of the view;
    // later calls change nothing.
    static void SetScreenOffset(const platform::SceneObject& anchor);
    static float OffsetForVisibleHeight(float visibleHeight);

    // Tablets are squarish (long side less than twice the short) and over 6.5 inches across.
    static DeviceType GetDeviceType();
    static DeviceType DeviceTypeFor(int width, int height, float dotsPerInch);
    static float DeviceDiagonalSizeInInches(int width, int height, float dotsPerInch);

    // Opening (isActive): every button tagged "button" stops reacting, the menu slides in 1 s
    // to x 0 at the height of the world origin and the menu sound plays when asked. Closing:
    // the menu slides up out of view in 0.8 s, after 0.85 s the "button" buttons react again
    // when enableButtons is set, and the menu is destroyed.
    static platform::Routine CoToggleDisplay(platform::SceneObject* menu, bool isActive,
                                             bool enableButtons, bool canPlayMenuSound);
    // The same slides for a menu its owner keeps (it is never destroyed); buttons are not
    // touched.
    static platform::Routine CoToggleHideDisplay(platform::SceneObject* menu, bool isActive,
                                                 bool enableButtons);
    // Sets whether every button carrying the tag reacts.
    static void ToggleButtons(bool active, std::string_view tag);

    // A damped random shake of the object's local position, full strength for three quarters
    // of the time, then fading; the object ends where it started. A shake asked for while one
    // runs anywhere is dropped.
    static platform::Routine CoShake(float magnitude, float duration, platform::SceneObject* anker);
    static bool CanShake() { return canShake; }

    // Tests start each case unmeasured and without a running shake.
    static void ResetForTests();

private:
    static inline float offset = 0;
    static inline bool offsetIsSet = false;
    static inline bool canShake = true;
};
