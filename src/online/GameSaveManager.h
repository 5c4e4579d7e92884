#pragma once

#include <memory>

#include "online/GameState.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/SingleInstance.h"

class GameController;
class PersistentDataManager;

// Writes the snapshot of the live run into the current mode's record and rebuilds a saved run
// from it. The snapshot records only what GameState holds so far (the board's counters, the
// streams, the step of the screen chain); the board and the piles join it with the snapshot
// work.
class GameSaveManager : public platform::SceneObject,
                        public platform::SingleInstance<GameSaveManager> {
public:
    GameSaveManager() : platform::SceneObject("GameSaveManager") {}
    void Awake() override;

    // The snapshot last saved or loaded.
    std::shared_ptr<GameState> currentGameState;

    // True: stores the live run (so far the board's counters) as the snapshot of the mode's
    // record, tagging the record with the mode, and marks the mode's run active.
    // False: empties the mode's snapshot and marks it inactive. Then saves the progress (with
    // the tavern's first state in the normal mode at turn 0). Nothing in the tutorial.
    // resultState is the step of the screen chain just completed (None on the board) and
    // bountyRewardType the bounty being chosen.
    void SaveGameWithActiveGame(
        bool canSaveActiveGame, GameState::ResultState resultState = GameState::ResultState::None,
        BountyReward::BountyRewardType bountyRewardType = BountyReward::BountyRewardType::None);
    // Rebuilds the saved run of the current mode (the board's counters, the streams); input
    // stays closed. A run saved at a screen of the tavern's end re-enters the chain there.
    platform::Routine CoCreateGameState();
    // Whether the resumed run stands on the board (rather than at a result screen), so that
    // the run start moves the board in and opens input.
    bool ResumeOpensBoard() const;

private:
    // A run saved at a screen of the tavern's end goes on at the screen after that step.
    void ReenterScreenChain(GameController& game, PersistentDataManager& progress);
    platform::Routine CoReopenEndlessChestReward();
};
