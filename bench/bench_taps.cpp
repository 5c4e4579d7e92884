// A player tapping one card of a dealt tavern on and off, 10,000 taps in all: the cost of the
// last thousand taps against the first thousand (the same when nothing is left behind), and
// what the board holds at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <numeric>
#include <string>

#include "BenchScene.h"
#include "RatioReporter.h"
#include "platform/ObjectPool.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace {

using bench_scene::Scene;

Scene& TheScene() {
    return bench_scene::TheScene(false);
}

int CountObjects(const platform::SceneObject& object) {
    int count = 1;
    for (const auto& child : object.children()) {
        count += CountObjects(*child);
    }
    return count;
}

// What the board holds between taps: the same after the first thousand and after all ten
// thousand when a select and its undo leave nothing behind.
struct Holdings {
    int objects = 0;
    int routines = 0;
    int tweens = 0;
    std::size_t queuedFloaters = 0;
    int floatersOut = 0;
    std::size_t records = 0;
    std::size_t selectionNotes = 0;
};

Holdings Count(const GameController& game) {
    Holdings held;
    for (const Card* card : game.cards) {
        held.records += card->affectedCards.size() + card->affectedByCards.size() +
                        card->damageRecievedThisTurn.size() + card->energyChangedThisTurn.size();
    }
    platform::SceneManager& scenes = platform::SceneManager::Get();
    held.objects = CountObjects(scenes.sceneRoot()) + CountObjects(scenes.persistentRoot());
    held.routines = platform::RoutineRunner::Get().Count();
    held.tweens = platform::TweenManager::Get().Count();
    held.queuedFloaters = game.floaterDatas.size();
    held.floatersOut = platform::ObjectPool::Get("Game").CountSpawned("Floater");
    held.selectionNotes = game.selectionJournal.Depth();
    return held;
}

void Print(const char* when, const Holdings& held) {
    std::printf(
        "%s: %d scene objects, %d routines, %d tweens, %zu queued floaters (%d floaters out), "
        "%zu card records, %zu selections with notes\n",
        when, held.objects, held.routines, held.tweens, held.queuedFloaters, held.floatersOut,
        held.records, held.selectionNotes);
}

Holdings afterFirstThousand;

void Taps(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.game || !scene.WaitForInput()) {
        state.SkipWithError("no dealt board");
        return;
    }
    Card* card = scene.TappedCard(false);
    for (auto _ : state) {
        scene.Tap(card, scene.game->selectedCards.empty());
    }
}

void FirstTaps(benchmark::State& state) {
    Taps(state);
    if (TheScene().game) {
        afterFirstThousand = Count(*TheScene().game);
    }
}

BENCHMARK(FirstTaps)->Name("BM_FirstThousandTaps")->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(Taps)->Name("BM_MiddleTaps")->Unit(benchmark::kMicrosecond)->Iterations(8000);
BENCHMARK(Taps)->Name("BM_LastThousandTaps")->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    const auto seconds = RunBenchmarks(argc, argv);
    if (!seconds) {
        return 1;
    }
    const auto first = seconds->find("BM_FirstThousandTaps");
    const auto last = seconds->find("BM_LastThousandTaps");
    if (first != seconds->end() && last != seconds->end() && first->second > 0) {
        std::printf("a tap: %.1f us at the first thousand, %.1f us at the last: %.2f x\n",
                    first->second * 1e6, last->second * 1e6, last->second / first->second);
    }
    if (GameController* game = TheScene().game) {
        Print("after 1,000 taps", afterFirstThousand);
        Print("after 10,000 taps", Count(*game));
    }
    return 0;
}
