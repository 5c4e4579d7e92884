/*
 * Scans a deck to tell whether an edit has a card to work on, and opens the edit menus as routines
 * that wait for the menu's own routine. Neither opener runs a check itself, so asking first is
 * left to the caller.
 */
#include "progression/DeckEditMenus.h"

#include <algorithm>
#include <string>

#include "platform/EnumNames.h"
#include "platform/SceneObject.h"
#include "progression/CardModificationController.h"
#include "progression/CardUpgradeMenuController.h"
#include "view/StandInMenu.h"

namespace deck_edit_menus {

bool CanUpgradeClassCard(const PlayerDeck& deck) {
    return std::any_of(deck.cards.begin(), deck.cards.end(), [](const auto& entry) {
        // The digit counts anywhere in the enum name; an empty deck gives false.
        return entry.card.cardGroup == CardEnumerations::CardGroup::Character &&
               std::string(platform::EnumName(entry.card.cardName)).find('3') == std::string::npos;
    });
}

bool HasCardWithEnergy(const PlayerDeck& deck) {
    return std::any_of(deck.cards.begin(), deck.cards.end(),
                       [](const auto& entry) { return entry.card.energy > 0; });
}

platform::Routine CoOpenCardForge(platform::SceneObject* parent, bool isTavernR) {
    // Without a parent the routine ends at once and no menu opens.
    if (parent) {
        co_await CoShowMenu<CardUpgradeMenuController>("CardUpgradeMenu", parent, isTavernR);
    }
}

platform::Routine CoOpenCardModification(platform::SceneObject* parent, BountyReward offer) {
    if (parent) {
        co_await CoShowMenu<CardModificationController>("CardModificationMenu", parent, offer);
    }
}

}  // namespace deck_edit_menus
