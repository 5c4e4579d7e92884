#pragma once

#include "platform/Routine.h"
#include "platform/SceneObject.h"

// The desktop window: full screen and back (F11, or the settings), and a check once a second
// that re-fits the picture when the window has been resized.
class WindowResizeManager : public platform::SceneObject {
public:
    WindowResizeManager() : platform::SceneObject("WindowResizeManager") {}

    // The screen size last fitted, in pixels.
    float widthInit = 0;
    float heightInit = 0;
    bool fullscreenIsActive = false;

    void Start() override;
    void Update() override;

    // Switches to full screen (true) or back to the window, and stores "isWindowedMode".
    void ToggleFullScreen(bool active);
    platform::Routine CoFullScreen();
    // Re-fits the camera and, in the game scene, lays the display out again.
    platform::Routine CoResize();
    platform::Routine CoCheckForResize();
    // Remembers the size now fitted.
    void UpdateCurrentScreenResolution();
};
