#pragma once

#include <vector>

#include "data/Equipment.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"

class EquipmentMenuController;
class GridCellController;
class GridItemController;
class InfoUIController;
class InventoryGridController;

// What the drag controller asks of the cursed-mode setup menu, which shares the grids; the
// menu implements it.
class CursedModeMenuLink {
public:
    virtual ~CursedModeMenuLink() = default;
    virtual void ResetSelectedItems() = 0;
    // Selects the row of the item when the menu offers it.
    virtual void SelectRowOf(const Equipment& equipment) = 0;
    virtual void UpdateDescUI(const Equipment& equipment, InventoryGridController* inventory) = 0;
    virtual void UpdateScore() = 0;
    // The cursed item chosen in the menu, or none.
    virtual const Equipment* currentSelectedCursedItem() const = 0;
};

// Drag and drop of items between the grids of one menu, by touch or the mouse: press on an
// item, follow the pointer, snap over a free place, lift to place it there or to send it back.
class InventoryInteractionController : public platform::SceneObject {
public:
    enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

    InventoryInteractionController() : platform::SceneObject("InventoryInteractionController") {}

    bool canDrag = true;
    bool isDraggingItem = false;
    bool canPlaceItem = false;
    bool canUpdateCell = false;
    GridItemController* draggedItem = nullptr;
    GridCellController* draggedCell = nullptr;
    GridCellController* targetCell = nullptr;
    // Item position minus pointer position at pick-up (world units).
    platform::Vector3 offSet;
    // The item's local position at pick-up.
    platform::Vector3 orgPosition;
    std::vector<InventoryGridController*> inventories;
    InventoryGridController* lootInventory = nullptr;
    InventoryGridController* equipmentInventory = nullptr;
    EquipmentMenuController* equipmentMenuController = nullptr;
    InfoUIController* infoUIController = nullptr;
    CursedModeMenuLink* cursedModeMenuController = nullptr;

    // Reads the pointer once per frame and hands its phase to HandleTouch.
    void Update() override;
    // touchPosition is a screen position.
    void HandleTouch(int touchFingerId, platform::Vector2 touchPosition, TouchPhase touchPhase);
    // Sends a refused item back to where it was picked up.
    platform::Routine CoResetDraggedCardPosition();

private:
    void Began(platform::Vector3 worldPoint);
    void Moved(platform::Vector3 worldPoint);
    void Ended();
    // Whether the run's current equipment holds the item.
    static bool IsOwned(const GridItemController* item);

    platform::TweenHandle moveTween;
};
