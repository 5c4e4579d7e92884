#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "data/Equipment.h"
#include "equipment/InventoryInteractionController.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class CharacterSelectionController;
class CursedMenuSelectionItemController;
class CursedModeInfoMenuController;
class GridItemController;
class InventoryGridController;
class ScrollController;
struct PlayerEquipment;

// Before a cursed run: the list of cursed items, a slot that offers the chosen one, and the
// player's equipment grid with the class item, into which cursed items are dragged. Every
// cursed item in the grid adds its tier to the score; play writes the grid into the normal
// record, draws a new tavern set and starts the run as a cursed run.
class CursedModeMenuController : public platform::SceneObject, public CursedModeMenuLink {
public:
    static constexpr int equipmentGridWidth = 7;
    static constexpr int equipmentGridHeight = 3;
    static constexpr int itemsPerRow = 3;

    // One line of the list: a section header before its first row, then up to three items
    // (indexes into possibleEquipmentItems).
    struct ListRow {
        bool startsSection = false;
        Equipment::EquipmentType sectionType = Equipment::EquipmentType::CursedEquipment;
        std::vector<std::size_t> items;
    };

    CursedModeMenuController();
    void Update() override;

    platform::Sprite* canvas = nullptr;
    // Dims the scene beneath and takes its clicks while the menu is open.
    platform::Sprite* shadow = nullptr;
    platform::ScrollView* scrollUI = nullptr;
    InventoryGridController* cursedItemInventory = nullptr;
    InventoryGridController* equipmentInventory = nullptr;
    InventoryInteractionController* inventoryInteractionController = nullptr;
    platform::RichText* cursedItemName = nullptr;
    platform::RichText* cursedItemDesc = nullptr;
    platform::Text* inventoryText = nullptr;
    platform::RichText* scoreText = nullptr;
    platform::Text* characterNameText = nullptr;
    platform::Text* playButtonText = nullptr;
    platform::Button* playButton = nullptr;
    platform::Sprite* charPortrait = nullptr;
    CharacterSelectionController* characterSelectionController = nullptr;
    ScrollController* scrollController = nullptr;

    // Copies of the cursed items of the equipment table, in table order. Filled once per
    // Setup: the grid items point into it.
    std::vector<Equipment> possibleEquipmentItems;
    std::vector<CursedMenuSelectionItemController*> selectionItems;
    // The offered item's index in possibleEquipmentItems, -1 for none.
    int currentSelectedCursedItemIndex = -1;
    platform::ObjectRef<GridItemController> currentCursedItemInCursedItemInventory;
    platform::ObjectRef<CursedModeInfoMenuController> infoMenu;
    // The score as last shown.
    int score = 0;
    bool isOpen = false;

    void Setup();
    platform::Routine CoSetupCursedItemSelection();
    // Offers the item of that index (a row's button); an offer asked for while another is
    // being placed follows it.
    void SelectCursedItem(int index);
    platform::Routine CoSelectCursedItemWithIndex(int index);
    platform::Routine CoToggleHighlight();
    void UpdateDesc(const Equipment& equipment);
    // Writes where the grid's items lie into the normal record's equipment; a cursed item new
    // to it is appended.
    void UpdateEquipment();
    void Play();
    platform::Routine CoPlay();
    void Close();

    // What the grid interaction asks of the menu.
    void ResetSelectedItems() override;
    void SelectRowOf(const Equipment& equipment) override;
    void UpdateDescUI(const Equipment& equipment, InventoryGridController* inventory) override;
    void UpdateScore() override;
    const Equipment* currentSelectedCursedItem() const override;

    // The lines of the list for the items, three to a row.
    static std::vector<ListRow> LayOutList(const std::vector<Equipment>& items);
    // The sum of the tiers of the cursed items among them, at least 0.
    static int ScoreOf(const std::vector<const Equipment*>& items);

private:
    void BuildLayout();
    // The item lying in the slot now, or none.
    GridItemController* SlotItem() const;
    void ClearSlot();
    // The index of the record in possibleEquipmentItems, -1 when it is not one of them.
    int IndexOf(const Equipment& equipment) const;
    std::vector<platform::SceneObject*> listLines;
    // The equipment being prepared: the class item's grid view points into it.
    std::shared_ptr<PlayerEquipment> preparedEquipment;
    int pendingIndex = -1;
    bool selecting = false;
    bool starting = false;
};
