/*
 * Builds a small modal popup and slides it in and out: the constructor makes the parts, Setup
 * turns off the buttons tagged "button", fills the texts and starts the slide in, and Close starts
 * the slide out.
 */
#include "online/WeeklyWendlReminderMenu.h"

#include "online/WeeklyPopupLayer.h"
#include "platform/Button.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {
using namespace menu_widgets;
}  // namespace

WeeklyWendlReminderMenu::WeeklyWendlReminderMenu() : platform::SceneObject(menuName) {
    MakeBlocker(*this, {0, 0, 0, 0.55f}, 0);
    canvas = MakePanel(*this, "canvas", {}, {480, 340}, 0);
    descText = MakeText(*this, "descText", {0, 50, 0}, 28, 0);
    descText->wrapWidth = 420;
    // Its own tag: the popup turns off every "button" while it is open.
    okButton = MakeButton(
        *this, "okButton", {0, -100, 0}, {220, 64}, "", 26, 0, [this] { Close(); },
        "weeklyReminderButton");
    okButton->SetColors(kAccentButtonColor, kTextColor);
    buttonText = okButton->label();
}

// The button's order is set after the sweep over the popup's sprites, so its own value stands.
// With layer 200 the sweep uses 201, and description and button get 202.
void WeeklyWendlReminderMenu::MoveToLayer(int layer) {
    weekly_popup::SpritesToOrder(*this, layer + 1);
    descText->sortingOrder = layer + 2;
    okButton->SetOrder(layer + 2);
}

void WeeklyWendlReminderMenu::Setup() {
    UIUtility::ToggleButtons(false, "button");
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    MoveToLayer(200);
    descText->text = LocManager::GetText("weekly.reminder");
    buttonText->text = LocManager::GetText("button.ok");
    StartRoutine(UIUtility::CoToggleDisplay(this, true, true, true), "CoToggleDisplay");
}

// closing is not reset, so a second press during the slide starts no second routine.
void WeeklyWendlReminderMenu::Close() {
    if (closing) {
        return;
    }
    closing = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true), "CoToggleDisplay");
}
