/*
 * Runs a drag as a small state machine fed with pointer phases. Began picks up the item under the
 * pointer, Moved lets it follow the pointer or snap to a target, and Ended either places it or
 * starts the routine that sends it back. canDrag blocks a new pick-up while a drop is being
 * settled. targetCell with canUpdateCell tells Moved that there is a cell to judge, and
 * canPlaceItem carries the verdict from Moved to Ended. The item stays registered in its old grid
 * until a drop is accepted.
 */
#include "equipment/InventoryInteractionController.h"

#include <algorithm>

#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/GridCellController.h"
#include "equipment/GridItemController.h"
#include "equipment/InfoUIController.h"
#include "equipment/InventoryGridController.h"
#include "platform/App.h"
#include "platform/Collider.h"
#include "platform/Ease.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "shell/AudioManager.h"

namespace {

constexpr float kFollowRate = 17;
// The layer of an item in the hand.
constexpr int kDraggedLayer = 250;

platform::Vector3 ToWorld(platform::Vector2 screen) {
    // Without a running App a default camera does the conversion.
    if (platform::App* app = platform::App::Instance()) {
        return app->camera().ScreenToWorld(screen);
    }
    return platform::Camera{}.ScreenToWorld(screen);
}

}  // namespace

void InventoryInteractionController::Update() {
    platform::Input& input = platform::Input::Get();
    const platform::Vector2 pointer = input.mousePosition();
    platform::Collider::UpdatePointer(platform::Vector2{ToWorld(pointer).x, ToWorld(pointer).y});
    // A press also counts as a move, so the item can react in the frame it is picked up. If Began
    // finds nothing to pick up, isDraggingItem stays false and the second call does nothing.
    if (input.GetMouseButtonDown(0)) {
        HandleTouch(0, pointer, TouchPhase::Began);
        HandleTouch(0, pointer, TouchPhase::Moved);
    } else if (input.GetMouseButtonUp(0)) {
        HandleTouch(0, pointer, TouchPhase::Ended);
    } else if (input.GetMouseButton(0)) {
        HandleTouch(0, pointer, TouchPhase::Moved);
    }
}

void InventoryInteractionController::HandleTouch(int touchFingerId, platform::Vector2 touchPosition,
                                                 TouchPhase touchPhase) {
    (void)touchFingerId;
    const platform::Vector3 world = ToWorld(touchPosition);
    switch (touchPhase) {
        case TouchPhase::Began:
            if (canDrag) {
                Began(world);
            }
            break;
        case TouchPhase::Moved:
            if (isDraggingItem) {
                Moved(world);
            }
            break;
        case TouchPhase::Ended:
            if (isDraggingItem) {
                Ended();
            }
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            break;
    }
}

void InventoryInteractionController::Began(platform::Vector3 worldPoint) {
    platform::Collider* hit = platform::Collider::OverlapPoint({worldPoint.x, worldPoint.y});
    auto* cell = dynamic_cast<GridCellController*>(hit);
    // The cast gives null for no hit or another kind of collider. The tag singles out the cells
    // that belong to an item, whose x and y are places in its template; the drop later uses them
    // as the held place.
    if (!cell || cell->tag != GridCellController::itemTag || !cell->gridItem) {
        return;
    }
    draggedCell = cell;
    draggedItem = cell->gridItem;
    isDraggingItem = true;
    // Added back to the pointer in Moved, so the item keeps its distance from the pointer instead
    // of jumping onto it.
    offSet = draggedItem->position() - worldPoint;
    orgPosition = draggedItem->localPosition;
    for (InventoryGridController* grid : inventories) {
        // For the length of the drag the grid cells take the pointer and the items' colliders are
        // off.
        grid->ToggleGridColliders(true);
        grid->ResetItemHighlights();
    }
    draggedItem->ToggleHighlight(true);
    draggedItem->MoveToLayer(kDraggedLayer);
    Equipment* equipment = draggedItem->equipment;
    if (cursedModeMenuController && equipment) {
        // The reset comes first, because after SelectRowOf it would undo the new selection.
        cursedModeMenuController->ResetSelectedItems();
        cursedModeMenuController->SelectRowOf(*equipment);
        cursedModeMenuController->UpdateDescUI(*equipment, draggedItem->inventory);
    }
    // Runs only when the panel shows another kind of item. Passing true for equipmentItemSelected
    // leaves the current offer in its grid.
    if (infoUIController && equipment &&
        (!infoUIController->currentDisplayedEquipment ||
         infoUIController->currentDisplayedEquipment->equipmentItem != equipment->equipmentItem)) {
        infoUIController->StartRoutine(infoUIController->CoUpdateUI(*equipment, 220, true, false),
                                       "CoUpdateUI");
    }
    AudioManager::Play(AudioManager::SoundEvent::InventoryItemPickup);
}

