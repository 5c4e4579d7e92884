#include "view/StandInMenu.h"

#include "platform/Input.h"
#include "platform/Log.h"

void StandInMenu::Open() {
    isOpen = true;
    pressedWhileOpen = false;
    ++setupCount;
    platform::Log::Message("{} opens; click or press Return to continue", name);
}

void StandInMenu::Close() {
    isOpen = false;
    isDone = true;
}

void StandInMenu::Update() {
    if (!isOpen) {
        return;
    }
    const platform::Input& input = platform::Input::Get();
    if (input.GetMouseButtonDown(0)) {
        pressedWhileOpen = true;
    }
    if ((pressedWhileOpen && input.GetMouseButtonUp(0)) ||
        input.GetKeyDown(platform::Input::Key::Return)) {
        Close();
    }
}
