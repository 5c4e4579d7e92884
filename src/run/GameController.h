#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/AffectedCardData.h"
#include "data/Character.h"
#include "data/DeckData.h"
#include "data/RunEnumerations.h"
#include "data/SubtractiveRandom.h"
#include "online/GameState.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"
#include "run/CardWithActiveAbility.h"
#include "run/SelectionJournal.h"
#include "view/BoardFeedback.h"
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

// The one controller of the game scene: the live state of the run at the current tavern.
class GameController : public platform::SceneObject,
                       public platform::SingleInstance<GameController> {
public:
    using GameMode = RunEnumerations::GameMode;
    using RandomSeedType = RunEnumerations::RandomSeedType;

    GameController() : platform::SceneObject("GameController") {}

    void Awake() override;
    // Starts the scene before its first frame.
    void Start() override;

    // Starts the scene: the tutorial on the very first play, the saved run of the current
    // mode, or a new tavern. endlessWasContinued: the endless mode goes on in the same scene.
    platform::Routine CoStart(bool endlessWasContinued);
    // A new tavern: player card, counters, streams, deck, hints, table move, first deal.
    platform::Routine CoStartRun(bool wasLoadedFromEndless);
    // Boss teeth required in the current tavern.
    std::int32_t SetTavernScore();
    // Clears the board before the next endless tavern; the counters wait for CoStartRun.
    void Restart();
    // The current deck becomes a copy of the selected starting deck.
    void CreatePlayerDeck();
    // Reports the finished run to analytics.
    void TrackGameData(bool isWin, bool wasQuit);
    // Asks the game server for a picture of the run, for sharing.
    platform::Routine CoShare();

    // A draw in [min, max) from the stream, counted; 0 without a draw for None. Throws
    // std::out_of_range, without a draw, when min > max.
    int GetRandomRangeFromSpecificSeed(int min, int max, RandomSeedType type);
    // min plus the stream's fraction of (max - min), counted; 0 without a draw for None.
    float GetRandomFloatRangeFromSpecificSeed(float min, float max, RandomSeedType type);
    // The stream's fraction in [0, 1) as a float, counted; 0 without a draw for None.
    float GetRandomValueFromSpecificSeed(RandomSeedType type);

    // A tavern starting anew: the six streams from their seeds, every draw count 0.
    void SeedRandomStreams(std::int32_t merchant, std::int32_t bonfireReward,
                           std::int32_t tavernReward, std::int32_t bountyReward,
                           std::int32_t treasure, std::int32_t monsterGeneration);
    // A resumed run: the stream from its seed, advanced by the saved number of whole draws.
    void RestoreRandomStream(RandomSeedType type, std::int32_t seed, std::int32_t calledAmount);
    // Whether the type names one of the six streams and that stream has been seeded.
    bool HasRandomStream(RandomSeedType type);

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
    // The turn generator, re-seeded from the turn counter every turn; drawn without a count.
    std::unique_ptr<SubtractiveRandom> seededTurnRandom;
    std::unique_ptr<SubtractiveRandom> bonfireRewardSeed;
    std::int32_t bonfireRewardCalledAmount = 0;
    std::unique_ptr<SubtractiveRandom> merchantSeed;
    std::int32_t merchantSeedCalledAmount = 0;
    std::unique_ptr<SubtractiveRandom> tavernRewardSeed;
    std::int32_t tavernRewardSeedCalledAmount = 0;
    std::unique_ptr<SubtractiveRandom> bountyRewardSeed;
    std::int32_t bountyRewardSeedCalledAmount = 0;
    std::unique_ptr<SubtractiveRandom> treasureSeed;
    std::int32_t treasureSeedCalledAmount = 0;
    std::unique_ptr<SubtractiveRandom> monsterGenerationSeed;
    std::int32_t monsterGenerationSeedCalledAmount = 0;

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

    // ---- Selection preview and its undo (GameControllerPreview.cpp) ----
    // Applies the newly selected card's cost, damage, abilities and item reactions to the
    // live board, each recorded where it is made; then the next-selectable preview and the
    // treasure highlight. Input is closed by the caller.
    platform::Routine CoUpdateTurnPreview(Card* lastSelectedCard);
    // Plays back the notes the card's selection left, or, for a card selected without a
    // preview, takes its effects back through their undo rows. The card is still in the path
    // and its energy entries are already gone.
    platform::Routine CoUpdateTurnPreviewAfterDeselect(Card* deselectedCard);
    // Shows on every card that could join the path next what the path would do to it,
    // computed on a hidden copy of the card.
    platform::Routine CoUpdateNextTurnPreview();
    // Lights the treasure cards that the current path would open, darkens the others.
    platform::Routine CoUpateTreasureHighlight();
    // Created empty and never filled; kept for the records that read it.
    std::vector<CardWithActiveAbility> selectedCardsWithActiveAbilities;
    // The unlock-task and tavern-quest counters that a selection may move and its deselection
    // gives back, in a fixed order. The shock count is not among them: a shock given and taken
    // back is still a shock given.
    std::vector<std::int32_t> TaskCountersOf() const;
    void SetTaskCounters(const std::vector<std::int32_t>& values);
    // The selection step being previewed, 0 outside a selection preview: every record written
    // meanwhile carries it, and the undo rows pair the two halves of an effect by it. Each
    // selection gets a new step.
    std::int32_t selectionStepInProgress = 0;
    std::int32_t lastSelectionStep = 0;
    // What each selection of the path changed, noted before its preview wrote anything; a
    // deselection plays the newest back.
    SelectionJournal selectionJournal;
    // ---- end of selection preview ----

    // ---- End-of-turn death warning (GameControllerWarning.cpp) ----
    // Predicts the end-of-turn damage to the player; a lethal turn asks first, through the
    // warning menu, whether to play it. Started by a confirming hold, with input closed.
    platform::Routine CoCheckForEndOfTurnDeath();
    // ---- end of death warning ----

    // ---- Resolving a turn: path, end of turn, cards at zero, boss (GameControllerTurn.cpp) ----
    // One confirmed turn: every selected card in path order, then the end of the turn, which
    // ends in the next deal, the tavern completion or the game over. Input stays closed.
    platform::Routine CoNextTurn();
    // The turn's damage becomes each board creature's health; the damage logs are emptied.
    void UpdateHealthForAllCardsOnBoard();
    // The card's data goes to the discard list (or back into the draw list); the object stays.
    platform::Routine CoDiscard(Card* card, bool toDiscardPile);
    // Drops one boss tooth where the monster died, while score plus teeth is short.
    platform::Routine CoCreateLootCardFromMonsterCard(Card* monsterCard);
    // Destroys every board card at zero (or marked to be killed).
    platform::Routine CoCheckForZeroCards(bool canPoolCards);
    // Turns the teeth on the board into tavern score; spawns the boss once the score is full.
    platform::Routine CoCheckBossCounter();
    // Puts the current tavern's boss into play (an Ogre King brings its guards first).
    platform::Routine CoAddTavernBoss();
    // A bleeding card loses 1 health, at most once per turn.
    platform::Routine CoCheckCardForBleedDamage(Card* cardToCheck);
    // The reshuffle hook of the item that may add a random friendly card.
    platform::Routine CoCheckForEquipmentOnShuffle();
    // Logs an energy gain on the player card, capped at the deck's maximum.
    void UpdatePlayerEnergy(int energyReplenish, int cardIDThatChangedEnergy);
    // ---- end of resolving a turn ----

    // ---- Tavern completion and the screen chain (GameControllerCompletion.cpp) ----
    // The exit was taken: the tavern is completed and the chain of screens begins.
    platform::Routine CoCheckTavernComplete();
    // The screens of a tavern's end; each saves the step reached and starts the next.
    platform::Routine CoShowTavernResult();
    platform::Routine CoShowTavernReward();
    platform::Routine CoShowBountyReward();
    // The endless bounty shop; canEnd is false for the first pick.
    platform::Routine CoShowBountyRewardEndless(bool canEnd);
    // Leaves the finished tavern: next level and seeds, then the map, the weekly hub or the
    // next endless tavern.
    platform::Routine CoEndRun();
    // The defeat; wasQuit when the player gave up through the pause menu.
    platform::Routine CoGameOver(bool wasQuit);

private:
    // Lifts every board card and plays its removal, 0.1 s apart.
    platform::Routine CoClearBoard();
    // The snapshot of the live run at a step of the chain.
    void SaveChainStep(GameState::ResultState resultState);
    // The mode's active-save entries go; the progress is saved without the run data.
    void RemoveActiveSave(GameMode mode);
    // The music of the table fades out as the tavern ends.
    void MuteGameTheme();

public:
    // ---- end of tavern completion ----

private:
    struct Stream {
        std::unique_ptr<SubtractiveRandom>* generator = nullptr;
        std::int32_t* calledAmount = nullptr;
    };
    // The fields of a seed type; both null for None or a number that is not a stream.
    Stream StreamOf(RandomSeedType type);
    // The fields of a seed type whose generator exists; both null otherwise.
    Stream SeededStream(RandomSeedType type);
    // The tavern quest popup, waited for until it is closed.
    platform::Routine CoShowTavernQuestMenu();
    // Slides the tavern and game layers to the table.
    void MoveToTable();
    // Redraws the heads-up display, when the scene has one.
    void RefreshDisplay();
    // The tavern's characters and the player's portrait.
    void SetupCharacters(bool isTutorialTavern, Character::CharacterName characterName);

public:
    // ---- The board's feedback effects (they live in BoardFeedback) ----
    using CardStatusEffectType = BoardFeedback::CardStatusEffectType;

    void CreateFloater(const std::string& text, platform::SceneObject* target,
                       const std::string& colorBg);
    void CreateFloaterWithIcon(const std::string& text, Floater::FloaterType type,
                               platform::SceneObject* target);
    platform::Routine CoCreateCoinAnimation(std::int32_t amount);
    void CreatePathParticle(Card* card1, Card* card2, platform::Color color);
    void CreatePathParticle(platform::Vector3 startPos, platform::Vector3 endPos,
                            platform::Color color);
    void CreateSlashParticle(Card* targetCard, platform::Vector3 position,
                             DamageRecievedThisTurn::DamageType damageType, bool wasAttackedByCard);
    platform::Routine CoCreateStatusEffectParticle(CardStatusEffectType cardStatusEffectType,
                                                   platform::SceneObject* targetCard);
    // Undoes the equipment reactions registered for the card; nothing without a registry.
    // With a selection step, only the entries that step registered go.
    platform::Routine CoRevokeActiveEquipmentForCard(Card* deselectedCard,
                                                     bool isResetFromClearStates,
                                                     std::int32_t selectionStep = 0);
};
