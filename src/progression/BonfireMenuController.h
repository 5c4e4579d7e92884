#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "view/StandInMenu.h"

class BonfireRewardItemController;
struct CardData;
namespace platform {
class Button;
class Sprite;
class Text;
}  // namespace platform

// clang-format off
#define TW_BONFIRE_REWARD_TYPE_LIST(X) \
    X(ReplenishHealth, 0)              \
    X(ReplenishEnergy, 1)              \
    X(GainGold, 2)                     \
    X(GainCard, 3)
// clang-format on

// The rest stop of a tavern, opened by the deal when the draw pile runs out in the first three
// cycles. Three slots drawn on the run's bonfire stream offer health, energy, a coin or a
// bonfire card; the player takes exactly one. The menu can slide out of the way to show the
// board, and lets the player look at the equipment and the tavern quest in between.
// It is listed among the game's screens, so a driver of whole games answers it through Close(),
// which leaves without a reward.
class BonfireMenuController : public StandInMenu {
public:
    TW_ENUM_VALUED_DECLARE(BonfireRewardType, TW_BONFIRE_REWARD_TYPE_LIST)

    static constexpr const char* buttonTag = "bonfireMenuButton";

    BonfireMenuController();

    platform::Sprite* panel = nullptr;
    platform::Text* headlineText = nullptr;
    platform::Text* descText = nullptr;
    platform::Text* hideButtonText = nullptr;
    platform::Text* selectButton0Text = nullptr;
    platform::Text* selectButton1Text = nullptr;
    platform::Text* selectButton2Text = nullptr;
    platform::Button* hideButton = nullptr;
    platform::Button* inventoryButton = nullptr;
    platform::Button* questMenuButton = nullptr;
    std::vector<platform::Button*> selectButtons;
    // The three anchors of the slots, left to right.
    std::vector<platform::SceneObject*> slots;
    std::vector<BonfireRewardItemController*> bonfireRewardItems;

    bool isHidden = false;
    bool hasSelectedReward = false;
    // The canvas's sorting order.
    int canvasOrder = 0;

    // Builds the three slots and slides the menu in; the deal starts it and polls isDone.
    platform::Routine CoSetup();
    // A select button: the first accepted pick is final.
    void SelectReward(int index);
    platform::Routine CoSelectReward(int index);
    // Slides the menu out of the way of the board, or back.
    void ToggleHide();
    // The equipment panel or the tavern quest over the menu, which moves aside meanwhile.
    void ShowPlayerEquipment();
    void ShowTavernMenu();
    // Starts the closing slide.
    void Done(bool canPlayMenuClose);
    platform::Routine CoToggleDisplay(bool isVisible, bool canPlayMenuClose);
    platform::Routine CoAddNewCard(int index);
    void MoveToLayer(int layer);
    // Leaves without a reward (a driver of whole games; no button of the menu does this).
    void Close() override;
    void Update() override;
    void OnDespawned() override;

    // The six rewards a set-up draws from (five in the endless mode, which has no gold).
    static std::vector<BonfireRewardType> RewardPool(bool isEndless);
    // The bonfire cards this menu offers, in their order.
    static std::vector<CardData> BonfireCards();
    // Health a full meal gives: the missing health, or at most 5 with the cursed HealReduction.
    static std::int32_t HealedAmount(std::int32_t health, std::int32_t maxHealth,
                                     bool hasHealReduction);
    // Energy a drink asks for: the missing energy, or 5 with the cursed EnergyReduction (the
    // energy update caps it at the maximum).
    static std::int32_t EnergyToReplenish(std::int32_t energy, std::int32_t maxEnergy,
                                          bool hasEnergyReduction);
    // A pick is accepted in the tutorial only where its script waits for one.
    static bool TutorialAcceptsPick(int tutorialType, std::int32_t step);

private:
    platform::Routine CoFillSlot(int index, std::vector<BonfireRewardType>& pool,
                                 std::vector<CardData>& cards, bool isTutorial);
    platform::Routine CoShowPanel(bool isEquipment);
    void ReleaseSlots();
    void SetButtonsInteractable(bool interactable);
};
