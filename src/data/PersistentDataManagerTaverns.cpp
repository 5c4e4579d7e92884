// The progress store's tavern sets: the generator's entry points with the game database's
// tables.

#include <memory>
#include <vector>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "platform/Log.h"
#include "progression/TavernGenerator.h"
#include "run/GameBoardState.h"

namespace {

// The database's tables; empty ones (every tavern then goes without, logged) when there is no
// database.
TavernTables DatabaseTables() {
    static const std::vector<TreasureEvent> noTreasureEvents;
    static const std::vector<TavernQuest> noQuests;
    static const std::vector<TavernTrait> noTraits;
    if (const GameDataManager* database = GameDataManager::Instance()) {
        return {database->treasureEventDatabase, database->tavernQuestDatabase,
                database->tavernTraitDatabase};
    }
    platform::Log::Error("tavern set: there is no game database to draw from");
    return {noTreasureEvents, noQuests, noTraits};
}

// A generator seeded from the clock, its seed logged.
SubtractiveRandom LoggedClockGenerator(const char* what) {
    const std::int32_t seed = SubtractiveRandom::TickCount();
    platform::Log::Message("{} drawn from seed {}", what, seed);
    return SubtractiveRandom(seed);
}

}  // namespace

TavernData PersistentDataManager::GenerateTavern(SubtractiveRandom& tavernSeed) const {
    return TavernGenerator::GenerateTavern(tavernSeed, DatabaseTables(),
                                           generalSaveData.hasCompletedFirstGame);
}

TavernData PersistentDataManager::GenerateFirstEndlessTavern() const {
    SubtractiveRandom generator = LoggedClockGenerator("first endless tavern");
    return TavernGenerator::GenerateFirstEndlessTavern(generator, DatabaseTables());
}

void PersistentDataManager::GenerateNextEndlessTavern(bool /*isFirstTavern*/) {
    SubtractiveRandom generator = LoggedClockGenerator("next endless tavern");
    const TavernData previous = currentTaverns ? *currentTaverns : TavernData{};
    endlessGameData.taverns = std::make_shared<TavernData>(
        TavernGenerator::GenerateNextEndlessTavern(previous, generator, DatabaseTables()));
}

void PersistentDataManager::GenerateNewTaverns(GameBoardState::GameMode gameMode,
                                               std::int32_t seed) {
    SubtractiveRandom generator =
        seed == 0 ? LoggedClockGenerator("tavern set") : SubtractiveRandom(seed);
    switch (gameMode) {
        case GameBoardState::GameMode::endless:
            endlessGameData.taverns = std::make_shared<TavernData>(
                TavernGenerator::GenerateFirstEndlessTavern(generator, DatabaseTables()));
            break;
        case GameBoardState::GameMode::weekly:
            weeklyTavernWendlData.taverns = std::make_shared<TavernData>(GenerateTavern(generator));
            break;
        case GameBoardState::GameMode::normal:
            normalGameData.taverns = std::make_shared<TavernData>(GenerateTavern(generator));
            break;
        default:
            break;
    }
}
