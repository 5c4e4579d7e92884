/*
 * Asks whether the run starts with the talisman and stores the answer in the progress. Setup fills
 * in the texts, disables the menu buttons beneath and shows the panel. Both buttons end in Finish,
 * which saves the choice, raises isDone for whoever waits for the answer, and enables the menu
 * buttons again.
 */
#include "shell/TalismanSelectionMenuController.h"

#include <string>

#include "data/PersistentDataManager.h"
#include "platform/Button.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "shell/LocManager.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

// Differs from "menuButton", the tag Setup switches off, so the buttons of this menu stay usable.
constexpr const char* kButtonTag = "talismanSelectionButton";

}  // namespace

TalismanSelectionMenuController::TalismanSelectionMenuController()
    : platform::SceneObject(menuName) {
    panel = CreateChild<platform::Sprite>("panel");
    panel->size = {1000, 640};
    panel->SetColor({0.13f, 0.10f, 0.09f, 1});
    headlineText = CreateChild<platform::Text>("headlineText");
    headlineText->fontSize = 60;
    headlineText->bold = true;
    headlineText->localPosition = {0, 240, 0};
    headlineText->SetColor({1.0f, 0.85f, 0.40f, 1});
    descText = CreateChild<platform::RichText>("descText");
    descText->fontSize = 42;
    descText->wrapWidth = 900;
    descText->localPosition = {0, 60, 0};
    equipButton = CreateChild<platform::Button>("equipButton");
    equipButton->tag = kButtonTag;
    equipButton->SetSize({400, 110});
    // The caption is empty here and only sets the font size; Setup supplies the text.
    equipButton->SetCaption("", 40);
    equipButton->SetColors({0.48f, 0.23f, 0.18f, 1}, {1, 1, 1, 1});
    equipButton->localPosition = {220, -200, 0};
    equipButton->onClick = [this] { StartWithTalisman(); };
    equipButtonText = equipButton->label();
    closeButton = CreateChild<platform::Button>("closeButton");
    closeButton->tag = kButtonTag;
    closeButton->SetSize({400, 110});
    closeButton->SetCaption("", 40);
    closeButton->SetColors({0.30f, 0.24f, 0.20f, 1}, {1, 1, 1, 1});
    closeButton->localPosition = {-220, -200, 0};
    closeButton->onClick = [this] { Close(); };
}

// The stored talisman value counts from zero while the text counts from one: a value of 2 is shown
// as level 3. Without progress data the level is 1. The number is put in before the icons are
// resolved.
std::string TalismanSelectionMenuController::Description() {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const int level = progress ? progress->unlocks.currentTalismanValue + 1 : 1;
    return TextUtility::GetTextWithIcons(
        TextUtility::ReplaceAll(LocManager::GetText("character.selection.talisman.desc"), "#amount",
                                std::to_string(level)),
        false);
}

// Clears isDone first, so an answer from an earlier opening is not taken for a new one.
void TalismanSelectionMenuController::Setup() {
    isDone = false;
    name = menuName;
    SetPosition({0, UIUtility::hiddenMenuHeight, 0});
    localPosition.z = 0;
    MoveToLayer(250);
    headlineText->text = LocManager::GetText("Talisman.name");
    descText->text = Description();
    equipButtonText->text = LocManager::GetText("character.selection.talisman.button.equip");
    closeButton->label()->text = LocManager::GetText("button.close");
    isOpen = true;
    // The run setup page beneath must not start a run while the question is open.
    UIUtility::ToggleButtons(false, "menuButton");
    StartRoutine(UIUtility::CoToggleDisplay(this, true, false, true));
}

// The isOpen check lets the first answer stand: a second press while the menu is leaving neither
// changes the saved choice nor starts the hiding again.
void TalismanSelectionMenuController::Finish(bool talismanIsActive) {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->unlocks.talismanIsActive = talismanIsActive;
        progress->Save(false, false);
    }
    // Set after the save, so a caller that sees isDone finds the choice already in the progress.
    isDone = true;
    // Counterpart to the switch-off in Setup; without it the page beneath would stay unresponsive.
    UIUtility::ToggleButtons(true, "menuButton");
    StartRoutine(UIUtility::CoToggleDisplay(this, false, false, true));
}

void TalismanSelectionMenuController::StartWithTalisman() {
    Finish(true);
}

void TalismanSelectionMenuController::Close() {
    Finish(false);
}

// At layer 250 the panel gets 251 and everything on it 252.
void TalismanSelectionMenuController::MoveToLayer(int layer) {
    panel->sortingOrder = layer + 1;
    headlineText->sortingOrder = layer + 2;
    descText->sortingOrder = layer + 2;
    equipButton->SetOrder(layer + 2);
    closeButton->SetOrder(layer + 2);
}
