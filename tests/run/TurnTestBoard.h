#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "board/CardTestBoard.h"
#include "data/PersistentDataManager.h"
#include "data/Tavern.h"
#include "data/TavernData.h"
#include "progression/TavernCharacterAnimationController.h"
#include "run/GameController.h"

namespace card_test {

// Readies a board without a dealer for whole turns: a turn ends after its boss count, in an
// ordinary tavern that needs 10 teeth, at turn 3. Returns the characters' controller it adds.
inline TavernCharacterAnimationController* SetUpOrdinaryTurns(testing_support::Harness& h,
                                                              GameBoardState& game,
                                                              PersistentDataManager& progress) {
    // The controller's start takes a store without the introduction shown for the tutorial;
    // these boards play an ordinary tavern.
    h.StepFrames(1);
    game.isTutorial = false;
    auto* characters = game.CreateChild<TavernCharacterAnimationController>();
    game.tavernCharacterAnimationController = characters;
    progress.currentTaverns = std::make_shared<TavernData>();
    Tavern tavern;
    progress.currentTaverns->taverns.push_back(tavern);
    progress.currentTaverns->currentTavernName = tavern.tavernName;
    game.requiredTavernScore = 10;
    game.playerHealthOnTurnStart = game.playerCard ? game.playerCard->health : 0;
    game.turnCounter = 3;
    return characters;
}

// A board without a dealer for whole turns (SetUpOrdinaryTurns).
class TurnTestBoard : public CardTestBoard {
protected:
    TurnTestBoard() : characters(SetUpOrdinaryTurns(h, *game, *progress)) {}

    // Plays the path as the turn and steps until the turn's routine has ended.
    void PlayTurn(std::vector<Card*> path) {
        game->selectedCards = std::move(path);
        RunOnGame(controller->CoNextTurn());
    }

    TavernCharacterAnimationController* characters = nullptr;
};

}  // namespace card_test
