/*
 * Shows one item in a pooled pop-up: its localised text beside a miniature grid holding the item's
 * shape. CoDisplay stores a copy of the item, blocks buttons and board taps, refills the grid,
 * sets the text and then slides the panel into view. Close lifts the block and hands the object
 * back to the pool, so each CoDisplay needs a Close after it or input stays off. The grid is
 * emptied on the next display, not on closing.
 */
#include "equipment/PlayerEquipmentUIMenuController.h"

#include <string>

#include "data/PersistentDataManager.h"
#include "equipment/GridItemController.h"
#include "equipment/InventoryGridController.h"
#include "platform/App.h"
#include "platform/Ease.h"
#include "platform/ObjectPool.h"
#include "platform/RichText.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "run/GameBoardState.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "view/TextUtility.h"
#include "view/UIUtility.h"

namespace {

constexpr float kGridScale = 0.3f;

}  // namespace

PlayerEquipmentUIMenuController::PlayerEquipmentUIMenuController()
    : platform::SceneObject("PlayerEquipmentUIMenu") {
    panel = CreateChild<platform::Sprite>("panel");
    panel->size = {480, 200};
    panel->SetColor({0.13f, 0.10f, 0.09f, 1});
    inventoryGridController = CreateChild<InventoryGridController>(3, 3);
    inventoryGridController->localScale = {kGridScale, kGridScale, 1};
    inventoryGridController->localPosition = {-225 + 24, 48, 0};
    descText = CreateChild<platform::RichText>("descText");
    descText->fontSize = 17;
    descText->wrapWidth = 300;
    descText->alignment = platform::RichText::Alignment::Left;
    descText->pivot = {0, 0.5f};
    descText->localPosition = {-70, 0, 0};
}

// The enum name is the key for both texts, so renaming an item also means renaming its ".name" and
// ".desc" entries.
std::string PlayerEquipmentUIMenuController::TooltipText(const Equipment& e) {
    const std::string name(platform::EnumName(e.equipmentItem));
    std::string desc = LocManager::GetText(name + ".desc");
    // Adds a live count out of 5 below the description, for example "2/5"; without a board it
    // reads "0/5".
    if (e.equipmentItem == Equipment::EquipmentItem::CultistRobe4) {
        const GameBoardState* game = GameBoardState::Instance();
        desc += "<br><br>" + LocManager::GetText("playerequipmentui.healthlost") + " " +
                std::to_string(game ? game->playerHealthLost : 0) + "/5";
    }
    // The stored value is shown plus one: a stored 3 reads 4, and without saved progress it reads
    // 1.
    if (e.equipmentItem == Equipment::EquipmentItem::Talisman) {
        const PersistentDataManager* progress = PersistentDataManager::Instance();
        desc = TextUtility::ReplaceAll(
            desc, "#amount",
            std::to_string(progress ? progress->unlocks.currentTalismanValue + 1 : 1));
    }
    return LocManager::GetText(name + ".name") + "<br><br>" +
           TextUtility::GetTextWithIcons(desc, false, nullptr, true);
}

platform::Routine PlayerEquipmentUIMenuController::CoDisplay(Equipment e) {
    equipmentToDisplay = e;
    // Only the copy loses its grid data; the caller's record keeps its own.
    equipmentToDisplay.equipmentGridItem = {};
    UIUtility::ToggleButtons(false, "button");
    GameBoardState* game = GameBoardState::Instance();
    if (game) {
        game->canTap = false;
        if (game->GameAnchor) {
            SetParent(game->GameAnchor);
        }
    }
    // The tooltip stands in the middle of the view, wherever the table is.
    platform::Vector3 centre{0, 0, 0};
    if (platform::App* app = platform::App::Instance()) {
        centre = app->camera().position;
    }
    // localPosition is relative to the parent, so the view's centre has to be converted after
    // SetParent, not before.
    const float y0 = parent() ? parent()->InverseTransformPoint(centre).y : centre.y;
    localPosition = {0, y0 + 200, -1};
    localPosition.z = 0;
    MoveToLayer(345);
    // The loop ends only because ClearItemFromGrid takes the entry out of items; a reused tooltip
    // can still hold the previous item.
    while (!inventoryGridController->items.empty()) {
        inventoryGridController->ClearItemFromGrid(inventoryGridController->items.front());
    }
    co_await inventoryGridController->CoAddItemToGrid([](GridItemController*) {},
                                                      equipmentToDisplay, 0, 0, 0, 0);
    // The grid is for display only, so neither its cells nor the item may catch presses.
    inventoryGridController->ToggleGridColliders(false);
    inventoryGridController->MoveToLayer(349);
    if (!inventoryGridController->items.empty()) {
        GridItemController* item = inventoryGridController->items.front();
        // The drawing order is panel 347, text 348, grid 349 and item 350; changing the base of
        // 345 means changing the last two by hand.
        item->MoveToLayer(350);
        item->TogglerCollider(false);
    }
    descText->text = TooltipText(equipmentToDisplay);
    // The slide is not awaited, so the routine ends while the panel is still moving.
    platform::Tween::LocalMove(this, {0, y0, -1}, 0.2f).SetEase(platform::Ease::OutBack);
    AudioManager::Play(AudioManager::SoundEvent::TooltipMenuAppear);
}

void PlayerEquipmentUIMenuController::Close() {
    UIUtility::ToggleButtons(true, "button");
    if (GameBoardState* game = GameBoardState::Instance()) {
        game->canTap = true;
    }
    platform::ObjectPool::Get("Game").Despawn(this);
}

void PlayerEquipmentUIMenuController::MoveToLayer(int layer) {
    panel->sortingOrder = layer + 2;
    descText->sortingOrder = layer + 3;
}
