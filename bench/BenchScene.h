#pragma once

// A dealt first tavern of a stored normal run on fixed seeds, for the benchmarks that play it:
// the player answers every screen, taps cards and plays whole turns.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/App.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "shell/GameScenes.h"
#include "view/StandInMenu.h"

namespace bench_scene {

constexpr int kMaxFrames = 6000;

// The game scene of a stored normal run at its first tavern, with fixed seeds.
struct Scene {
    explicit Scene(bool fastForward) {
        platform::AppOptions options;
        options.headless = true;
        folder = std::filesystem::temp_directory_path() /
                 ("tarnwick-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        options.dataFolder = folder.string();
        // Both sides measure the game's work; drawing the frames is left out of both.
        options.renderEveryFrame = false;
        options.fastForward = fastForward;
        app = std::make_unique<platform::App>(options);
        RegisterGameScenes();
        Load("SplashScene");
        app->Advance(1.2);
        for (int frame = 0; frame < kMaxFrames && !(GameDataManager::Instance() &&
                                                    GameDataManager::Instance()->dataIsLoaded);
             ++frame) {
            app->StepFrames(1);
        }
        PersistentDataManager* progress = PersistentDataManager::Instance();
        GameDataManager* database = GameDataManager::Instance();
        if (!progress || !database ||
            !DevRun::PrepareNormalRun(Character::CharacterName::Rogue, *progress, *database)) {
            return;
        }
        TavernData& taverns = *progress->normalGameData.taverns;
        taverns.tavernMerchantSeed = 1;
        taverns.tavernBonfireRewardSeed = 2;
        taverns.tavernTavernRewardSeed = 3;
        taverns.tavernBountyRewardSeed = 4;
        taverns.tavernTreasureSeed = 5;
        taverns.monsterGenerationSeed = 606;
        progress->generalSaveData.hasCompletedFirstGame = true;
        Load("GameScene");
        app->StepFrames(1);
        game = GameController::Instance();
        WaitForInput(game && game->boardController ? game->boardController->dealCounter : 0);
    }
    ~Scene() {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Load(const std::string& sceneName) {
        auto load = platform::SceneManager::Get().LoadSceneAsync(sceneName);
        for (int frame = 0; frame < kMaxFrames && !load->isDone; ++frame) {
            app->StepFrames(1);
        }
    }

    // The player answers every screen of the scene that opens (the popup, the bonfire, the
    // warning), found among the stand-in screens rather than by a walk of the whole scene.
    static void CloseScreens() {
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

    // Input open after the deal that follows dealsBefore; the first popup is closed on sight.
    bool WaitForInput(std::int32_t dealsBefore = -1) {
        auto ready = [&] {
            return game && game->boardController && game->canTap && !game->cards.empty() &&
                   game->boardController->dealCounter > dealsBefore;
        };
        for (int frame = 0; game && frame < kMaxFrames && !ready(); ++frame) {
            CloseScreens();
            app->StepFrames(1);
        }
        return ready();
    }

    // Taps the card and waits until the tap has been handled.
    void Tap(Card* card, bool select) {
        InteractionController& input = *game->interactionController;
        input.selectedCard = card;
        input.StartRoutine(select ? input.CoSelect() : input.CoDeSelect());
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            app->StepFrames(1);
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

    // One whole turn of a two-card path; false when the board could not play one. The player
    // drinks back to full health first, so that twenty turns never end the run.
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

    std::filesystem::path folder;
    std::unique_ptr<platform::App> app;
    GameController* game = nullptr;
};

}  // namespace bench_scene
