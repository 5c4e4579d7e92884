#include "progression/TavernGenerator.h"

namespace {

// The seeds are drawn in this order; weekly weeks and saved runs rely on it.
void DrawSeeds(TavernData& taverns, SubtractiveRandom& generator) {
    taverns.tavernBonfireRewardSeed = generator.Next(0, 1001);
    taverns.tavernMerchantSeed = generator.Next(0, 1001);
    taverns.tavernTavernRewardSeed = generator.Next(0, 1001);
    taverns.tavernBountyRewardSeed = generator.Next(0, 1001);
    taverns.tavernTreasureSeed = generator.Next(0, 1001);
    taverns.monsterGenerationSeed = generator.Next(0, 1001);
}

}  // namespace

TavernData TavernGenerator::GenerateNextEndlessTavern(const TavernData& previous,
                                                      SubtractiveRandom& generator) {
    TavernData taverns;
    taverns.currentTavernLevel = previous.currentTavernLevel;
    taverns.tavernCompletionOrder = previous.tavernCompletionOrder;
    Tavern next;
    taverns.currentTavernName = next.tavernName;
    taverns.taverns.push_back(next);
    DrawSeeds(taverns, generator);
    return taverns;
}

TavernData TavernGenerator::GenerateFirstTavern(SubtractiveRandom& generator) {
    TavernData taverns;
    taverns.currentTavernLevel = 1;
    Tavern first;
    taverns.currentTavernName = first.tavernName;
    taverns.taverns.push_back(first);
    DrawSeeds(taverns, generator);
    return taverns;
}
