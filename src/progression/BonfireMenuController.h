#pragma once

#include "platform/EnumNames.h"
#include "platform/Routine.h"
#include "view/StandInMenu.h"

#define TW_BONFIRE_REWARD_TYPE_LIST(X) \
    X(GainCard, 0) X(ReplenishHealth, 1) X(ReplenishEnergy, 2) X(GainGold, 3)

// The bonfire menu that a deck cycle opens before the discard pile is shuffled back. Its own
// layout and rewards are not built yet: it opens, takes one reward choice and reports isDone.
class BonfireMenuController : public StandInMenu {
public:
    TW_ENUM_VALUED(BonfireRewardType, TW_BONFIRE_REWARD_TYPE_LIST)

    BonfireMenuController() : StandInMenu("BonfireMenu") {}

    // Shows the menu; the deck cycle starts it and polls isDone.
    platform::Routine CoSetup();
    // The reward choice: remembers whether the player took a card, for the trait that
    // strengthens the next cycle's monsters when the player did not. Closes the menu.
    platform::Routine CoSelectReward(BonfireRewardType rewardType);
    // A card taken from the bonfire's card choices joins the deck; the card choice itself is
    // not built yet, so taking the card reward comes here.
    platform::Routine CoAddNewCard();

    // The reward chosen last; GainCard until a choice is made.
    BonfireRewardType selectedReward = BonfireRewardType::GainCard;
};
