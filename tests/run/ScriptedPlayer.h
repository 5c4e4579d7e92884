#pragma once

#include <utility>
#include <vector>

#include "board/Card.h"
#include "run/GameBoardState.h"
#include "run/InteractionController.h"
#include "support/Harness.h"

namespace scripted_player {

using CardClass = Card::CardClass;

inline bool IsExit(const Card* card) {
    return card->cardName == Card::CardName::Exit;
}

// The paths a player who clears monsters two cards a turn and takes the exit as soon as it is
// dealt would like, best first: a neighbour of the exit and then the exit, then two neighbours
// with a monster first, then any two neighbours.
inline std::vector<std::pair<Card*, Card*>> WantedPaths(GameBoardState& game) {
    InteractionController& input = *game.interactionController;
    std::vector<std::pair<Card*, Card*>> paths;
    for (Card* exit : game.cards) {
        if (!IsExit(exit)) {
            continue;
        }
        for (Card* card : game.cards) {
            if (!IsExit(card) && input.CheckIfSelectedCardIsAdjacent(card, exit)) {
                paths.emplace_back(card, exit);
            }
        }
    }
    for (const bool monstersOnly : {true, false}) {
        for (Card* first : game.cards) {
            if (IsExit(first) || (monstersOnly && first->cardClass != CardClass::Monster)) {
                continue;
            }
            for (Card* second : game.cards) {
                if (second != first && !IsExit(second) &&
                    input.CheckIfSelectedCardIsAdjacent(second, first)) {
                    paths.emplace_back(first, second);
                }
            }
        }
    }
    return paths;
}

// Taps the card and waits for the tap to be handled.
inline void Tap(testing_support::Harness& h, GameBoardState& game, Card* card, bool select) {
    InteractionController& input = *game.interactionController;
    input.selectedCard = card;
    input.StartRoutine(select ? input.CoSelect() : input.CoDeSelect());
    for (int frame = 0; frame < 600; ++frame) {
        h.StepFrames(1);
        if (game.canTap) {
            return;
        }
    }
}

// Selects the first wanted path the rules accept that the preview shows the player surviving,
// else the first one the rules accept; false when none is. The card abilities that would kill a
// monster are not all in play, so the player marks the monsters and obstacles it takes to die (a
// board of obstacles that nothing clears, next to a permanent card that a monster freezes every
// turn, would otherwise be played for ever).
inline bool SelectAPath(testing_support::Harness& h, GameBoardState& game) {
    auto select = [&](Card* first, Card* second) {
        first->canKill = first->IsMonsterOrObstacle();
        second->canKill = second->IsMonsterOrObstacle();
        Tap(h, game, first, true);
        if (game.selectedCards.size() == 1) {
            Tap(h, game, second, true);
            if (game.selectedCards.size() == 2) {
                return true;
            }
        }
        if (!game.selectedCards.empty()) {
            Tap(h, game, game.selectedCards.front(), false);
        }
        first->canKill = false;
        second->canKill = false;
        return false;
    };
    std::pair<Card*, Card*> fallback{nullptr, nullptr};
    for (const auto& [first, second] : WantedPaths(game)) {
        if (!select(first, second)) {
            continue;
        }
        if (!game.playerCard || game.playerCard->currentHealth() >= 1) {
            return true;
        }
        // The monsters' hits would fell the player: another path, if one is open.
        Tap(h, game, game.selectedCards.front(), false);
        first->canKill = false;
        second->canKill = false;
        if (!fallback.first) {
            fallback = {first, second};
        }
    }
    return fallback.first && select(fallback.first, fallback.second);
}

}  // namespace scripted_player
