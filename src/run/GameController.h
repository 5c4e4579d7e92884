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
#include "online/GameState.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"
#include "run/CardWithActiveAbility.h"
#include "run/GameFeedbackHooks.h"
#include "run/SelectionJournal.h"

class Card;

// The one controller of the game scene: the live state of the run at the current tavern.
//
// Its interface is split by who reads it: GameBoardState (the scene object, the board, the
// piles, the counters), GameRandomStreams (the seeded streams) and GameFeedbackHooks (what the
// rules ask the board to show) each give the running controller through their own Instance();
// this header adds the turn loop, the selection preview and the tavern's completion, which only
// the rules call.
class GameController : public GameFeedbackHooks, public platform::SingleInstance<GameController> {
public:
    using platform::SingleInstance<GameController>::Instance;

    GameController() : GameFeedbackHooks("GameController") {}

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
    // The tavern quest popup, waited for until it is closed.
    platform::Routine CoShowTavernQuestMenu();
    // Slides the tavern and game layers to the table.
    void MoveToTable();
    // Redraws the heads-up display, when the scene has one.
    void RefreshDisplay();
    // The tavern's characters and the player's portrait.
    void SetupCharacters(bool isTutorialTavern, Character::CharacterName characterName);
};
