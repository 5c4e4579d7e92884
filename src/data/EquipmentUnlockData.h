#pragma once

#include <cstdint>
#include <string>

#include "data/Equipment.h"
#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

// The task of each class-item tier; the names follow the item they unlock.
// clang-format off
#define TW_EQUIPMENT_UNLOCK_TASK_TYPE_LIST(X) \
    X(None, 0)                                \
    X(TaskWhetstone2, 1)                      \
    X(TaskWhetstone3, 2)                      \
    X(TaskWhetstone4, 3)                      \
    X(TaskWhetstone5, 4)                      \
    X(TaskFirestone2, 5)                      \
    X(TaskFirestone3, 6)                      \
    X(TaskFirestone4, 7)                      \
    X(TaskFirestone5, 8)                      \
    X(TaskFrostMatrix2, 9)                    \
    X(TaskFrostMatrix3, 10)                   \
    X(TaskFrostMatrix4, 11)                   \
    X(TaskFrostMatrix5, 12)                   \
    X(TaskBattery2, 13)                       \
    X(TaskBattery3, 14)                       \
    X(TaskBattery4, 15)                       \
    X(TaskBattery5, 16)                       \
    X(TaskCultistRobe2, 17)                   \
    X(TaskCultistRobe3, 18)                   \
    X(TaskCultistRobe4, 19)                   \
    X(TaskCultistRobe5, 20)                   \
    X(TaskBoneSigil2, 21)                     \
    X(TaskBoneSigil3, 22)                     \
    X(TaskBoneSigil4, 23)
// clang-format on

// The unlock state of one class item for one character, kept in the progress entry.
struct EquipmentUnlockData {
    TW_ENUM_VALUED_DECLARE(EquipmentUnlockTaskType, TW_EQUIPMENT_UNLOCK_TASK_TYPE_LIST)

    Equipment::EquipmentItem equipmentItem = Equipment::EquipmentItem::None;
    bool isUnlocked = false;
    // Shown by the character selection screen only.
    std::int32_t currentXP = 0;
    std::int32_t requiredXP = 0;
    EquipmentUnlockTaskType equipmentUnlockTaskType = EquipmentUnlockTaskType::None;
    std::string taskDesc;
    std::int32_t xpReward = 0;
    // The task has been fulfilled.
    bool taksCompleted = false;

    bool operator==(const EquipmentUnlockData&) const = default;
    TW_RECORD_JSON_DECLARE(EquipmentUnlockData, equipmentItem, isUnlocked, currentXP, requiredXP,
                           equipmentUnlockTaskType, taskDesc, xpReward, taksCompleted)
};
