#pragma once

#include <string>
#include <vector>

#include "board/CardEnumerations.h"
#include "platform/Routine.h"
#include "view/StandInMenu.h"

// The reward of an opened treasure chest: three different gold treasures, one of which the
// player takes into the draw pile. The card views of the offers are not built yet: the panel
// names them on its three buttons.
class TreasureRewardMenuController : public StandInMenu {
public:
    using CardName = CardEnumerations::CardName;

    TreasureRewardMenuController() : StandInMenu("TreasureRewardMenu") {}

    // Draws the offers (from the treasure stream, or the engine's generator in the tutorial)
    // and opens the menu.
    void Setup();
    // Takes the offer in that slot; only the first pick counts. The card joins the draw pile,
    // the tavern's treasure is collected, and then the menu reports isDone.
    void SelectCardWithIndex(int index);

    // The offers in slot order; a name missing from the card database leaves no offer.
    std::vector<CardName> treasureCards;
    bool canSelectCard = false;

protected:
    std::string Body() const override;
    std::string ActionLine() const override;
    void OnClick(platform::Sprite* button) override;
    void OnReturn() override { SelectCardWithIndex(0); }

private:
    platform::Routine CoTakeCard(CardName cardName);
};
