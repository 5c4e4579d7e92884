#pragma once

#include <string>
#include <vector>

#include "board/CardEnumerations.h"
#include "platform/Routine.h"
#include "progression/RewardScreen.h"

class Card;

namespace platform {
class Button;
class Text;
}  // namespace platform

// The reward of an opened treasure chest: three different gold treasures, one of which the
// player takes into the draw pile.
class TreasureRewardMenuController : public RewardScreen {
public:
    using CardName = CardEnumerations::CardName;

    TreasureRewardMenuController();

    // Draws the offers (from the treasure stream, or the engine's generator in the tutorial)
    // and opens the menu.
    void Setup();
    // Takes the offer in that slot; only the first pick counts. The card joins the draw pile,
    // the tavern's treasure is collected, and then the menu reports isDone.
    void SelectCardWithIndex(int index);

    // The offers in slot order; a name missing from the card database leaves no offer.
    std::vector<CardName> treasureCards;
    // The card views of the offers, in the same order.
    std::vector<Card*> treasureCardViews;
    platform::Text* headlineText = nullptr;
    std::vector<platform::Button*> selectButtons;
    bool canSelectCard = false;

protected:
    void OnReturn() override {}

private:
    platform::Routine CoTakeCard(CardName cardName);
    platform::Routine CoShowCards();
    void ReleaseCards();
    std::vector<platform::SceneObject*> slots;
};
