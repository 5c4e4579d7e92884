#pragma once

// A dealt first tavern of a stored normal run on fixed seeds, for the benchmarks that play it:
// the player of tests/support answers every screen, taps cards and plays whole turns.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "data/ExtensionMethods.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/App.h"
#include "platform/EngineRandom.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneManager.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "shell/GameScenes.h"
#include "support/TavernPlayer.h"

namespace bench_scene {

using tavern_player::kMaxFrames;

// The game scene of a stored normal run at its first tavern, with fixed seeds.
struct Scene {
    // Saves written behind, as the game writes them.
    explicit Scene(bool fastForward, bool writeSavesBehind = true) {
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
        platform::PreferenceStore::Get().SetWriteBehind(writeSavesBehind);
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
        // The deal's shuffles and the engine's draws start from the clock in the game: fixed
        // here, every run deals the same board.
        ExtensionMethods::rng = SubtractiveRandom(606);
        platform::EngineRandom::SetSeed(606);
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
        player.emplace(*app, game);
        player->WaitForInput(game && game->boardController ? game->boardController->dealCounter
                                                           : 0);
    }
    ~Scene() {
        player.reset();
        app.reset();
        platform::PreferenceStore::Get().SetWriteBehind(false);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void Load(const std::string& sceneName) {
        auto load = platform::SceneManager::Get().LoadSceneAsync(sceneName);
        for (int frame = 0; frame < kMaxFrames && !load->isDone; ++frame) {
            app->StepFrames(1);
        }
    }

    // The card the benchmarks tap: one the board lets the player take first, never the exit;
    // with wantsDamageDealer, one whose abilities deal damage where the board has one. Found
    // once, on the first dealt board.
    Card* TappedCard(bool wantsDamageDealer) {
        if (tapped || !game) {
            return tapped;
        }
        auto dealsDamage = [](const Card* card) {
            return card->cardAbilities &&
                   std::any_of(card->cardAbilities->begin(), card->cardAbilities->end(),
                               [](const CardAbility& ability) {
                                   return ability.abilityActionType ==
                                              CardAbility::AbilityActionType::DealDamage ||
                                          ability.abilityActionType ==
                                              CardAbility::AbilityActionType::DealRandomDamage;
                               });
        };
        for (const bool damageOnly : {wantsDamageDealer, false}) {
            for (Card* candidate : game->cards) {
                if (candidate->cardName != Card::CardName::Exit && candidate->isFirstSelectable &&
                    (!damageOnly || dealsDamage(candidate))) {
                    tapped = candidate;
                    return tapped;
                }
            }
        }
        if (!game->cards.empty()) {
            tapped = game->cards.front();
        }
        return tapped;
    }

    bool WaitForInput(std::int32_t dealsBefore = -1) {
        return player && player->WaitForInput(dealsBefore);
    }
    void Tap(Card* card, bool select) { player->Tap(card, select); }
    bool SelectTwo() { return player && player->SelectTwo(); }
    bool PlayTurn() { return player && player->PlayTurn(); }
    bool BareDeal() { return player && player->BareDeal(); }

    std::filesystem::path folder;
    std::unique_ptr<platform::App> app;
    GameController* game = nullptr;
    std::optional<tavern_player::Player> player;
    Card* tapped = nullptr;
};

// The program's one scene of the kind, made on first use: a fast-forward one skips the frames
// in which nothing would happen, the other steps every frame as the game does.
inline Scene& TheScene(bool fastForward) {
    if (fastForward) {
        static Scene fast(true);
        return fast;
    }
    static Scene everyFrame(false);
    return everyFrame;
}

}  // namespace bench_scene
