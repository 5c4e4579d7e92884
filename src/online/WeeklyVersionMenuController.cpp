/*
 * Builds and runs the popup shown when the build is not accepted for the weekly mode. The
 * constructor makes the widgets with empty labels; Setup must follow to fill in the texts, set the
 * layer and start the display. Continue and Close share the closing flag, so only the first of
 * them takes effect.
 */
#include "online/WeeklyVersionMenuController.h"

#include "online/WeeklyPopupLayer.h"
#include "platform/Button.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/LoadManager.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"
#include "view/UIUtility.h"

namespace {
using namespace menu_widgets;
}  // namespace

WeeklyVersionMenuController::WeeklyVersionMenuController() : platform::SceneObject(menuName) {
    MakeBlocker(*this, {0, 0, 0, 0.55f}, 0);
    canvas = MakePanel(*this, "canvas", {}, {480, 360}, 0);
    headlineText = MakeText(*this, "headlineText", {0, 60, 0}, 28, 0);
    headlineText->wrapWidth = 420;
    continueButton = MakeButton(
        *this, "continueButton", {-110, -110, 0}, {200, 64}, "", 26, 0, [this] { Continue(); },
        "weeklyVersionButton");
    buttonText = continueButton->label();
    closeButton = MakeButton(
        *this, "closeButton", {110, -110, 0}, {200, 64}, "", 26, 0, [this] { Close(); },
        "weeklyVersionButton");
}

// Panels go one step above the layer, text and buttons two, so the texts stay readable: layer 200
// gives 201 and 202.
void WeeklyVersionMenuController::MoveToLayer(int layer) {
    weekly_popup::SpritesToOrder(*this, layer + 1);
    headlineText->sortingOrder = layer + 2;
    continueButton->SetOrder(layer + 2);
    closeButton->SetOrder(layer + 2);
}

void WeeklyVersionMenuController::Setup() {
    name = menuName;
    // The popup starts at the hidden height, and the display routine below takes over from there.
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    headlineText->text = LocManager::GetText("weekly.version");
    buttonText->text = LocManager::GetText("button.ok");
    closeButton->label()->text = LocManager::GetText("button.back");
    MoveToLayer(200);
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
}

void WeeklyVersionMenuController::Continue() {
    if (closing) {
        return;
    }
    // Set before the hiding starts, so a second press during the animation does nothing.
    closing = true;
    isDone = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true));
}

void WeeklyVersionMenuController::Close() {
    if (closing) {
        return;
    }
    // isDone stays false on this way out, because the player leaves the hub instead of going on in
    // it.
    closing = true;
    if (LoadManager* loader = LoadManager::Instance()) {
        loader->LoadScene("CharacterSelectionScene", 350);
    }
}
