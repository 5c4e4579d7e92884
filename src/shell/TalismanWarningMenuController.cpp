/*
 * Shows a talisman warning with a single continue button. Setup fills in the texts and brings the
 * panel into view; Continue and Close both take it away through Hide, but only Continue sets
 * isDone, which lets a caller tell a confirmed warning from a dismissed one.
 */
#include "shell/TalismanWarningMenuController.h"

#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/LocManager.h"
#include "view/UIUtility.h"

TalismanWarningMenuController::TalismanWarningMenuController() : platform::SceneObject(menuName) {
    panel = CreateChild<platform::Sprite>("panel");
    panel->size = {1000, 520};
    panel->SetColor({0.13f, 0.10f, 0.09f, 1});
    descText = CreateChild<platform::RichText>("descText");
    descText->fontSize = 44;
    descText->wrapWidth = 900;
    descText->localPosition = {0, 70, 0};
    continueButton = CreateChild<platform::Button>("continueButton");
    continueButton->tag = "talismanWarningButton";
    continueButton->SetSize({420, 110});
    continueButton->SetCaption("", 44);
    continueButton->SetColors({0.48f, 0.23f, 0.18f, 1}, {1, 1, 1, 1});
    continueButton->localPosition = {0, -160, 0};
    continueButton->onClick = [this] { Continue(); };
}

// The menu starts at the hidden height and gets its texts and layer before the routine moves it
// into view.
void TalismanWarningMenuController::Setup() {
    name = menuName;
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    descText->text = LocManager::GetText("character.selection.talisman.warning");
    continueButton->label()->text = LocManager::GetText("button.continue");
    MoveToLayer(220);
    isOpen = true;
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
}

// Shared by both ways out; the isOpen check keeps a second call from starting the hiding routine
// again.
void TalismanWarningMenuController::Hide() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    StartRoutine(UIUtility::CoToggleDisplay(this, false, true, true));
}

void TalismanWarningMenuController::Continue() {
    Hide();
    isDone = true;
}

void TalismanWarningMenuController::Close() {
    Hide();
}

// Layer 220 puts the panel at 221 and the text and button at 222, in front of it.
void TalismanWarningMenuController::MoveToLayer(int layer) {
    panel->sortingOrder = layer + 1;
    descText->sortingOrder = layer + 2;
    continueButton->SetOrder(layer + 2);
}
