#pragma once

#include <vector>

#include "data/BountyReward.h"
#include "platform/Routine.h"
#include "view/StandInMenu.h"

namespace platform {
class Button;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class Card;
class CardSelectionUIController;

// The card modification menu of the bounty shop: the run deck in a scrolling list, one card
// marked (the first at the start); the confirm button applies the bought modification to it:
// a copy, no energy cost, a transformation, or an exchange for a drafted card. The bounty shop
// saves the deck once isDone is set.
class CardModificationController : public StandInMenu {
public:
    static constexpr int listColumns = 4;
    static constexpr float listCardScale = 0.6f;

    CardModificationController();

    void Setup(BountyReward bR);
    // Starts the modification once; later confirmations are ignored.
    void Confirm();
    platform::Routine CoConfirm();
    // isDone; a menu still on screen slides away (an exchange has already moved it off).
    void Close(bool menuIsHidden);
    // A driver answering the screen confirms the marked card.
    void Close() override;
    void MoveToLayer(int layer);
    void Update() override {}

    platform::Text* headlineText = nullptr;
    platform::Button* confirmButton = nullptr;
    platform::Sprite* panel = nullptr;
    platform::ScrollView* scrollUI = nullptr;

    BountyReward bountyReward;
    std::vector<Card*> cards;
    std::vector<CardSelectionUIController*> cardSelectionUIControllers;
    Card* selectedCard = nullptr;
    bool hasConfirmed = false;

private:
    void BuildLayout();
    void ClearList();
    platform::Routine CoBuildList();
    platform::Routine CoExchange(bool isExchangeClassCard);
    platform::Routine CoTransform();
    bool isClosed = false;
};
