// Whole headless turns of the first tavern on a fixed seed (select two cards, preview, confirm,
// resolve, deal), against the same number of bare deals into the one emptied cell, measured in
// the same run on the same board.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/Card.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/App.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "progression/TavernQuestMenuController.h"
#include "run/DevRun.h"
#include "run/GameController.h"
#include "run/InteractionController.h"
#include "shell/GameScenes.h"

namespace {

constexpr int kMaxFrames = 6000;

// The game scene of a stored normal run at its first tavern, with fixed seeds.
struct Scene {
    Scene() {
        platform::AppOptions options;
        options.headless = true;
        folder = std::filesystem::temp_directory_path() / "tarnwick-bench-turns";
        std::filesystem::create_directories(folder);
        options.dataFolder = folder.string();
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

    // Input open after the deal that follows dealsBefore; the first popup is closed on sight.
    bool WaitForInput(std::int32_t dealsBefore = -1) {
        auto ready = [&] {
            return game && game->boardController && game->canTap && !game->cards.empty() &&
                   game->boardController->dealCounter > dealsBefore;
        };
        for (int frame = 0; game && frame < kMaxFrames && !ready(); ++frame) {
            if (game->tavernQuestMenu && game->tavernQuestMenu->isOpen) {
                game->tavernQuestMenu->Close();
            }
            app->StepFrames(1);
        }
        return ready();
    }

    // The card a simple player takes: a monster when there is one (marked to die, as an attack
    // would mark it), else the first card that is not the exit.
    Card* Pick() const {
        for (Card* card : game->cards) {
            if (card->cardClass == Card::CardClass::Monster) {
                return card;
            }
        }
        for (Card* card : game->cards) {
            if (card->cardName != Card::CardName::Exit) {
                return card;
            }
        }
        return nullptr;
    }

    // A neighbour of the first card that may follow it, never the exit.
    Card* PickNeighbour(const Card* first) const {
        for (Card* card : game->cards) {
            if (card != first && card->cardName != Card::CardName::Exit &&
                game->interactionController->CheckIfSelectedCardIsAdjacent(card, first)) {
                return card;
            }
        }
        return nullptr;
    }

    // One whole turn of a two-card path; false when the board could not play one.
    bool PlayTurn() {
        if (!WaitForInput() || !game->interactionController) {
            return false;
        }
        Card* first = Pick();
        Card* second = first ? PickNeighbour(first) : nullptr;
        if (!second) {
            return false;
        }
        InteractionController& input = *game->interactionController;
        for (Card* card : {first, second}) {
            card->canKill = card->cardClass == Card::CardClass::Monster;
            input.selectedCard = card;
            input.StartRoutine(input.CoSelect());
            if (!WaitForInput()) {
                return false;
            }
        }
        if (game->selectedCards.size() != 2) {
            return false;
        }
        const std::int32_t deals = game->boardController->dealCounter;
        input.OnLongPress(second);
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

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_WholeTurn(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        if (!scene.PlayTurn()) {
            state.SkipWithError("the scripted turn could not be played");
            break;
        }
    }
}
BENCHMARK(BM_WholeTurn)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareDeal(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        if (!scene.BareDeal()) {
            state.SkipWithError("the deal could not be played");
            break;
        }
    }
}
BENCHMARK(BM_BareDeal)->Unit(benchmark::kMillisecond)->Iterations(20);

// The console report, plus the mean time of each benchmark for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                std::string name = run.benchmark_name();
                seconds[name.substr(0, name.find('/'))] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    platform::Log::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto turn = reporter.seconds.find("BM_WholeTurn");
    const auto deal = reporter.seconds.find("BM_BareDeal");
    if (turn != reporter.seconds.end() && deal != reporter.seconds.end() && deal->second > 0) {
        std::printf("%.1f turns per second: %.2f x a bare deal\n", 1.0 / turn->second,
                    turn->second / deal->second);
    }
    return 0;
}
