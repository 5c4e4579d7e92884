/*
 * Offers the equipment library from a plain screen with two buttons. OpenEquipmentLibrary() makes
 * the menu, hides the panel and starts a routine that calls Open() once the menu is closed.
 * Meanwhile library() returns the menu, and clicks and Return are ignored here so that they cannot
 * close this screen beneath it.
 */
#include "shell/LibraryStandInScreen.h"

#include "equipment/EquipmentLibraryMenuController.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"

LibraryStandInScreen::LibraryStandInScreen()
    : StandInSceneScreen("Library", "CharacterSelectionScene",
                         "Click Equipment for the equipment library, Back or Return to go back.") {}

void LibraryStandInScreen::Start() {
    EquipmentLibraryMenuController::RegisterTemplates(platform::ObjectPool::Get("Game"));
    // The buttons are made once, even if Start() runs again.
    if (!equipmentButton) {
        equipmentButton = AddButton("Equipment");
        backButton = AddButton("Back");
    }
    StandInSceneScreen::Start();
}

// Looks the menu up by name each time instead of keeping a pointer that could outlive it. A menu
// that still exists but is closed counts as none.
EquipmentLibraryMenuController* LibraryStandInScreen::library() const {
    auto* menu = dynamic_cast<EquipmentLibraryMenuController*>(
        platform::SceneManager::Get().sceneRoot().FindChild(
            EquipmentLibraryMenuController::menuName));
    return menu && menu->isOpen ? menu : nullptr;
}

void LibraryStandInScreen::OpenEquipmentLibrary() {
    if (library()) {
        return;
    }
    auto* menu =
        platform::SceneManager::Get().sceneRoot().CreateChild<EquipmentLibraryMenuController>();
    menu->Setup();
    HidePanel();
    StartRoutine(CoShowAfterLibrary(), "CoShowAfterLibrary");
}

platform::Routine LibraryStandInScreen::CoShowAfterLibrary() {
    co_await platform::WaitUntil{[this] { return library() == nullptr; }};
    Open();
}

void LibraryStandInScreen::OnClick(platform::Sprite* button) {
    if (library() || !button) {
        return;
    }
    if (button == equipmentButton) {
        OpenEquipmentLibrary();
    } else {
        Close();
    }
}

void LibraryStandInScreen::OnReturn() {
    if (!library()) {
        Close();
    }
}
