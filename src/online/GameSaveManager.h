#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/RunEnumerations.h"
#include "online/GameState.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

class GameController;
class PersistentDataManager;

class Card;
class EquipmentTaskController;

// Writes the snapshot of the live run into the current mode's record at every save point, and
// rebuilds the run from it when the game scene opens on a saved tavern.
class GameSaveManager : public platform::SceneObject,
                        public platform::SingleInstance<GameSaveManager> {
public:
    using GameMode = RunEnumerations::GameMode;

    // A snapshot asking to replay more draws than this is damaged: no tavern comes near it.
    static constexpr std::int32_t maxReplayedDraws = 1'000'000;

    GameSaveManager() : platform::SceneObject("GameSaveManager") {}
    void Awake() override;

    // The snapshot last saved or loaded; a cleared save leaves it as it was.
    std::shared_ptr<GameState> currentGameState;

    // True: takes a new snapshot of the live run into the mode's record. False: empties the
    // mode's snapshot (the run waits between taverns or was left). Either way the mode's
    // active-save entry is replaced and the progress saved (with the tavern's first state in
    // the normal mode at turn 0). Nothing at all in the tutorial. resultState is the step of
    // the screen chain just completed (None on the board), bountyRewardType the bounty bought.
    void SaveGameWithActiveGame(
        bool canSaveActiveGame, GameState::ResultState resultState = GameState::ResultState::None,
        BountyReward::BountyRewardType bountyRewardType = BountyReward::BountyRewardType::None);
    // Rebuilds the saved run of the current mode: board, player, piles, counters, streams,
    // item effects and Auras; input stays closed. A run saved at a screen of the tavern's end
    // re-enters the chain there.
    platform::Routine CoCreateGameState();
    // Whether the resumed run stands on the board (rather than at a result screen), so that
    // the run start moves the board in and opens input.
    bool ResumeOpensBoard() const;

    // What makes a stored snapshot unusable (empty when it can be resumed): board cards off
    // the grid or sharing a cell, draw counts out of range.
    static std::string SnapshotProblem(const GameState& state);
    // Whether the mode's record holds a snapshot that can be resumed; logs why not.
    static bool CanResume(const PersistentDataManager& progress);
    // A snapshot at this step brings its board back (the tavern is still being played).
    static bool CanRebuildBoard(const GameState& state, GameMode mode);

private:
    void TakeSnapshot(GameController& game, GameState& state);
    // The saved copies lose the Aura effects the card received: the resume applies them again.
    static void TakeOffAuraEffects(const Card& card, BoardCardData& entry);
    // The shields the card holds from cards' turn-start abilities (a giver that has left the
    // board included), and their giving again on the saved board.
    static std::vector<DamagePreventedThisTurn> TurnStartShieldsOf(const GameController& game,
                                                                   const Card& card);
    static void RestoreTurnStartShields(GameController& game, const BoardCardData& entry,
                                        const std::vector<BoardCardData>& savedBoard);
    // The card's records of the other effects of turn-start abilities (a block, an immunity),
    // and their writing again.
    static std::vector<TurnStartEffectData> TurnStartEffectsOf(const GameController& game,
                                                               const Card& card);
    static void RestoreTurnStartEffects(GameController& game, const BoardCardData& entry);
    platform::Routine CoRebuildBoardCard(BoardCardData entry);
    static void RebuildPlayerCard(GameController& game, PersistentDataManager& progress,
                                  const GameState& saved);
    static void WriteTaskCounters(const EquipmentTaskController& tasks, GameState& state);
    static void ReadTaskCounters(const GameState& state, EquipmentTaskController& tasks);
    // A run saved at a screen of the tavern's end goes on at the screen after that step.
    void ReenterScreenChain(GameController& game, PersistentDataManager& progress);
    platform::Routine CoReopenEndlessChestReward();
};
