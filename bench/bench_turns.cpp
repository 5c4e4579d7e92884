// Whole headless turns of the first tavern on a fixed seed (select two cards, preview, confirm,
// resolve, deal), on the fast-forward clock and frame by frame, against the same number of
// bare deals into the one emptied cell, measured in the same run on the same board. The
// fast-forward turn is played twice: with the combat effects (floaters, particles, bolts,
// shards, coins) running, and with their templates swapped for empty objects, which the game
// spawns nothing of.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "BenchScene.h"
#include "RatioReporter.h"
#include "platform/ObjectPool.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"

namespace {

// Every allocation of the program, on any thread (the save's writer among them).
std::atomic<std::uint64_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

// The blocks come from malloc above, which GCC cannot see through operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept {
    std::free(block);
}
#pragma GCC diagnostic pop

void operator delete(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

namespace {

using bench_scene::Scene;

// One App at a time: the scene of the other clock goes first. Dropped by main before the
// engine's own statics go.
std::unique_ptr<Scene> currentScene;

// The pool's templates of what the rules ask the views to show when something hits, heals or
// breaks: drawing only, so a turn plays the same without them.
constexpr const char* kCombatEffects[] = {
    "Floater",
    "PathParticle",
    "CoinAnimation",
    "BoltAnimation",
    "PhysicalAttackParticle",
    "FireAttackParticle",
    "LightningAttackParticle",
    "IceAttackParticle",
    "StatusEffectParticle",
    "Debris",
    "BossTooth",
};

void SilenceCombatEffects() {
    platform::ObjectPool& pool = platform::ObjectPool::Get("Game");
    for (const char* name : kCombatEffects) {
        // An object of another type than the one asked for is handed back at once: the
        // effect is not shown.
        pool.RegisterTemplate(name,
                              [name] { return std::make_unique<platform::SceneObject>(name); });
    }
}

Scene& TheScene(bool fastForward, bool effects = true) {
    static bool sceneFastForward = false;
    static bool sceneEffects = true;
    if (!currentScene || sceneFastForward != fastForward || sceneEffects != effects) {
        currentScene.reset();
        currentScene = std::make_unique<Scene>(fastForward);
        if (!effects) {
            SilenceCombatEffects();
        }
        sceneFastForward = fastForward;
        sceneEffects = effects;
    }
    return *currentScene;
}

// Each turn's frames, the fixed steps of game time they cover, its allocations (those of the
// save's writer with them), and the store's disk syncs (a save written behind counts when its
// writer syncs, so the figure is a mean over the run, not exact per turn).
void PlayTurns(benchmark::State& state, bool fastForward, bool effects = true) {
    Scene& scene = TheScene(fastForward, effects);
    const std::int64_t framesBefore = scene.app->framesRun();
    const std::int64_t stepsBefore = platform::Time::frameCount();
    const std::uint64_t syncsBefore = platform::PreferenceStore::SyncCount();
    const std::uint64_t allocationsBefore = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        if (!scene.PlayTurn()) {
            state.SkipWithError("the scripted turn could not be played");
            break;
        }
    }
    platform::PreferenceStore::Get().WaitForWrites();
    const auto perTurn = [](auto total) {
        return benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
    };
    // The frames the App ran for a turn: what fast-forward leaves of the turn's steps.
    state.counters["frames"] = perTurn(scene.app->framesRun() - framesBefore);
    state.counters["steps"] = perTurn(platform::Time::frameCount() - stepsBefore);
    state.counters["syncs"] = perTurn(platform::PreferenceStore::SyncCount() - syncsBefore);
    state.counters["allocs"] =
        perTurn(allocations.load(std::memory_order_relaxed) - allocationsBefore);
}

void BM_WholeTurnEveryFrame(benchmark::State& state) {
    PlayTurns(state, false);
}
BENCHMARK(BM_WholeTurnEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_BareDealEveryFrame(benchmark::State& state) {
    Scene& scene = TheScene(false);
    for (auto _ : state) {
        if (!scene.BareDeal()) {
            state.SkipWithError("the deal could not be played");
            break;
        }
    }
}
BENCHMARK(BM_BareDealEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WholeTurnFastForward(benchmark::State& state) {
    PlayTurns(state, true);
}
BENCHMARK(BM_WholeTurnFastForward)->Unit(benchmark::kMicrosecond)->Iterations(400);

void BM_WholeTurnFastForwardWithoutEffects(benchmark::State& state) {
    PlayTurns(state, true, false);
}
BENCHMARK(BM_WholeTurnFastForwardWithoutEffects)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace

int main(int argc, char** argv) {
    const auto times = RunBenchmarkTimes(argc, argv);
    currentScene.reset();
    if (!times) {
        return 1;
    }
    auto mean = [&](const std::string& name) { return SecondsOf(times->seconds, name); };
    auto cpu = [&](const std::string& name) { return SecondsOf(times->cpuSeconds, name); };
    const double everyFrame = mean("BM_WholeTurnEveryFrame");
    const double deal = mean("BM_BareDealEveryFrame");
    const double fastForward = mean("BM_WholeTurnFastForward");
    const double fastForwardCpu = cpu("BM_WholeTurnFastForward");
    const double withoutEffectsCpu = cpu("BM_WholeTurnFastForwardWithoutEffects");
    if (everyFrame > 0 && deal > 0) {
        std::printf("every frame: %.1f turns per second, %.2f x a bare deal\n", 1.0 / everyFrame,
                    everyFrame / deal);
    }
    if (fastForward > 0 && everyFrame > 0) {
        std::printf("fast-forward: %.1f turns per second, %.1f x faster than every frame\n",
                    1.0 / fastForward, everyFrame / fastForward);
    }
    if (fastForwardCpu > 0) {
        std::printf("fast-forward by the game thread's CPU: %.1f turns per second\n",
                    1.0 / fastForwardCpu);
    }
    if (fastForwardCpu > 0 && withoutEffectsCpu > 0) {
        std::printf(
            "fast-forward without the combat effects: %.1f turns per second by CPU; with them a "
            "turn costs %.2f x\n",
            1.0 / withoutEffectsCpu, fastForwardCpu / withoutEffectsCpu);
    }
    return 0;
}
