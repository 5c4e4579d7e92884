#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/DeckData.h"
#include "data/RunEnumerations.h"
#include "platform/SceneObject.h"
#include "view/FloaterData.h"

class BoardController;
class BossTooth;
class Card;
class CardSlotController;
class CharacterPortraitAnimationController;
class CurseController;
class EquipmentAbilityController;
class EquipmentTaskController;
class GameOverOverlayController;
class GnomiAnimationController;
class InteractionController;
class LayerManager;
class PathUIController;
class PlayerEquipmentInventoryUIController;
class PlayerEquipmentUIController;
class TavernCharacterAnimationController;
class TavernQuestController;
class TavernQuestMenuController;
class TavernTraitController;
class TreasureEventController;
class TutorialController;
class UIController;

// What the game scene's controller holds that the views and the menus read: the scene's
// controllers, the board and its piles, and the run's counters at the current tavern. It is the
// scene object part of GameController and lives only inside it; Instance() is the running
// controller.
class GameBoardState : public platform::SceneObject {
public:
    using GameMode = RunEnumerations::GameMode;
    using RandomSeedType = RunEnumerations::RandomSeedType;

    // The running game controller, or null outside the game scene.
    static GameBoardState* Instance();

    // ---- Set by the scene ----
    InteractionController* interactionController = nullptr;
    BoardController* boardController = nullptr;
    UIController* uiController = nullptr;
    LayerManager* layerManager = nullptr;
    EquipmentAbilityController* equipmentAbilityController = nullptr;
    PathUIController* pathUIController = nullptr;
    TavernQuestController* tavernQuestController = nullptr;
    TavernTraitController* tavernTraitController = nullptr;
    TreasureEventController* treasureEventController = nullptr;
    PlayerEquipmentUIController* playerEquipmentUIController = nullptr;
    EquipmentTaskController* equipmentTaskController = nullptr;
    GnomiAnimationController* gnomiAnimationController = nullptr;
    TutorialController* tutorialController = nullptr;
    CurseController* curseController = nullptr;
    GameOverOverlayController* gameOverOverlayController = nullptr;
    PlayerEquipmentInventoryUIController* playerEquipmentInventoryUIController = nullptr;
    TavernCharacterAnimationController* tavernCharacterAnimationController = nullptr;
    CharacterPortraitAnimationController* characterPortraitAnimationController = nullptr;

    // The cards lying on the grid, in board order.
    std::vector<Card*> cards;
    // The draw and discard piles as data.
    std::vector<DeckData> deck;
    std::vector<DeckData> discard;
    // The board, indexed [x][y], x and y 0..2.
    std::array<std::array<Card*, 3>, 3> cardGrid{};
    std::vector<CardSlotController*> cardSlots;
    platform::SceneObject* CardAnchor = nullptr;
    platform::SceneObject* BoardAnchor = nullptr;
    platform::SceneObject* GameAnchor = nullptr;
    platform::SceneObject* PlayerPortraitAnchor = nullptr;
    platform::SceneObject* DrawPileAnchor = nullptr;
    platform::SceneObject* DiscardPileAnchor = nullptr;
    // The selected path, in selection order.
    std::vector<Card*> selectedCards;
    // Cards killed, removed and discarded in the turn being resolved.
    std::vector<Card*> killedCards;
    std::vector<Card*> removedCards;
    std::vector<Card*> discardedCards;
    // The player's card; it lies off the grid at the portrait.
    Card* playerCard = nullptr;
    // The player's health when the turn began.
    std::int32_t playerHealthOnTurnStart = 0;
    // Health lost at turn ends over the whole run; a new tavern does not clear it.
    std::int32_t playerHealthLost = 0;
    // Queued floaters; floaterId is the next floater's id and only grows.
    std::vector<FloaterData> floaterDatas;
    std::int32_t floaterId = 0;
    // The card whose deselection is being undone.
    Card* currentDeselectedCard = nullptr;
    std::vector<BossTooth*> bossTeeth;

    // Taps and holds are accepted only while true.
    bool canTap = false;
    // The pass through the dungeon deck: 1 when a tavern starts, +1 at every reshuffle.
    std::int32_t cycle = 1;
    std::int32_t turnCounter = 0;
    bool bossWasKilled = false;
    // The exit card was taken in the turn being resolved.
    bool exitWasActivated = false;
    std::int32_t requiredTavernScore = 0;
    std::int32_t currentTavernScore = 0;
    bool tavernBossIsSpawned = false;
    bool treasureEventCompleted = false;
    bool isTutorial = false;

    // Until the heads-up display and the menus of the object pool are built, the scene hands
    // the controller the two layers the table move slides and the tavern quest popup.
    platform::SceneObject* TavernUI = nullptr;
    platform::SceneObject* GameUI = nullptr;
    TavernQuestMenuController* tavernQuestMenu = nullptr;

    // The selection step being previewed, 0 outside a selection preview: every record written
    // meanwhile carries it, and the undo rows pair the two halves of an effect by it. Each
    // selection gets a new step.
    std::int32_t selectionStepInProgress = 0;
    std::int32_t lastSelectionStep = 0;

protected:
    explicit GameBoardState(std::string objectName)
        : platform::SceneObject(std::move(objectName)) {}
};
