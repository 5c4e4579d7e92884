#pragma once

#include <vector>

#include "data/Equipment.h"
#include "platform/SceneObject.h"

namespace platform {
class Text;
}

class Card;
class CharacterItemUIController;
class CharacterSelectionMenuController;
class CharacterSelectionMenuLockedStateUIController;

// The starting equipment panel of the run setup menu: the character's three starting variants
// (or their unlock tasks), the chosen one marked, and the character's starting cards.
class CharacterSelectionMenuEquipmentUIController : public platform::SceneObject {
public:
    CharacterSelectionMenuEquipmentUIController()
        : platform::SceneObject("CharacterSelectionMenuEquipmentUIController") {}
    void Awake() override;

    CharacterSelectionMenuController* characterSelectionMenuController = nullptr;
    std::vector<CharacterItemUIController*> characterItemUIControllers;
    // One slot per starting card.
    std::vector<platform::SceneObject*> cardSlots;
    std::vector<Card*> cards;
    platform::SceneObject* unlockedUI = nullptr;
    platform::Text* itemDescText = nullptr;
    CharacterSelectionMenuLockedStateUIController* characterSelectionMenuLockedStateUI = nullptr;

    // Fills the rows and lays out the starting cards at the drawing layer; the item is unused.
    void SetupUI(Equipment::EquipmentItem equipmentItem, int layer);
    void UpdateActiveItem(int itemIndex);
    void UpdateUI(Equipment::EquipmentItem equipmentItem, int layer);
    // A tap on a locked row: its task's progress over the row, or the row as it was when the
    // progress already shows there.
    void ToggleTaskOfRow(int rowIndex);

private:
    void SetupCards(int layer);
    // The row that shows the item's entry, or -1.
    int RowOf(Equipment::EquipmentItem equipmentItem) const;
    // Every row's text shown again, the detail views hidden.
    void HideDetails();

    int drawingLayer = 205;
};
