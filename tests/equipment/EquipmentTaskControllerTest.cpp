/*
 * Checks which task counters are cleared when a tavern starts and which when a turn ends. One
 * table pairs each counter, as a pointer to member, with both expectations; a parameterised test
 * runs each row through ResetTaskTracker and then SetupTaskTracker, and a last test checks the
 * starting values. The controller is used on its own here, without a running game.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "equipment/EquipmentTaskController.h"

namespace {

using Counter = std::int32_t EquipmentTaskController::*;

// The pointer to member lets one test body reach any counter through tasks.*c.counter. The name
// labels the case in the test output and has to be unique.
struct CounterCase {
    std::string name;
    Counter counter;
    bool zeroedAtTavernStart;
    bool zeroedAtTurnEnd;
};

// Every counter with what the tavern start and the turn end do to it.
const std::vector<CounterCase>& Counters() {
    using T = EquipmentTaskController;
    // Two counters are cleared by both events, fourteen by the tavern start alone and seven by
    // neither. The list is static, so the returned reference stays valid.
    static const std::vector<CounterCase> cases = {
        {"BleedThisTurn", &T::amountOfMonstersWithBleedThisTurn, true, true},
        {"DefeatedWithBleed", &T::amountOfMonstersDefeatedWithBleed, true, false},
        {"HealthFromBleedDefeats", &T::amountOfHealthReplenishedByDefeatedMonstersWithBleed, true,
         false},
        {"BleedOnTurnStart", &T::amountOfMonsterWithBleedOnTurnStart, true, false},
        {"CardsBurned", &T::amountOfCardsBurned, true, false},
        {"FireDamageFromBurn", &T::amountOfFireDamageFromBurn, true, false},
        {"EnergyFromBurnedCards", &T::amountOfEnergyFromBurnedCards, true, false},
        {"DefeatedByBurn", &T::amountOfMonstersDefeatedByBurn, true, false},
        {"FrozenSelectedSurvived", &T::amountOfMonstersSelectedWithFreezeThatDidNotDie, true,
         false},
        {"EnergyFromFrozen", &T::amountOfEnergyReplenishedByGainingItFromFrozenMonsters, true,
         false},
        {"FrozenDefeated", &T::amountOfMonsterDefeatedThatAreFrozen, true, false},
        {"FrozenWithoutCards", &T::amountOfMonstersFrozenWithoutCards, true, false},
        {"ShockedCards", &T::amountOfShockedCards, false, false},
        {"EnergyGainedThisTurn", &T::amountOfEnergyGainedThisTurn, true, true},
        {"LightningDamage", &T::amountOfLightningDamageDealed, false, false},
        {"ShockedDiscarded", &T::amountOfEnemiesDiscardedWithShock, false, false},
        {"DamageByHealing", &T::amountOfDamageByHealing, false, false},
        {"EnergyDrainHealthLost", &T::amountOfHealthLostThroughEnergyDrain, false, false},
        {"EnergyFromAttacks", &T::amountOfEnergyGainedThroughAttacks, false, false},
        {"Sacrifices", &T::amountOfSacrificesUsed, false, false},
        {"Curses", &T::amountOfCurses, true, false},
        {"CursedDefeated", &T::amountOfEnemiesWithCurseDefeated, true, false},
        {"HealthThroughAllies", &T::amountOfHealthRepenishedThroughAllies, true, false},
    };
    return cases;
}

class TaskCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(TaskCounter, TheTavernStartAndTheTurnEndZeroExactlyTheirCounters) {
    const CounterCase& c = GetParam();
    EquipmentTaskController tasks;
    // Any value other than zero would do, as it makes a cleared counter differ from one left
    // alone.
    tasks.*c.counter = 7;
    tasks.notificationShown = true;
    tasks.ResetTaskTracker();
    EXPECT_EQ(tasks.*c.counter, c.zeroedAtTurnEnd ? 0 : 7);
    // The turn end leaves the flag set, so it holds until the next tavern start clears it.
    EXPECT_TRUE(tasks.notificationShown);

    // The reset above may have cleared the counter, so it is filled again; otherwise a zero would
    // say nothing about SetupTaskTracker.
    tasks.*c.counter = 7;
    tasks.SetupTaskTracker();
    EXPECT_EQ(tasks.*c.counter, c.zeroedAtTavernStart ? 0 : 7);
    EXPECT_FALSE(tasks.notificationShown);
}

INSTANTIATE_TEST_SUITE_P(EveryCounter, TaskCounter, ::testing::ValuesIn(Counters()),
                         [](const auto& param) { return param.param.name; });

TEST(TaskCounters, AllTwentyThreeStartAtZero) {
    const EquipmentTaskController tasks;
    // A counter added to the controller is not noticed here by itself: it needs a row in the table
    // and a new number in this check.
    ASSERT_EQ(Counters().size(), 23u);
    for (const CounterCase& c : Counters()) {
        EXPECT_EQ(tasks.*c.counter, 0) << c.name;
    }
    EXPECT_FALSE(tasks.notificationShown);
}

}  // namespace
