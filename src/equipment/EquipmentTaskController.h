#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/CharacterUnlockData.h"
#include "data/Equipment.h"
#include "data/EquipmentUnlockData.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

// The in-run counters of the class-item unlock tasks, for the tavern being played. The
// ability engine, the items, the card statuses and the turn loop raise them as things happen,
// and the undo of a previewed effect lowers them again (so a counter may fall below an
// earlier value). At every turn end the run character's locked tasks are tested against them;
// a fulfilled task unlocks its class item for good, saved at once.
class EquipmentTaskController : public platform::SceneObject {
public:
    EquipmentTaskController() : platform::SceneObject("EquipmentTaskController") {}

    // The run snapshot keeps every counter.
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
    // Kept in the run snapshot too (an older snapshot without them reads 0).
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

    // One unlock task: the counter it measures and the value the counter must reach at a turn
    // end. A one-turn counter is cleared by the test whatever its outcome.
    struct TaskRule {
        EquipmentUnlockData::EquipmentUnlockTaskType taskType;
        std::int32_t EquipmentTaskController::*counter;
        std::int32_t threshold;
        bool oneTurn;
    };
    // The tested tasks; the tier-5 tasks and None have no rule and are never fulfilled.
    static const std::vector<TaskRule>& TaskRules();
    static const TaskRule* RuleOf(EquipmentUnlockData::EquipmentUnlockTaskType taskType);

    // Tests the run character's locked tasks in record order and completes those fulfilled.
    void CheckTaskComplete();
    // The run character's place in the character database (last match; 0 when none).
    static int GetCurrentCharacterIndex();
    // The run character's unlock records; nullptr when the progress entry has none for it.
    static CharacterUnlockData* GetCharacterUnlockData();
    // The tasks of the run character's records that are still locked, in record order.
    static std::vector<EquipmentUnlockData::EquipmentUnlockTaskType> GetCurrentEquipmentTaskType();

    platform::Routine CoCompleteTask(EquipmentUnlockData::EquipmentUnlockTaskType taskType);
    // The quest banner announcing the first unlock of the tavern.
    platform::Routine CoDisplayTaskNotification(Equipment::EquipmentItem equipmentItem);
    // The pop-up with the unlocked item's name and picture.
    platform::Routine CoDisplayEquipmentUnlockNotification(Equipment::EquipmentItem equipmentItem);
};
