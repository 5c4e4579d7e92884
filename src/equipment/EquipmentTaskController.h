#pragma once

#include <cstdint>

#include "platform/SceneObject.h"

// The in-run counters of the class-item unlock tasks. The board raises them as things happen;
// checking them against the tasks comes with the unlock tasks.
class EquipmentTaskController : public platform::SceneObject {
public:
    EquipmentTaskController() : platform::SceneObject("EquipmentTaskController") {}

    // Raised per shock; never lowered.
    std::int32_t amountOfShockedCards = 0;
    // Raised per burn, lowered again when a burn is taken off.
    std::int32_t amountOfCardsBurned = 0;
    std::int32_t amountOfMonsterDefeatedThatAreFrozen = 0;
    std::int32_t amountOfEnemiesWithCurseDefeated = 0;
    std::int32_t amountOfEnemiesDiscardedWithShock = 0;
    std::int32_t amountOfMonstersSelectedWithFreezeThatDidNotDie = 0;
    std::int32_t amountOfMonstersDefeatedByBurn = 0;
    std::int32_t amountOfMonstersDefeatedWithBleed = 0;
    std::int32_t amountOfFireDamageFromBurn = 0;
    // Counters that the undo of an item effect steps back.
    std::int32_t amountOfMonstersWithBleedThisTurn = 0;
    std::int32_t amountOfEnergyFromBurnedCards = 0;
    std::int32_t amountOfDamageByHealing = 0;
    std::int32_t amountOfEnergyGainedThroughAttacks = 0;
    // Task counters that no rule raises yet; the run snapshot carries them.
    std::int32_t amountOfHealthReplenishedByDefeatedMonstersWithBleed = 0;
    std::int32_t amountOfMonsterWithBleedOnTurnStart = 0;
    std::int32_t amountOfEnergyReplenishedByGainingItFromFrozenMonsters = 0;
    std::int32_t amountOfMonstersFrozenWithoutCards = 0;
    std::int32_t amountOfEnergyGainedThisTurn = 0;
    std::int32_t amountOfLightningDamageDealed = 0;
    std::int32_t amountOfHealthLostThroughEnergyDrain = 0;
    std::int32_t amountOfSacrificesUsed = 0;
    // The task banner has been shown in this tavern.
    bool notificationShown = false;
};
