/*
 * Ties one tappable header row to its card group. Setup() copies the number, title and cards into
 * the item, and a tap passes that number and those cards to the library's CoDisplayCards().
 */
#include "shell/LibraryCardHeaderItem.h"

#include "platform/Button.h"
#include "platform/Text.h"
#include "shell/CardLibraryHolderController.h"
#include "shell/LibraryController.h"
#include "shell/MenuWidgets.h"

LibraryCardHeaderItem::LibraryCardHeaderItem() : platform::SceneObject("LibraryCardHeaderItem") {
    button = menu_widgets::MakeButton(
        *this, "button", {}, {1150, LibraryController::headerPitch - 24}, {}, 64, 0,
        [this] { DisplayCards(); }, CardLibraryHolderController::buttonTag);
    descText = button->label();
    descText->bold = true;
}

void LibraryCardHeaderItem::Setup(int gI, const std::string& dT, const std::vector<CardData>& cG) {
    groupIndex = gI;
    cardGroup = cG;
    descText->text = dT;
}

void LibraryCardHeaderItem::DisplayCards() {
    if (libraryController) {
        // The routine is started on the library, not on this item, because it switches header rows
        // off and moves them while it runs.
        libraryController->StartRoutine(libraryController->CoDisplayCards(groupIndex, cardGroup),
                                        "CoDisplayCards");
    }
}

void LibraryCardHeaderItem::SetOrder(int order) {
    button->SetOrder(order);
}
