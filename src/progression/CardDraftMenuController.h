#pragma once

#include "view/StandInMenu.h"

// The merchant's card draft. Its offers and layout are not built yet: it opens, takes one
// choice or a skip, and reports isDone.
class CardDraftMenuController : public StandInMenu {
public:
    CardDraftMenuController() : StandInMenu("CardDraftMenu") {}

    // isBountyReward: opened by the bounty shop instead of the merchant. isExchangeClassCard:
    // the draft replaces an exchanged class card.
    void Setup(bool isBountyReward, bool isExchangeClassCard);
    // After the pick or the skip the merchant leaves first (not at the bounty shop); the draft
    // reports isDone once the merchant is gone.
    void Close() override;

    bool isBountyReward = false;
    bool isExchangeClassCard = false;

private:
    // The merchant is on the way out; the draft waits for it.
    bool leaving = false;
};
