/*
 * Shows a notice that the mode is still locked and blocks the menu beneath until it is dismissed.
 * Setup switches the menu's buttons off and slides the window in; Close switches them on again and
 * slides it out. Continue, reached by the OK button or the Return key, calls Close and sets
 * isDone.
 */
#include "progression/CursedModeLockedMenuController.h"

#include "platform/Input.h"
#include "platform/Time.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {
constexpr int kLayer = 260;
}  // namespace

CursedModeLockedMenuController::CursedModeLockedMenuController()
    : platform::SceneObject("CursedModeLockedMenu") {
    using namespace menu_widgets;
    MakeBlocker(*this, {0, 0, 0, 0.5f}, kLayer);
    canvas = MakePanel(*this, "canvas", {}, {1000, 560}, kLayer + 1);
    descText = MakeText(*canvas, "descText", {0, 90, 0}, 44, kLayer + 3);
    descText->wrapWidth = 900;
    auto* ok = MakeButton(
        *canvas, "okButton", {0, -170, 0}, {380, 130}, LocManager::GetText("button.ok"), 46,
        kLayer + 3, [this] { Continue(); }, "lockedMenuButton");
    ok->SetColors(kAccentButtonColor, kTextColor);
}

void CursedModeLockedMenuController::MoveToLayer(int layer) {
    canvas->sortingOrder = layer + 1;
}

void CursedModeLockedMenuController::Setup(const Character&) {
    name = "CursedModeLockedMenu";
    isDone = false;
    isOpen = true;
    // Keeps a Return press made in the opening frame from dismissing the notice at once.
    openedFrame = platform::Time::frameCount();
    // The OK button carries the tag "lockedMenuButton" instead, so it is not among the buttons
    // switched off here. Close has to undo this, or the menu beneath would stay dead.
    UIUtility::ToggleButtons(false, "menuButton");
    localPosition = {0, UIUtility::hiddenMenuHeight, 0};
    descText->text = LocManager::GetText("modeunlock.desc");
    MoveToLayer(kLayer);
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true), "CoToggleDisplay");
}

void CursedModeLockedMenuController::Close() {
    if (!isOpen) {
        // Without this check a second call would switch the menu's buttons on again and restart
        // the slide.
        return;
    }
    isOpen = false;
    UIUtility::ToggleButtons(true, "menuButton");
    StartRoutine(UIUtility::CoToggleDisplay(this, false, false, true), "CoToggleDisplay");
}

void CursedModeLockedMenuController::Continue() {
    if (!isOpen) {
        return;
    }
    Close();
    isDone = true;
}

void CursedModeLockedMenuController::Update() {
    if (isOpen && openedFrame != platform::Time::frameCount() &&
        platform::Input::Get().GetKeyDown(platform::Input::Key::Return)) {
        Continue();
    }
}
