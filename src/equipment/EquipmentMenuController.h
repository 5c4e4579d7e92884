#pragma once

#include <optional>
#include <vector>

#include "data/Equipment.h"
#include "data/HighscoreData.h"
#include "data/PlayerDeck.h"
#include "data/Tavern.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Button;
class RichText;
class ScrollView;
class Sprite;
class Text;
}  // namespace platform

class Card;
class PlayerEquipmentInventoryRollAnimation;

class EquipmentSlotController;
class EquipmentUIController;
class InfoUIController;
class InventoryGridController;
class InventoryInteractionController;
class LootUIController;

// The equipment menu in its two forms: the loot menu ("EquipmentMenuWithInventory"), where an
// offered item is dragged from the loot grid into the equipment grid and taken, and the view
// of one's equipment ("PlayerEquipmentMenuWithInventory") with the run's values. The opener
// polls isDone.
class EquipmentMenuController : public platform::SceneObject {
public:
    static constexpr const char* lootTemplate = "EquipmentMenuWithInventory";
    static constexpr const char* viewTemplate = "PlayerEquipmentMenuWithInventory";
    // The menu's own buttons; the opening turns off those tagged "button" below it.
    static constexpr const char* buttonTag = "equipmentMenuButton";
    static constexpr int lootSlotCount = 3;
    static constexpr int equipmentGridWidth = 7;
    static constexpr int equipmentGridHeight = 3;
    // The deck list's cards: their scale and the distance between two holders.
    static constexpr float deckCardScale = 0.3f;
    static constexpr float deckCardSpacing = 58;
    static constexpr float deckListWidth = 500;

    explicit EquipmentMenuController(bool isViewForm);

    EquipmentUIController* equipmentUIController = nullptr;
    LootUIController* lootUIController = nullptr;
    InfoUIController* infoUIController = nullptr;
    InventoryGridController* lootInventory = nullptr;
    InventoryGridController* equipmentInventory = nullptr;
    InventoryInteractionController* inventoryInteractionController = nullptr;
    platform::Text* inventoryText = nullptr;
    platform::Text* doneButtonText = nullptr;
    platform::Text* headlineText = nullptr;
    platform::Text* descText = nullptr;
    platform::RichText* playerHealthText = nullptr;
    platform::RichText* playerStrengthText = nullptr;
    platform::RichText* playerGoldText = nullptr;
    platform::Button* doneButton = nullptr;
    platform::Button* closeButton = nullptr;
    // The loot form's button that shows the equipment view over it.
    platform::Button* equipmentButton = nullptr;
    platform::Sprite* characterIcon = nullptr;
    platform::Sprite* panel = nullptr;
    // The view's deck list: one card holder per deck card in the scroll view's content.
    platform::ScrollView* scrollUI = nullptr;
    std::vector<platform::SceneObject*> cardHolders;
    std::vector<Card*> deckCards;
    // The view's roll over the equipment grid.
    PlayerEquipmentInventoryRollAnimation* playerEquipmentInventoryRollAnimation = nullptr;

    bool isDone = false;
    const bool isPlayerEquipmentMenu;
    // A stored run to show instead of the current one; set by the opener.
    std::optional<HighscoreData> currentHighscore;
    bool isTavernReward = false;
    bool isTavernCharm = false;
    bool doneButtonState = false;
    bool canActiveButtonsOnClose = false;

    platform::Routine CoSetup(bool canLootNewEquipment, bool isCharm, bool isTavernR);
    // Takes the item: a new record, placed as it lies in the equipment grid, is appended to the
    // run's equipment. The opener saves.
    void EquipEquipment(const Equipment& equipmentToEquip);
    void SkipEquipment();
    // "button.done" while a new item lies in the equipment grid, "button.skip" otherwise.
    void UpdateConfirmationButton();
    // Copies where the carried items lie into their records.
    void UpdateEquipmentPositions();
    void Close();
    platform::Routine CoClose();
    // Moves this menu out of the way, shows the equipment view and brings this menu back when
    // the view is closed.
    void ShowPlayerEquipment();
    platform::Routine CoShowPayerEquipment();
    void MoveToLayer(int layer);
    const std::vector<EquipmentSlotController*>& LootSlots() const;
    // Keeps the shown menu in the middle of the view.
    void Update() override;

    // The extra maximum health of a run's deck, items and taverns.
    static int GetPlayerMaxHealthOffset(const PlayerDeck& playerDeck,
                                        const std::vector<Equipment>& equipment,
                                        const std::vector<Tavern>& taverns);
    // Whether the item's cells, at its saved place, lie inside the grid and on free cells.
    static bool FitsGrid(const InventoryGridController& grid, const Equipment& item);

    // Spawns the menu from pool "Game" under parent, sets it up, waits until it is done and
    // closed, and hands it back.
    static platform::Routine CoOpen(const char* templateName, platform::SceneObject* parent,
                                    bool canLootNewEquipment, bool isCharm, bool isTavernR,
                                    bool canActiveButtonsOnClose = false);

private:
    void BuildLayout();
    void ShowValues();
    // The deck list of the view form, from the shown run's deck.
    platform::Routine CoBuildDeckList(PlayerDeck deck, bool isOwnRun);
    void ClearDeckList();
    // Shows only the holders inside the list's window (the renderer has no masks).
    void UpdateDeckListVisibility();
    platform::Routine CoHide();

    static platform::Vector3 ViewCentre();

    bool isClosing = false;
    // Slid in; until it closes it stays on the view.
    bool isShown = false;
    // Moved out of the way while the equipment view shows over it.
    bool isAside = false;
};
