#pragma once

#include <cstdint>

#include "platform/SceneObject.h"

// The in-run counters of the class-item unlock tasks, for the tavern being played. The
// ability engine, the items, the card statuses and the turn loop raise them as things happen,
// and the undo of a previewed effect lowers them again (so a counter may fall below an
// earlier value). Checking them against the tasks comes with the unlock tasks.
class EquipmentTaskController : public platform::SceneObject {
public:
    EquipmentTaskController() : platform::SceneObject("EquipmentTaskController") {}

    // The run snapshot keeps the first twenty counters, from amountOfMonstersWithBleedThisTurn
    // to amountOfSacrificesUsed.
    std::int32_t amountOfMonstersWithBleedThisTurn = 0;
    std::int32_t amountOfMonstersDefeatedWithBleed = 0;
    std::int32_t amountOfHealthReplenishedByDefeatedMonstersWithBleed = 0;
    // No rule raises it.
    std::int32_t amountOfMonsterWithBleedOnTurnStart = 0;
    // Raised per burn, lowered again when a burn is taken off.
    std::int32_t amountOfCardsBurned = 0;
    std::int32_t amountOfFireDamageFromBurn = 0;
    std::int32_t amountOfEnergyFromBurnedCards = 0;
    std::int32_t amountOfMonstersDefeatedByBurn = 0;
    std::int32_t amountOfMonstersSelectedWithFreezeThatDidNotDie = 0;
    std::int32_t amountOfEnergyReplenishedByGainingItFromFrozenMonsters = 0;
    std::int32_t amountOfMonsterDefeatedThatAreFrozen = 0;
    // No rule raises it.
    std::int32_t amountOfMonstersFrozenWithoutCards = 0;
    // Raised per shock; never lowered.
    std::int32_t amountOfShockedCards = 0;
    std::int32_t amountOfEnergyGainedThisTurn = 0;
    std::int32_t amountOfLightningDamageDealed = 0;
    std::int32_t amountOfEnemiesDiscardedWithShock = 0;
    std::int32_t amountOfDamageByHealing = 0;
    std::int32_t amountOfHealthLostThroughEnergyDrain = 0;
    std::int32_t amountOfEnergyGainedThroughAttacks = 0;
    std::int32_t amountOfSacrificesUsed = 0;
    // Not kept in the run snapshot: a resumed tavern counts these from 0.
    std::int32_t amountOfCurses = 0;
    std::int32_t amountOfEnemiesWithCurseDefeated = 0;
    std::int32_t amountOfHealthRepenishedThroughAllies = 0;
    // The unlock notice of the tavern was shown.
    bool notificationShown = false;

    // A tavern starts: its counters go back to 0, but for those a resumed run restores from
    // its snapshot (shocks, lightning damage, shocked discards, damage by healing, energy
    // drain, energy from attacks, sacrifices), which a fresh scene holds at 0 anyway.
    void SetupTaskTracker();
    // A turn ends: the per-turn counters go back to 0.
    void ResetTaskTracker();
};