void InventoryInteractionController::Moved(platform::Vector3 worldPoint) {
    if (!draggedItem) {
        return;
    }
    // A target that fits is judged once: clearing canUpdateCell keeps the snap tween from
    // restarting every frame. After a refusal the flag stays set until the end of this method,
    // where it triggers ToggleDrag(true) and is cleared.
    if (targetCell && canUpdateCell) {
        if (draggedItem->CheckIfItemCanBePlacedInTargetCell(draggedCell, targetCell)) {
            canUpdateCell = false;
            InventoryGridController* grid = targetCell->inventory;
            const GridCellController* centre =
                draggedItem->GetTargetCellPositionWithDragOffSet(draggedCell, targetCell);
            if (grid && centre) {
                // The snap goes by the template centre (1, 1). With that centre over cell (2, 1),
                // the origin lies one spacing right of the grid's origin, and is then converted to
                // world space.
                const platform::Vector3 to =
                    grid->TransformPoint(grid->ItemOriginFor(1, 1, centre->x, centre->y));
                moveTween.Kill();
                moveTween = platform::Tween::Move(draggedItem,
                                                  {to.x, to.y, draggedItem->position().z}, 0.1f)
                                .SetEase(platform::Ease::OutSine);
            }
            canPlaceItem = true;
            draggedItem->ToggleDrag(false);
        } else {
            canPlaceItem = false;
        }
    }
    // While snapped, the item ignores the pointer until the target goes away or a new one is
    // refused.
    if (targetCell && canPlaceItem) {
        return;
    }
    // The snap tween and the following below would otherwise both write the position.
    moveTween.Kill();
    const platform::Vector3 now = draggedItem->position();
    const platform::Vector3 goal = worldPoint + offSet;
    // At 0.02 s a frame the item covers 0.02 * 17 = 0.34 of the remaining distance. The clamp
    // keeps frames longer than about 0.059 s from overshooting the goal.
    const float t = std::clamp(platform::Time::deltaTime() * kFollowRate, 0.0f, 1.0f);
    draggedItem->SetPosition({now.x + (goal.x - now.x) * t, now.y + (goal.y - now.y) * t, now.z});
    if (canUpdateCell) {
        draggedItem->ToggleDrag(true);
        canPlaceItem = false;
        canUpdateCell = false;
    }
}

bool InventoryInteractionController::IsOwned(const GridItemController* item) {
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress || !progress->currentPlayerEquipment || !item || !item->equipment) {
        return false;
    }
    const auto& owned = progress->currentPlayerEquipment->equipment;
    // Compares kinds, so a grid item counts as owned even when its record is a different object
    // from the stored one.
    return std::any_of(owned.begin(), owned.end(), [&](const Equipment& entry) {
        return entry.equipmentItem == item->equipment->equipmentItem;
    });
}

void InventoryInteractionController::Ended() {
    isDraggingItem = false;
    if (canPlaceItem && targetCell && draggedItem) {
        // Judged again at release, since the target may have changed after the last move.
        canPlaceItem = draggedItem->CheckIfItemCanBePlacedInTargetCell(draggedCell, targetCell);
        // The null test keeps an item without a grid from matching an unset equipmentInventory.
        const bool fromEquipmentToLoot = draggedItem->inventory == equipmentInventory &&
                                         equipmentInventory != nullptr &&
                                         targetCell->inventory == lootInventory;
        // Equipment the run already holds cannot be put back into the loot grid; a new offer can.
        if (fromEquipmentToLoot && IsOwned(draggedItem)) {
            canPlaceItem = false;
        }
        // With the cursed-mode menu, only the item chosen there may return to the loot grid.
        if (fromEquipmentToLoot && cursedModeMenuController) {
            const Equipment* chosen = cursedModeMenuController->currentSelectedCursedItem();
            if (!chosen || !draggedItem->equipment ||
                chosen->equipmentItem != draggedItem->equipment->equipmentItem) {
                canPlaceItem = false;
            }
        }
        AudioManager::Play(AudioManager::SoundEvent::InventoryItemDrop);
        if (canPlaceItem) {
            canDrag = false;
            moveTween.Kill();
            // The old cells have to be freed before placing. Done afterwards, this would also
            // clear the cells just marked and drop the item from the list when both grids are the
            // same.
            if (draggedItem->inventory) {
                draggedItem->inventory->RemoveItemFromGrid(draggedItem);
            }
            targetCell->inventory->MoveItemToGridPosition(
                draggedItem, draggedCell->x, draggedCell->y, targetCell->x, targetCell->y);
            for (InventoryGridController* grid : inventories) {
                grid->ToggleGridColliders(false);
            }
            canPlaceItem = false;
            draggedItem = nullptr;
            draggedCell = nullptr;
            targetCell = nullptr;
            canDrag = true;
            // Refreshed after the move, so the menu sees the item in its new grid.
            if (cursedModeMenuController) {
                cursedModeMenuController->UpdateScore();
            } else if (infoUIController && infoUIController->equipmentMenuController) {
                infoUIController->equipmentMenuController->UpdateConfirmationButton();
            }
            return;
        }
    }
    // Reached without a target or after a refusal. The drag fields are left set because the
    // routine needs draggedItem and clears them itself.
    StartRoutine(CoResetDraggedCardPosition(), "CoResetDraggedCardPosition");
}

// Only the position has to be restored: a refused item never left its grid's list or cells, nor
// its parent, so the local position saved at pick-up still applies.
platform::Routine InventoryInteractionController::CoResetDraggedCardPosition() {
    canDrag = false;
    for (InventoryGridController* grid : inventories) {
        grid->ToggleGridColliders(false);
    }
    platform::ObjectRef<GridItemController> item(draggedItem);
    if (item) {
        moveTween.Kill();
        item->ToggleDrag(false);
        platform::Tween::LocalMove(item.Get(), orgPosition, 0.3f).SetEase(platform::Ease::OutSine);
    }
    // As long as the return tween, so canDrag stays false until the item is back.
    co_await platform::WaitForSeconds{0.3f};
    canPlaceItem = false;
    draggedCell = nullptr;
    targetCell = nullptr;
    draggedItem = nullptr;
    canDrag = true;
    co_await platform::NextFrame{};
}
