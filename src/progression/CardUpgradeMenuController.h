#pragma once

#include <array>
#include <optional>
#include <vector>

#include "data/CardData.h"
#include "data/PlayerDeck.h"
#include "platform/Routine.h"
#include "view/StandInMenu.h"

namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

class Card;

// The card forge: up to three of the character's class cards in the deck, each above the card
// one level up; taking one replaces the deck card by its upgrade. Opened by the tavern reward
// (also as the endless chest's reward) and by the bounty shop, which save the deck afterwards.
class CardUpgradeMenuController : public StandInMenu {
public:
    static constexpr int columnCount = 3;

    CardUpgradeMenuController();

    void Setup(bool isTavernR);
    // Takes the upgrade of that column; only the first pick counts.
    void SelectCardWithIndex(int index);
    // Shows the upgrade's card in the card details menu.
    void DisplayTooltipForSlot(int index);
    // Once an upgrade is taken: isDone, and the menu slides away. Called before (a driver
    // answering the screen), it takes the first upgrade on offer, or closes when there is none.
    void Close() override;
    void Update() override {}

    platform::Text* headlineText = nullptr;
    platform::Text* descText = nullptr;
    platform::Sprite* panel = nullptr;
    std::array<platform::Button*, columnCount> selectionButtons{};
    std::array<platform::SceneObject*, columnCount> cardSlots{};
    std::array<platform::SceneObject*, columnCount> upgradeCardSlots{};

    std::vector<PlayerDeck::CardDataWithID> currentCharCards;
    std::array<std::optional<CardData>, columnCount> upgradeCards{};
    std::array<Card*, columnCount> upgradableCards{};
    std::vector<Card*> cards;
    bool isTavernReward = false;
    bool hasChosen = false;

private:
    void BuildLayout();
    void ClearCardViews();
    platform::Routine CoOpen();
    bool isClosed = false;
};
