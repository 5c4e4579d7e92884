#pragma once

#include "data/BountyReward.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class Sprite;
}  // namespace platform

// One offer of the bounty shop: its icon, what it does and its price; the whole offer is the
// button that buys it.
class BountyRewardItemController : public platform::SceneObject {
public:
    BountyRewardItemController();

    // Shows the row; outside the endless mode an offer the player cannot pay for looks greyed.
    void Setup(const BountyReward& row);
    // The layer the offer draws from.
    void MoveToLayer(int layer);

    platform::Button* button = nullptr;
    platform::RichText* costText = nullptr;
    platform::RichText* rewardDescText = nullptr;
    platform::Sprite* rewardIcon = nullptr;
    BountyReward bountyReward;
};
