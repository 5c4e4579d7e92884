#include "progression/DeckEditMenus.h"

#include <algorithm>
#include <string>

#include "platform/EnumNames.h"
#include "platform/SceneObject.h"
#include "view/StandInMenu.h"

namespace {

// The deck edits' own screens are not part of this build: their place in the flow is held by a
// panel naming the edit, which reports done when it is closed.
class DeckEditStandIn : public StandInMenu {
public:
    DeckEditStandIn(std::string menuName, std::string edit)
        : StandInMenu(std::move(menuName)), what(std::move(edit)) {}

    void Setup() { Open(); }

protected:
    std::string Body() const override { return what; }

private:
    std::string what;
};

platform::Routine CoShowStandIn(platform::SceneObject* parent, const char* menuName,
                                std::string edit) {
    if (!parent) {
        co_return;
    }
    auto* menu = parent->CreateChild<DeckEditStandIn>(menuName, std::move(edit));
    platform::ObjectRef<DeckEditStandIn> ref(menu);
    menu->isDone = false;
    menu->Setup();
    co_await platform::WaitUntil{[&ref] { return !ref || ref->isDone; }};
    if (ref) {
        platform::Destroy(ref.Get());
    }
}

}  // namespace

namespace deck_edit_menus {

bool CanUpgradeClassCard(const PlayerDeck& deck) {
    return std::any_of(deck.cards.begin(), deck.cards.end(), [](const auto& entry) {
        return entry.card.cardGroup == CardEnumerations::CardGroup::Character &&
               std::string(platform::EnumName(entry.card.cardName)).find('3') == std::string::npos;
    });
}

bool HasCardWithEnergy(const PlayerDeck& deck) {
    return std::any_of(deck.cards.begin(), deck.cards.end(),
                       [](const auto& entry) { return entry.card.energy > 0; });
}

platform::Routine CoOpenCardForge(platform::SceneObject* parent, bool isTavernR) {
    co_await CoShowStandIn(
        parent, "CardUpgradeMenu",
        isTavernR ? "Upgrade one class card (tavern reward)." : "Upgrade one class card (bounty).");
}

platform::Routine CoOpenCardModification(platform::SceneObject* parent, BountyReward offer) {
    co_await CoShowStandIn(parent, "CardModificationMenu",
                           "Change a card of the deck: " +
                               std::string(platform::EnumName(offer.bountyRewardType)) + ".");
}

}  // namespace deck_edit_menus
