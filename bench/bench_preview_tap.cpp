// One tap of the selection preview on a dealt tavern: a card is added to the path, the board
// previews the turn and the next cards' damage, and the card is taken back, each half stepped
// until input opens again. Reported in CPU time against a bare target filtering of one ability
// on the same board, and against a frame of the same board at rest, so that what the tap's
// frames cost by themselves can be told from the tap's own work.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "BenchScene.h"
#include "RatioReporter.h"
#include "abilities/CardAbilityController.h"
#include "platform/Time.h"

namespace {

Card* TappedCard(bench_scene::Scene& scene) {
    return scene.TappedCard(true);
}

// The frames one tap took, averaged over the last run of the tap benchmark.
double framesPerTap = 0;

void PreviewTap(benchmark::State& state) {
    bench_scene::Scene& scene = bench_scene::TheScene(true);
    if (!scene.game || !scene.WaitForInput()) {
        state.SkipWithError("no dealt board");
        return;
    }
    Card* card = TappedCard(scene);
    const std::int64_t framesBefore = platform::Time::frameCount();
    for (auto _ : state) {
        scene.Tap(card, true);
        scene.Tap(card, false);
    }
    framesPerTap = static_cast<double>(platform::Time::frameCount() - framesBefore) /
                   static_cast<double>(state.iterations());
    state.counters["frames"] = framesPerTap;
}

void IdleFrame(benchmark::State& state) {
    bench_scene::Scene& scene = bench_scene::TheScene(true);
    if (!scene.game || !scene.WaitForInput()) {
        state.SkipWithError("no dealt board");
        return;
    }
    for (auto _ : state) {
        scene.app->StepFrames(1);
    }
}

void FilterCall(benchmark::State& state) {
    bench_scene::Scene& scene = bench_scene::TheScene(true);
    if (!scene.game || !scene.WaitForInput()) {
        state.SkipWithError("no dealt board");
        return;
    }
    Card* card = TappedCard(scene);
    if (!card->cardAbilities || card->cardAbilities->empty() || !card->cardAbilityController) {
        state.SkipWithError("the tapped card has no ability");
        return;
    }
    const CardAbility& ability = card->cardAbilities->front();
    for (auto _ : state) {
        benchmark::DoNotOptimize(card->cardAbilityController->GetFilteredTargetCards(
            scene.game->cards, ability, CardAbility::AbilityTrigger::OnSelect, false));
    }
}

BENCHMARK(FilterCall)->Name("BM_FilterCall")->Unit(benchmark::kMicrosecond);
BENCHMARK(IdleFrame)->Name("BM_IdleFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(PreviewTap)->Name("BM_PreviewTap")->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

int main(int argc, char** argv) {
    const auto times = RunBenchmarkTimes(argc, argv);
    if (!times) {
        return 1;
    }
    const auto& cpu = times->cpuSeconds;
    const auto filter = cpu.find("BM_FilterCall");
    const auto frame = cpu.find("BM_IdleFrame");
    const auto tap = cpu.find("BM_PreviewTap");
    if (filter == cpu.end() || frame == cpu.end() || tap == cpu.end() || filter->second <= 0) {
        return 0;
    }
    const double tapUs = tap->second * 1e6;
    const double frameUs = frame->second * 1e6;
    std::printf(
        "a preview tap (add, preview, take back): %.1f us of CPU (%.1f us wall) in %.1f frames; "
        "a bare filter call: %.2f us; %.0f x\n",
        tapUs, times->seconds.at("BM_PreviewTap") * 1e6, framesPerTap, filter->second * 1e6,
        tap->second / filter->second);
    std::printf(
        "a frame of the board at rest: %.1f us; the tap less its frames at rest: %.1f us "
        "(%.0f x the filter call)\n",
        frameUs, tapUs - framesPerTap * frameUs,
        (tap->second - framesPerTap * frame->second) / filter->second);
    return 0;
}
