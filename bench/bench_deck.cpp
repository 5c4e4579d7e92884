// Generating the monsters of a tavern deck (a fresh pool of ten neutral monsters chosen and
// raised from the shipped card database, then the top-up taken from it) against deep copies of
// the same number of deck entries, measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "board/BoardController.h"
#include "board/DeckController.h"
#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/VectorExtensionMethods.h"
#include "platform/App.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "run/GameController.h"

namespace {

// A headless engine with the progress store, the shipped database and a third-level tavern.
struct Scene {
    Scene() {
        platform::AppOptions options;
        options.headless = true;
        folder = std::filesystem::temp_directory_path() / "tarnwick-bench-deck";
        std::filesystem::create_directories(folder);
        options.dataFolder = folder.string();
        app = std::make_unique<platform::App>(options);
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        progress = root.CreateChild<PersistentDataManager>();
        database = root.CreateChild<GameDataManager>();
        database->progressStoreIsInit = [] { return false; };
        if (auto text = GameDataManager::ReadGameDataFile(GameDataManager::DefaultGameDataPath())) {
            database->gameDataJson = *text;
            database->ParseGameData();
            database->CreateGameData();
        }
        game = root.CreateChild<GameController>();
        board = root.CreateChild<BoardController>();
        game->boardController = board;
        deck = board->CreateChild<DeckController>();
        board->deckController = deck;
        if (!database->playerDecks.empty()) {
            *progress->currentPlayerDeck = database->playerDecks[0];
        }
        Tavern tavern;
        progress->currentTaverns->taverns = {tavern};
        progress->currentTaverns->currentTavernLevel = 3;
        progress->generalSaveData.hasCompletedFirstGame = true;
        game->SeedRandomStreams(1, 2, 3, 4, 5, 606);
    }
    ~Scene() {
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // One tavern's monster top-up from an empty pool, to the end of the routine.
    std::vector<DeckData> Generate() {
        deck->neutralMonsterPool.clear();
        game->deck.clear();
        std::vector<DeckData> generated;
        platform::RoutineHandle handle = deck->StartRoutine(deck->CoGenerateNextCards(
            [&](std::vector<DeckData> cards) { generated = std::move(cards); }));
        while (handle.IsRunning()) {
            app->StepFrames(1);
        }
        return generated;
    }

    std::filesystem::path folder;
    std::unique_ptr<platform::App> app;
    PersistentDataManager* progress = nullptr;
    GameDataManager* database = nullptr;
    GameController* game = nullptr;
    BoardController* board = nullptr;
    DeckController* deck = nullptr;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

std::size_t generatedCount = 0;

void BM_GenerateTavernDeck(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        std::vector<DeckData> generated = scene.Generate();
        generatedCount = generated.size();
        benchmark::DoNotOptimize(generated);
    }
}
BENCHMARK(BM_GenerateTavernDeck)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// The same number of deck entries deep-copied, as every hand-over of a card does.
void BM_CopyDeckData(benchmark::State& state) {
    Scene& scene = TheScene();
    const std::vector<DeckData> source = scene.Generate();
    for (auto _ : state) {
        std::vector<DeckData> copies;
        copies.reserve(source.size());
        for (const DeckData& entry : source) {
            copies.push_back(VectorExtensionMethods::Clone(entry));
        }
        benchmark::DoNotOptimize(copies);
    }
}
BENCHMARK(BM_CopyDeckData)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    const auto seconds = RunBenchmarks(argc, argv);
    if (!seconds) {
        return 1;
    }

    const auto generate = seconds->find("BM_GenerateTavernDeck");
    const auto copy = seconds->find("BM_CopyDeckData");
    if (generate != seconds->end() && copy != seconds->end()) {
        std::printf("%zu monsters generated: %.2f x deep-copying as many deck entries\n",
                    generatedCount, generate->second / copy->second);
    }
    return 0;
}
