#pragma once

#include <vector>

#include "data/BountyReward.h"
#include "progression/RewardScreen.h"

class BountyRewardItemController;

namespace platform {
class Button;
class RichText;
class Text;
}  // namespace platform

// The bounty shop after a tavern: three offers of different types drawn from the bounty
// stream, bought with gold (free in the endless mode), a paid reroll and a skip that pays 3
// gold. A bought offer is saved with its type before it is carried out, so a run closed in
// between reopens that offer instead of losing the gold paid for it.
class BountyRewardMenuController : public RewardScreen {
public:
    static constexpr std::int32_t rerollPrice = 2;
    static constexpr std::int32_t skipReward = 3;
    static constexpr int offerCount = 3;

    BountyRewardMenuController();

    // Reopens a bought offer, or draws the offers (replaying the saved rerolls) and slides in.
    void Setup();
    void SelectReward(int index);
    void Reroll();
    void Skip();
    void ShowPlayerEquipment();
    // Draws three new offers, none of a type the last roll showed.
    void RollRewards();
    // The plain way out (the drivers of whole runs): finishes without buying or skipping.
    void Close() override;

    platform::Text* headLineText = nullptr;
    platform::RichText* playerGoldText = nullptr;
    // The buttons' captions, with the gold icon in them.
    platform::RichText* refreshButtonText = nullptr;
    platform::RichText* skipButtonText = nullptr;
    platform::Button* refreshButton = nullptr;
    platform::Button* skipButton = nullptr;
    platform::Button* equipmentButton = nullptr;
    // The three offers in slot order; an offer the table could not fill is hidden.
    std::vector<BountyRewardItemController*> bountyRewardItems;
    // The types of the offers on show.
    std::vector<BountyReward::BountyRewardType> rolledRewards;
    bool hasChosen = false;

protected:
    void OnReturn() override;

private:
    platform::Routine CoSelectReward(BountyReward::BountyRewardType type);
    platform::Routine CoSkip();
    platform::Routine CoClose();
    void RefreshGold();
    // Keeps the reroll in the run's stored progress, so a resumed shop replays it.
    void StoreReroll();
    bool isEndless() const;
    // The offers that are filled, in slot order.
    int filledOffers = 0;
};
