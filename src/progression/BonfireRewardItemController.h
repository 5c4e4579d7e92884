#pragma once

#include <cstdint>
#include <optional>

#include "data/CardData.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "progression/BonfireMenuController.h"

class Card;
namespace platform {
class RichText;
class Sprite;
}  // namespace platform

// One reward slot of the bonfire: an icon and a line for health, energy and gold, or the
// offered bonfire card shown face up.
class BonfireRewardItemController : public platform::SceneObject {
public:
    BonfireRewardItemController();
    ~BonfireRewardItemController() override;

    platform::RichText* rewardDescText = nullptr;
    platform::Sprite* rewardIcon = nullptr;
    // The frame behind the icon.
    platform::Sprite* cardIcon = nullptr;

    BonfireMenuController::BonfireRewardType bonfireRewardType =
        BonfireMenuController::BonfireRewardType::ReplenishHealth;
    // The offered card, for GainCard only.
    std::optional<CardData> bonfireCardData;
    Card* bonfireCard = nullptr;
    std::int32_t goldAmount = 0;

    // Fills the slot for its type; a card slot waits for its card to be set up.
    platform::Routine CoSetup(BonfireMenuController::BonfireRewardType bRT);
    // Returns the card view to the pool.
    void ReleaseCard();
    // Lifts the slot's drawing above the menu's canvas order.
    void MoveToLayer(int layer);
};
