/*
 * Lets the player pick one of up to three tavern rewards and leads them through the menu of that
 * pick. A slot's handler saves the run with a state naming the choice, Choose locks the screen,
 * and CoOpenSubMenu slides it away, waits for the chosen menu to finish and then calls Done. If
 * Setup finds such a saved state, it skips the selection and goes straight back into that menu.
 * The flags hasChose and isClosing keep the choice and the ending from happening twice.
 */
#include "progression/TavernRewardMenuController.h"

#include <string>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/items/CharmRules.h"
#include "online/GameSaveManager.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/Text.h"
#include "progression/DeckEditMenus.h"
#include "run/GameFeedbackHooks.h"
#include "shell/LocManager.h"
#include "shell/MenuWidgets.h"

namespace {

using ResultState = GameState::ResultState;

// The player's progress is saved first, then the run with the given state. That state is what
// SavedChoice reads when the run is loaded again. Either step is left out if its manager does not
// exist.
void SaveChoice(ResultState state) {
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->Save(true, false);
    }
    if (GameSaveManager* saves = GameSaveManager::Instance()) {
        saves->SaveGameWithActiveGame(true, state, BountyReward::BountyRewardType::None);
    }
}

// The choice a run saved inside a choice's menu reopens, if any.
std::optional<TavernRewardMenuController::RewardType> SavedChoice() {
    using RewardType = TavernRewardMenuController::RewardType;
    const GameSaveManager* saves = GameSaveManager::Instance();
    if (!saves || !saves->currentGameState) {
        return std::nullopt;
    }
    // The tavern and the endless chest have separate states for the same three menus, so each pair
    // leads to one reward type. Other states mean that no choice was under way.
    switch (saves->currentGameState->currentResultState) {
        case ResultState::TavernRewardEquipment:
        case ResultState::EndlessChestRewardEquipment:
            return RewardType::equipment;
        case ResultState::TavernRewardCharm:
        case ResultState::EndlessChestRewardCharm:
            return RewardType::charm;
        case ResultState::TavernRewardForge:
        case ResultState::EndlessChestRewardUpgrade:
            return RewardType::cardForge;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The order of the slots is fixed: equipment is 0, charm 1 and forge 2. The label pointers, the
// forge check in Setup and the index from HiddenTavernRewardSlot depend on it.
TavernRewardMenuController::TavernRewardMenuController() : RewardScreen("TavernRewardMenu") {
    menu_widgets::MakePanel(*layout, "panel", {0, 0, 0}, {500, 760}, baseLayer);
    headlineText = AddText("headlineText", {0, 320, 0}, 32, true);
    headlineText->maxWidth = 460;
    const std::vector<std::pair<const char*, std::function<void()>>> choices{
        {"equipmentSlot", [this] { LootEquipment(); }},
        {"charmSlot", [this] { Charm(); }},
        {"forgeSlot", [this] { CardForge(); }},
    };
    float y = 170;
    for (const auto& [slotName, onClick] : choices) {
        platform::Button* slot = AddScreenButton(slotName, {0, y, 0}, {400, 110}, 28, onClick);
        slot->SetColors(menu_widgets::kAccentButtonColor, menu_widgets::kTextColor);
        selectionSlots.push_back(slot);
        y -= 150;
    }
    equipmentText = selectionSlots[0]->label();
    charmText = selectionSlots[1]->label();
    forgeText = selectionSlots[2]->label();
    // Not part of selectionSlots, so hiding and restacking the choices in Setup leaves it alone.
    equipmentButton = AddScreenButton("equipmentButton", {0, -310, 0}, {260, 64}, 24,
                                      [this] { ShowPlayerEquipment(); });
}

// Prepares the screen for a new pick or resumes a saved one. The flags are reset first because the
// handlers and Close test them.
void TavernRewardMenuController::Setup(bool isECR) {
    isDone = false;
    hasChose = false;
    isClosing = false;
    isAside = false;
    isEndlessChestReward = isECR;
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (game && game->GameAnchor && parent() != game->GameAnchor) {
        SetParent(game->GameAnchor);
    }
    PlaceHidden();
    localPosition.z = 0;
    headlineText->text = LocManager::GetText("tavernrewardmenu.headline");
    equipmentText->text = LocManager::GetText("tavernrewardmenu.equipment");
    charmText->text = LocManager::GetText("tavernrewardmenu.charm");
    forgeText->text = LocManager::GetText("tavernrewardmenu.forge");
    equipmentButton->label()->text = LocManager::GetText("button.equipment");

    // A run closed inside a choice's menu goes back into it, without the choice or its draw.
    if (const std::optional<RewardType> saved = SavedChoice()) {
        // The choice counts as made, so the slots and Close do nothing. The screen itself is not
        // opened, and CoOpenSubMenu goes on from its hidden place.
        hasChose = true;
        StartRoutine(CoOpenSubMenu(*saved), "CoOpenSubMenu");
        return;
    }

    // An earlier set-up may have hidden some slots, so all are shown before the two checks below
    // take any away.
    for (platform::Button* slot : selectionSlots) {
        slot->SetActive(true);
    }
    if (game) {
        const std::int32_t hidden = class_items::HiddenTavernRewardSlot(
            *game, static_cast<std::int32_t>(selectionSlots.size()));
        // An index outside the slots, such as -1, hides nothing.
        if (hidden >= 0 && hidden < static_cast<std::int32_t>(selectionSlots.size())) {
            selectionSlots[static_cast<std::size_t>(hidden)]->SetActive(false);
        }
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    // The forge is offered only if the deck has a class card that can be upgraded; without
    // progress it is hidden too.
    if (!progress || !deck_edit_menus::CanUpgradeClassCard(*progress->currentPlayerDeck)) {
        selectionSlots[2]->SetActive(false);
    }
    // The shown choices stand together from the top.
    float y = 170;
    // With the charm hidden, equipment stands at 170 and the forge moves up from -130 to 20, which
    // leaves no gap.
    for (platform::Button* slot : selectionSlots) {
        if (slot->activeSelf()) {
            slot->localPosition.y = y;
            y -= 150;
        }
    }
    OpenScreen();
    StartRoutine(CoSlideIn(1.0f), "CoToggleDisplay");
}

// The choice is saved before its menu opens, so a run closed inside that menu comes back to it and
// not to the selection. For an endless chest no state is saved here.
void TavernRewardMenuController::LootEquipment() {
    if (hasChose) {
        return;
    }
    if (!isEndlessChestReward) {
        SaveChoice(ResultState::TavernRewardEquipment);
    }
    Choose(RewardType::equipment);
}

void TavernRewardMenuController::Charm() {
    if (hasChose) {
        return;
    }
    if (!isEndlessChestReward) {
        SaveChoice(ResultState::TavernRewardCharm);
    }
    Choose(RewardType::charm);
}

void TavernRewardMenuController::CardForge() {
    if (hasChose) {
        return;
    }
    // Progress is saved here for an endless chest as well, unlike in the other two handlers; the
    // run's state is still saved only for a tavern.
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->Save(true, false);
    }
    if (!isEndlessChestReward) {
        SaveChoice(ResultState::TavernRewardForge);
    }
    Choose(RewardType::cardForge);
}

// The flag is set before the routine starts, so a second press during the short wait at its
// beginning is turned away.
void TavernRewardMenuController::Choose(RewardType rewardType) {
    hasChose = true;
    StopInput();
    StartRoutine(CoOpenSubMenu(rewardType), "CoOpenSubMenu");
}

// Input is stopped again here because Setup can start this routine without going through Choose.
// Each menu is awaited, so Done runs only after the player has left it.
platform::Routine TavernRewardMenuController::CoOpenSubMenu(RewardType rewardType) {
    StopInput();
    co_await platform::WaitForSeconds{0.2f};
    co_await CoSlideOut(0.3f);
    co_await platform::WaitForSeconds{0.2f};
    platform::Analytics::DesignEvent("TavernReward:" + std::string(platform::EnumName(rewardType)));
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    platform::SceneObject* anchor = game ? game->GameAnchor : parent();
    switch (rewardType) {
        case RewardType::equipment:
            co_await EquipmentMenuController::CoOpen(EquipmentMenuController::lootTemplate, anchor,
                                                     true, false, true);
            break;
        case RewardType::charm:
            // The charm choice uses the same loot menu as equipment and differs from it only in
            // the second flag.
            co_await EquipmentMenuController::CoOpen(EquipmentMenuController::lootTemplate, anchor,
                                                     true, true, true);
            break;
        case RewardType::cardForge:
            co_await deck_edit_menus::CoOpenCardForge(anchor, true);
            break;
    }
    Done();
}

// A look at the player's equipment is allowed only while the selection is still open, not after a
// choice, during another look or while the screen is closing.
void TavernRewardMenuController::ShowPlayerEquipment() {
    if (hasChose || isAside || isClosing) {
        return;
    }
    StartRoutine(CoShowPayerEquipment(), "CoShowPayerEquipment");
}

void TavernRewardMenuController::Done() {
    if (isClosing) {
        return;
    }
    isClosing = true;
    StartRoutine(CoDone(), "CoToggleDisplay");
}

// The base class's Close comes last, so the screen counts as done only after it has slid out.
platform::Routine TavernRewardMenuController::CoDone() {
    StopInput();
    co_await platform::WaitForSeconds{0.2f};
    co_await CoSlideOut(0.3f);
    co_await platform::WaitForSeconds{0.2f};
    StandInMenu::Close();
}

// Leaves without a reward. It works only before a choice; afterwards the ending belongs to Done.
// Setting hasChose makes later presses on the slots do nothing.
void TavernRewardMenuController::Close() {
    if (hasChose || isClosing) {
        return;
    }
    hasChose = true;
    StandInMenu::Close();
}
