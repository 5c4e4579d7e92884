#include "equipment/EquipmentTaskController.h"

void EquipmentTaskController::SetupTaskTracker() {
    amountOfMonstersWithBleedThisTurn = 0;
    amountOfMonstersDefeatedWithBleed = 0;
    amountOfHealthReplenishedByDefeatedMonstersWithBleed = 0;
    amountOfMonsterWithBleedOnTurnStart = 0;
    amountOfCardsBurned = 0;
    amountOfFireDamageFromBurn = 0;
    amountOfEnergyFromBurnedCards = 0;
    amountOfMonstersDefeatedByBurn = 0;
    amountOfMonstersSelectedWithFreezeThatDidNotDie = 0;
    amountOfEnergyReplenishedByGainingItFromFrozenMonsters = 0;
    amountOfMonsterDefeatedThatAreFrozen = 0;
    amountOfMonstersFrozenWithoutCards = 0;
    amountOfEnergyGainedThisTurn = 0;
    amountOfCurses = 0;
    amountOfEnemiesWithCurseDefeated = 0;
    amountOfHealthRepenishedThroughAllies = 0;
    notificationShown = false;
}

void EquipmentTaskController::ResetTaskTracker() {
    amountOfMonstersWithBleedThisTurn = 0;
    amountOfEnergyGainedThisTurn = 0;
}
