#pragma once

// A player of a dealt tavern for the tests and benchmarks that play whole turns: answers every
// screen that opens, taps cards and waits for the game on the App's clock. Knows nothing of
// the test framework, so that the benchmarks drive the game the same way.

#include <cstdint>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "platform/App.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "run/GameBoardState.h"
#include "run/InteractionController.h"
#include "view/StandInMenu.h"

namespace tavern_player {

// Frames a wait may take before the player gives up.
constexpr int kMaxFrames = 20000;

// The player answers every stand-in screen of the scene that is open (the popup, the bonfire,
// the warning), found among the screens that exist rather than by a walk of the whole scene.
inline void CloseScreens() {
    const platform::SceneObject* scene = &platform::SceneManager::Get().sceneRoot();
    std::vector<platform::ObjectRef<StandInMenu>> open;
    for (StandInMenu* menu : StandInMenu::All()) {
        if (menu->isOpen) {
            open.emplace_back(menu);
        }
    }
    for (const auto& ref : open) {
        StandInMenu* menu = ref.Get();
        const platform::SceneObject* above = menu;
        while (above && above != scene) {
            above = above->parent();
        }
        if (menu && menu->isOpen && above) {
            menu->Close();
        }
    }
}

class Player {
public:
    Player(platform::App& gameApp, GameBoardState* controlled) : app(gameApp), game(controlled) {}

    GameBoardState* controller() const { return game; }

    // Input open after the deal that follows dealsBefore (any deal when it is negative); the
    // screens are answered on sight.
    bool WaitForInput(std::int32_t dealsBefore = -1) {
        auto ready = [&] {
            return game && game->boardController && game->canTap && !game->cards.empty() &&
                   game->boardController->dealCounter > dealsBefore;
        };
        for (int frame = 0; game && frame < kMaxFrames && !ready(); ++frame) {
            CloseScreens();
            app.StepFrames(1);
        }
        return ready();
    }

    // Taps the card and waits until the tap has been handled.
    void Tap(Card* card, bool select) {
        InteractionController& input = *game->interactionController;
        input.selectedCard = card;
        input.StartRoutine(select ? input.CoSelect() : input.CoDeSelect());
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            app.StepFrames(1);
            if (game->canTap) {
                return;
            }
        }
    }

    // Selects two neighbouring cards, a monster first where the rules allow, never the exit;
    // false when no such path is accepted.
    bool SelectTwo() {
        InteractionController& input = *game->interactionController;
        auto isExit = [](const Card* card) { return card->cardName == Card::CardName::Exit; };
        for (const bool monstersFirst : {true, false}) {
            const std::vector<Card*> board = game->cards;
            for (Card* first : board) {
                if (isExit(first) ||
                    (monstersFirst && first->cardClass != Card::CardClass::Monster)) {
                    continue;
                }
                for (Card* second : board) {
                    if (second == first || isExit(second) ||
                        !input.CheckIfSelectedCardIsAdjacent(second, first)) {
                        continue;
                    }
                    first->canKill = first->cardClass == Card::CardClass::Monster;
                    second->canKill = second->cardClass == Card::CardClass::Monster;
                    Tap(first, true);
                    if (game->selectedCards.size() == 1) {
                        Tap(second, true);
                    }
                    if (game->selectedCards.size() == 2) {
                        return true;
                    }
                    if (!game->selectedCards.empty()) {
                        Tap(game->selectedCards.front(), false);
                    }
                    first->canKill = second->canKill = false;
                }
            }
        }
        return false;
    }

    // One whole turn of a two-card path, the path confirmed, until input opens after the
    // deal; false when the board could not play one. The player drinks back to full health
    // first, so that long runs of turns never end the run.
    bool PlayTurn() {
        if (!WaitForInput() || !game->interactionController || !game->playerCard) {
            return false;
        }
        if (game->playerCard->currentCardData) {
            game->playerCard->health = game->playerCard->currentCardData->maxHealth;
        }
        if (!SelectTwo()) {
            return false;
        }
        const std::int32_t deals = game->boardController->dealCounter;
        game->interactionController->OnLongPress(game->selectedCards.back());
        return WaitForInput(deals);
    }

    // Empties one cell as a discard would and deals into it.
    bool BareDeal() {
        if (!WaitForInput() || game->cards.empty() || !game->boardController) {
            return false;
        }
        Card* card = game->cards.front();
        game->cardGrid[static_cast<std::size_t>(card->x)][static_cast<std::size_t>(card->y)] =
            nullptr;
        std::erase(game->cards, card);
        game->deck.push_back(DeckData{card->cardID, *card->currentCardData, *card->originalCardData,
                                      card->hexCardData});
        platform::ObjectPool::Get("Game").Despawn(card);
        game->canTap = false;
        BoardController& board = *game->boardController;
        const std::int32_t deals = board.dealCounter;
        board.StartRoutine(board.CoDeal(true));
        return WaitForInput(deals);
    }

private:
    platform::App& app;
    GameBoardState* game = nullptr;
};

}  // namespace tavern_player
