#pragma once

#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

class WindowResizeManager;

// Carries the desktop window's manager for the whole run of the program.
class DesktopHelper : public platform::SceneObject, public platform::SingleInstance<DesktopHelper> {
public:
    DesktopHelper() : platform::SceneObject("DesktopHelper") {}
    void Awake() override;

    bool isActive = false;
    WindowResizeManager* windowResizeManager = nullptr;
};
