/*
 * Shows a question with two buttons and keeps the answer in isDone and canContinue for the caller
 * to read. Setup opens the menu; both buttons and the Return key end in Finish, which records the
 * answer and hides the menu again.
 */
#include "shell/EquipmentWarningMenu.h"

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {
// The blocker lies one below this order, at 250, and the text and buttons two above, at 253.
constexpr int kOrder = 251;
}  // namespace

void EquipmentWarningMenu::Awake() {
    using namespace menu_widgets;
    MakeBlocker(*this, {0, 0, 0, 0.5f}, kOrder - 1);
    platform::Sprite* canvas = MakePanel(*this, "canvas", {}, {1000, 600}, kOrder);
    MakeText(*canvas, "text", {0, 120, 0}, 48, kOrder + 2,
             LocManager::GetText("character.selection.equipmentwarning"))
        ->wrapWidth = 900;
    auto* next = MakeButton(
        *canvas, "continueButton", {-220, -160, 0}, {380, 130},
        LocManager::GetText("button.continue"), 46, kOrder + 2, [this] { StartAdventure(); },
        "warningButton");
    next->SetColors(kAccentButtonColor, kTextColor);
    MakeButton(
        *canvas, "cancleButton", {220, -160, 0}, {380, 130}, LocManager::GetText("button.cancle"),
        46, kOrder + 2, [this] { Close(); }, "warningButton");
}

void EquipmentWarningMenu::Setup() {
    isOpen = true;
    // Remembered so that Update can ignore the key press of the opening frame.
    openedFrame = platform::Time::frameCount();
    localPosition = {0, UIUtility::hiddenMenuHeight, 0};
    UIUtility::ToggleButtons(false, "menuButton");
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true), "CoToggleDisplay");
}

// The first answer counts: once isOpen is false, later taps or keys during the hiding return early
// and cannot change canContinue.
void EquipmentWarningMenu::Finish(bool continueRun) {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    isDone = true;
    canContinue = continueRun;
    UIUtility::ToggleButtons(true, "menuButton");
    StartRoutine(UIUtility::CoToggleDisplay(this, false, false, true), "CoToggleDisplay");
}

void EquipmentWarningMenu::StartAdventure() {
    Finish(true);
}

void EquipmentWarningMenu::Close() {
    Finish(false);
}

// Return means continue, but not in the frame of Setup; otherwise the press that opened the menu
// could also answer it.
void EquipmentWarningMenu::Update() {
    const platform::Input& input = platform::Input::Get();
    if (!isOpen || openedFrame == platform::Time::frameCount()) {
        return;
    }
    if (input.GetKeyDown(platform::Input::Key::Return)) {
        StartAdventure();
    }
}
