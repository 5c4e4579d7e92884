/*
 * Shows a button that, when tapped, starts a routine which creates the other-games panel and
 * displays it.
 */
#include "shell/CrossPromoButtonController.h"

#include "platform/Button.h"
#include "shell/CrossPromoUIController.h"
#include "shell/MenuText.h"
#include "shell/MenuWidgets.h"

using namespace menu_widgets;

void CrossPromoButtonController::Awake() {
    button = MakeButton(*this, "crossPromoButton", {0, 0, 0}, {320, 110},
                        MenuText("button.othergames"), 40, 80, [this] { Toggle(true); });
}

void CrossPromoButtonController::Toggle(bool isVisible) {
    StartRoutine(CoToggleDisplay(isVisible), "CoToggleDisplay");
}

platform::Routine CrossPromoButtonController::CoToggleDisplay(bool isVisible) {
    // The panel is created under the button's parent, beside the button, so a button without a
    // parent opens nothing. Passing false closes nothing and only waits a frame.
    if (isVisible && parent()) {
        crossPromoUIController = parent()->CreateChild<CrossPromoUIController>();
        crossPromoUIController->Display();
    }
    co_await platform::NextFrame{};
}
