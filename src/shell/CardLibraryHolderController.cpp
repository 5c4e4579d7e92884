/*
 * Lays an invisible button over one card and opens the card's details from it. DisplayToolTipMenu
 * disables the buttons of all cells through their common tag, creates the menu and starts
 * CoWaitForTooltip, which enables them again once the menu is done or gone. The owner assigns
 * card, and until then a tap does nothing.
 */
#include "shell/CardLibraryHolderController.h"

#include <algorithm>

#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "platform/App.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "view/CardUI.h"
#include "view/ToolTipMenuController.h"
#include "view/UIUtility.h"

CardLibraryHolderController::CardLibraryHolderController()
    : platform::SceneObject("CardLibraryHolder") {
    cardAnchor = CreateChild<platform::SceneObject>("cardAnchor");
    button = CreateChild<platform::Button>("button");
    button->tag = buttonTag;
    button->SetSize(CardUI::cardSize);
    button->SetCaption({}, 10);
    // The card shows through: the button only takes the taps.
    button->SetColors({0, 0, 0, 0}, {0, 0, 0, 0});
    button->onClick = [this] { DisplayToolTipMenu(); };
}

// Without saved progress to look in, a card counts as not discovered.
bool CardLibraryHolderController::IsDiscovered(const Card& shown) {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return false;
    }
    const auto& discovered = progress->generalSaveData.discoveredCards;
    return std::find(discovered.begin(), discovered.end(), shown.cardName) != discovered.end();
}

void CardLibraryHolderController::DisplayToolTipMenu() {
    platform::Log::Message("Display tooltip");
    // A tooltipMenu that is still set means the details are already open, so a second menu is
    // never stacked on the first.
    if (!card || !IsDiscovered(*card) || tooltipMenu) {
        return;
    }
    for (platform::Button* tagged : platform::Button::FindWithTag(buttonTag)) {
        tagged->interactable = false;
    }
    // The menu hangs on the owner's anchor if one is given, otherwise beside this cell under its
    // parent.
    platform::SceneObject* under = menuTooltipAnchor ? menuTooltipAnchor : parent();
    tooltipMenu = under->CreateChild<ToolTipMenuController>();
    tooltipMenu->Display(card, false);
    StartRoutine(CoWaitForTooltip(), "CoWaitForTooltip");
}

platform::Routine CardLibraryHolderController::CoWaitForTooltip() {
    // Watched through a reference that notices destruction, so the wait also ends if the menu goes
    // away without setting isDone.
    platform::ObjectRef<ToolTipMenuController> menu(tooltipMenu);
    co_await platform::WaitUntil{[&menu] { return !menu || menu->isDone; }};
    // Must be cleared, or the check in DisplayToolTipMenu would turn down later taps on this cell.
    tooltipMenu = nullptr;
    // The details closed: the list takes taps again.
    for (platform::Button* tagged : platform::Button::FindWithTag(buttonTag)) {
        tagged->interactable = true;
    }
}
