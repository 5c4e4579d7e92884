/*
 * Keeps one window manager alive across scene changes; later duplicates stop before creating
 * another.
 */
#include "shell/DesktopHelper.h"

#include "platform/SceneManager.h"
#include "shell/WindowResizeManager.h"

void DesktopHelper::Awake() {
    if (!ClaimInstance(this)) {
        return;
    }
    platform::SceneManager::Get().DontDestroyOnLoad(this);
    windowResizeManager = CreateChild<WindowResizeManager>();
}
