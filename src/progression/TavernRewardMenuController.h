#pragma once

#include <vector>

#include "platform/NamedEnum.h"
#include "progression/RewardScreen.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

// clang-format off
#define TW_TAVERN_REWARD_TYPE_LIST(X) \
    X(equipment, 0)                   \
    X(charm, 1)                       \
    X(cardForge, 2)
// clang-format on

// The reward choice after a tavern: new equipment, a new charm or the card forge. One choice is
// taken; it is saved before its menu opens, so a run closed inside that menu reopens it. As the
// endless chest reward (isECR) it saves no snapshot.
class TavernRewardMenuController : public RewardScreen {
public:
    TW_ENUM_VALUED_DECLARE(RewardType, TW_TAVERN_REWARD_TYPE_LIST)

    TavernRewardMenuController();

    // Opens the choice, or, on a run saved with a choice made, that choice's menu directly.
    void Setup(bool isECR);
    void LootEquipment();
    void Charm();
    void CardForge();
    void ShowPlayerEquipment();
    // Slides the screen out and reports isDone.
    void Done();
    // The plain way out (the drivers of whole runs): finishes without a choice, unless one is
    // already being carried out.
    void Close() override;

    platform::Text* headlineText = nullptr;
    platform::Text* equipmentText = nullptr;
    platform::Text* charmText = nullptr;
    platform::Text* forgeText = nullptr;
    // The choices in the order equipment, charm, card forge.
    std::vector<platform::Button*> selectionSlots;
    platform::Button* equipmentButton = nullptr;

    bool hasChose = false;
    bool isEndlessChestReward = false;

protected:
    void OnReturn() override {}

private:
    void Choose(RewardType rewardType);
    platform::Routine CoOpenSubMenu(RewardType rewardType);
    platform::Routine CoDone();
    bool isClosing = false;
};
