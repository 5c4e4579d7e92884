// One snapshot save of a dealt first tavern (the run's snapshot and the whole progress entry
// written to the player's store), written and synced before it returns, against the same save
// written behind (the frame's share: the texts made, the file handed to the store's writer) and
// against one written behind and waited for, in the same run. Wall time includes the disk's
// waits; CPU time is the calling thread's. Each also counts, per save, the disk syncs and the
// texts of the progress entry made again and kept from the save before. The turn saves change
// the run first as a turn does, so that what a save makes again is what a turn changed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "RatioReporter.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "data/RecordTexts.h"
#include "online/GameSaveManager.h"
#include "platform/PreferenceStore.h"

namespace {

using bench_scene::Scene;

std::unique_ptr<Scene> currentScene;

Scene& TheScene() {
    if (!currentScene) {
        currentScene = std::make_unique<Scene>(true);
    }
    return *currentScene;
}

// What a turn changes before its save, more or less: a board card's health, a card drawn from
// the pile onto the discard (and back at the next turn), the tavern's score.
void PlayATurn(GameController& game, std::int64_t turn) {
    const bool odd = turn % 2 != 0;
    if (!game.cards.empty()) {
        Card* card = game.cards[static_cast<std::size_t>(turn) % game.cards.size()];
        card->health += odd ? -1 : 1;
    }
    std::vector<DeckData>& from = odd ? game.discard : game.deck;
    std::vector<DeckData>& to = odd ? game.deck : game.discard;
    if (!from.empty()) {
        to.push_back(std::move(from.back()));
        from.pop_back();
    }
    ++game.currentTavernScore;
}

void Save(benchmark::State& state, bool behind, bool wait, bool turns = false) {
    Scene& scene = TheScene();
    GameSaveManager* saves = GameSaveManager::Instance();
    if (!scene.game || !saves) {
        state.SkipWithError("no dealt tavern");
        return;
    }
    platform::PreferenceStore& store = platform::PreferenceStore::Get();
    store.SetWriteBehind(behind);
    store.WaitForWrites();
    const std::uint64_t syncsBefore = platform::PreferenceStore::SyncCount();
    const record_texts::Counts textsBefore = PersistentDataManager::Instance()->textCounts();
    std::int64_t turn = 0;
    for (auto _ : state) {
        if (turns) {
            PlayATurn(*scene.game, turn++);
        }
        saves->SaveGameWithActiveGame(true);
        if (wait) {
            store.WaitForWrites();
        }
    }
    store.WaitForWrites();
    const auto perSave = [&state](double count) {
        return benchmark::Counter(count / static_cast<double>(state.iterations()));
    };
    const record_texts::Counts texts = PersistentDataManager::Instance()->textCounts();
    state.counters["syncs"] =
        perSave(static_cast<double>(platform::PreferenceStore::SyncCount() - syncsBefore));
    // Texts made again, and texts kept, in a save.
    state.counters["made"] = perSave(static_cast<double>(texts.made - textsBefore.made));
    state.counters["kept"] = perSave(static_cast<double>(texts.kept - textsBefore.kept));
}

void BM_SnapshotSaveSynced(benchmark::State& state) {
    Save(state, false, false);
}
BENCHMARK(BM_SnapshotSaveSynced)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SnapshotSaveWrittenBehind(benchmark::State& state) {
    Save(state, true, false);
}
BENCHMARK(BM_SnapshotSaveWrittenBehind)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_TurnSaveSynced(benchmark::State& state) {
    Save(state, false, false, true);
}
BENCHMARK(BM_TurnSaveSynced)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_TurnSaveWrittenBehind(benchmark::State& state) {
    Save(state, true, false, true);
}
BENCHMARK(BM_TurnSaveWrittenBehind)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SnapshotSaveWrittenBehindAndWaitedFor(benchmark::State& state) {
    Save(state, true, true);
}
BENCHMARK(BM_SnapshotSaveWrittenBehindAndWaitedFor)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    const auto seconds = RunBenchmarks(argc, argv);
    currentScene.reset();
    if (!seconds) {
        return 1;
    }
    auto mean = [&](const std::string& name) { return SecondsOf(*seconds, name); };
    const double synced = mean("BM_SnapshotSaveSynced");
    const double behind = mean("BM_SnapshotSaveWrittenBehind");
    const double waited = mean("BM_SnapshotSaveWrittenBehindAndWaitedFor");
    constexpr double kTarget = 1e-3;
    if (synced > 0 && behind > 0) {
        std::printf("synced: %.3f ms a save (%.2f x the 1 ms target)\n", synced * 1e3,
                    synced / kTarget);
        std::printf(
            "written behind: %.3f ms of the frame a save (%.2f x the target), %.1f x "
            "less than synced\n",
            behind * 1e3, behind / kTarget, synced / behind);
    }
    const double turnSynced = mean("BM_TurnSaveSynced");
    const double turnBehind = mean("BM_TurnSaveWrittenBehind");
    if (turnSynced > 0 && turnBehind > 0) {
        std::printf(
            "after a turn's changes: synced %.3f ms (%.2f x the target), written behind %.3f "
            "ms of the frame (%.2f x the target)\n",
            turnSynced * 1e3, turnSynced / kTarget, turnBehind * 1e3, turnBehind / kTarget);
    }
    if (waited > 0 && synced > 0) {
        std::printf("written behind and waited for: %.3f ms (%.2f x synced)\n", waited * 1e3,
                    waited / synced);
    }
    return 0;
}
