// One tap of the selection preview on a dealt tavern: a card is added to the path, the board
// previews the turn and the next cards' damage, and the card is taken back. Reported against a
// bare target filtering of one ability on the same board.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "BenchScene.h"
#include "RatioReporter.h"
#include "abilities/CardAbilityController.h"

namespace {

using bench_scene::Scene;

Scene& TheScene() {
    static Scene scene(true);
    return scene;
}

// A card the board lets the player take that is not the exit, a damage dealer where there is
// one.
Card* TappedCard(Scene& scene) {
    static Card* card = nullptr;
    if (card) {
        return card;
    }
    for (const bool wantsDamage : {true, false}) {
        for (Card* candidate : scene.game->cards) {
            const bool dealsDamage =
                candidate->cardAbilities &&
                std::any_of(candidate->cardAbilities->begin(), candidate->cardAbilities->end(),
                            [](const CardAbility& ability) {
                                return ability.abilityActionType ==
                                           CardAbility::AbilityActionType::DealDamage ||
                                       ability.abilityActionType ==
                                           CardAbility::AbilityActionType::DealRandomDamage;
                            });
            if (candidate->cardName != Card::CardName::Exit && candidate->isFirstSelectable &&
                (dealsDamage || !wantsDamage)) {
                card = candidate;
                return card;
            }
        }
    }
    if (!scene.game->cards.empty()) {
        card = scene.game->cards.front();
    }
    return card;
}

void PreviewTap(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.game || !scene.WaitForInput()) {
        state.SkipWithError("no dealt board");
        return;
    }
    Card* card = TappedCard(scene);
    for (auto _ : state) {
        scene.Tap(card, true);
        scene.Tap(card, false);
    }
}

void FilterCall(benchmark::State& state) {
    Scene& scene = TheScene();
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
BENCHMARK(PreviewTap)->Name("BM_PreviewTap")->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    const auto seconds = RunBenchmarks(argc, argv);
    if (!seconds) {
        return 1;
    }
    const auto filter = seconds->find("BM_FilterCall");
    const auto tap = seconds->find("BM_PreviewTap");
    if (filter != seconds->end() && tap != seconds->end() && filter->second > 0) {
        std::printf(
            "a preview tap (add, preview, take back): %.1f us; a bare filter call: %.2f us; "
            "%.0f x\n",
            tap->second * 1e6, filter->second * 1e6, tap->second / filter->second);
    }
    return 0;
}
