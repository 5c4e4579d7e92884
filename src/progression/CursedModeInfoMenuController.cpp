/*
 * Shows a short explanation of the cursed mode with an OK button. Setup must run after
 * construction, as it fills the texts and slides the window in from hiddenMenuHeight. The button
 * and the Return key both go through Continue, which closes the window and sets isDone; calling
 * Close directly slides it away without setting isDone. Both do nothing once isOpen is false.
 */
#include "progression/CursedModeInfoMenuController.h"

#include "platform/Input.h"
#include "platform/Time.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {
constexpr int kLayer = 250;
}  // namespace

CursedModeInfoMenuController::CursedModeInfoMenuController()
    : platform::SceneObject("CurseModeInfoMenu") {
    using namespace menu_widgets;
    MakeBlocker(*this, {0, 0, 0, 0.5f}, kLayer);
    canvas = MakePanel(*this, "canvas", {}, {1050, 760}, kLayer + 1);
    headlineText = MakeText(*canvas, "headlineText", {0, 270, 0}, 60, kLayer + 3);
    headlineText->bold = true;
    descText = MakeText(*canvas, "descText", {0, 40, 0}, 42, kLayer + 3);
    descText->wrapWidth = 920;
    auto* ok = MakeButton(
        *canvas, "okButton", {0, -260, 0}, {380, 130}, "", 46, kLayer + 3, [this] { Continue(); },
        "cursedInfoButton");
    ok->SetColors(kAccentButtonColor, kTextColor);
    buttonText = ok->label();
}

void CursedModeInfoMenuController::MoveToLayer(int layer) {
    canvas->sortingOrder = layer + 1;
}

void CursedModeInfoMenuController::Setup() {
    name = "CurseModeInfoMenu";
    isDone = false;
    isOpen = true;
    // Update skips this frame, so a Return press that led to opening the window does not also
    // count as its OK.
    openedFrame = platform::Time::frameCount();
    localPosition = {0, UIUtility::hiddenMenuHeight, 0};
    headlineText->text = LocManager::GetText("button.cursemode");
    descText->text = LocManager::GetText("cursedmenu.info");
    buttonText->text = LocManager::GetText("button.ok");
    MoveToLayer(kLayer);
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true), "CoToggleDisplay");
}

void CursedModeInfoMenuController::Close() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, false, true), "CoToggleDisplay");
}

void CursedModeInfoMenuController::Continue() {
    if (!isOpen) {
        return;
    }
    // Close clears isOpen, so a second press while the window slides away is ignored.
    Close();
    isDone = true;
}

void CursedModeInfoMenuController::Update() {
    if (isOpen && openedFrame != platform::Time::frameCount() &&
        platform::Input::Get().GetKeyDown(platform::Input::Key::Return)) {
        Continue();
    }
}
