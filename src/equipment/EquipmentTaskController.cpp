/*
 * Compares running counters with a table of thresholds and unlocks equipment for the current
 * character when one is reached. CheckTaskComplete takes the tasks of the still locked records,
 * looks up each rule and starts CoCompleteTask for those that are met. That routine marks and
 * saves the record, shows a banner for the first completion since the last setup, and then starts
 * the unlock pop-up. The counters and notificationShown are shared state, so SetupTaskTracker has
 * to run before a new count begins.
 */
#include "equipment/EquipmentTaskController.h"

#include <algorithm>
#include <string>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "data/VectorExtensionMethods.h"
#include "equipment/CharacterEquipmentUnlockNotificationController.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "platform/ObjectPool.h"
#include "shell/AudioManager.h"
#include "shell/LocManager.h"
#include "view/TavernQuestNotificationController.h"
#include "view/TextUtility.h"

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
    // Lets the next completed task show its banner again; until this is cleared, later completions
    // go straight to the pop-up.
    notificationShown = false;
}

// Clears the two counters whose rules are marked oneTurn and leaves the others to add up over
// turns. Call CheckTaskComplete before this, or the turn's totals are lost uncounted.
void EquipmentTaskController::ResetTaskTracker() {
    amountOfMonstersWithBleedThisTurn = 0;
    amountOfEnergyGainedThisTurn = 0;
}

namespace {

using TaskType = EquipmentUnlockData::EquipmentUnlockTaskType;

}  // namespace

// Each row ties a task type to the member that counts for it, the value that completes it and
// whether the count is limited to one turn. The counter is a pointer to member, so one shared
// table serves whichever controller applies it. A task type without a row is skipped by
// CheckTaskComplete and cannot complete there.
const std::vector<EquipmentTaskController::TaskRule>& EquipmentTaskController::TaskRules() {
    using T = EquipmentTaskController;
    static const std::vector<TaskRule> rules = {
        {TaskType::TaskWhetstone2, &T::amountOfMonstersWithBleedThisTurn, 5, true},
        {TaskType::TaskWhetstone3, &T::amountOfMonstersDefeatedWithBleed, 7, false},
        {TaskType::TaskWhetstone4, &T::amountOfHealthReplenishedByDefeatedMonstersWithBleed, 10,
         false},
        {TaskType::TaskFirestone2, &T::amountOfCardsBurned, 10, false},
        {TaskType::TaskFirestone3, &T::amountOfFireDamageFromBurn, 7, false},
        {TaskType::TaskFirestone4, &T::amountOfEnergyFromBurnedCards, 10, false},
        {TaskType::TaskFrostMatrix2, &T::amountOfMonstersSelectedWithFreezeThatDidNotDie, 7, false},
        {TaskType::TaskFrostMatrix3, &T::amountOfMonsterDefeatedThatAreFrozen, 10, false},
        {TaskType::TaskFrostMatrix4, &T::amountOfEnergyReplenishedByGainingItFromFrozenMonsters, 10,
         false},
        {TaskType::TaskBattery2, &T::amountOfShockedCards, 10, false},
        {TaskType::TaskBattery3, &T::amountOfEnergyGainedThisTurn, 7, true},
        {TaskType::TaskBattery4, &T::amountOfLightningDamageDealed, 20, false},
        {TaskType::TaskCultistRobe2, &T::amountOfDamageByHealing, 10, false},
        {TaskType::TaskCultistRobe3, &T::amountOfHealthLostThroughEnergyDrain, 10, false},
        {TaskType::TaskCultistRobe4, &T::amountOfEnergyGainedThroughAttacks, 10, false},
        {TaskType::TaskBoneSigil2, &T::amountOfCurses, 10, false},
        {TaskType::TaskBoneSigil3, &T::amountOfEnemiesWithCurseDefeated, 10, false},
        {TaskType::TaskBoneSigil4, &T::amountOfHealthRepenishedThroughAllies, 10, false},
    };
    return rules;
}

// Returns null for a type without a row. The pointer stays valid because the table is static and
// constant.
const EquipmentTaskController::TaskRule* EquipmentTaskController::RuleOf(TaskType taskType) {
    for (const TaskRule& rule : TaskRules()) {
        if (rule.taskType == taskType) {
            return &rule;
        }
    }
    return nullptr;
}

// Finds the character by name in the database. The result is 0 without a database, progress or
// deck, and also when no name matches, so 0 alone does not prove a match. With duplicate names the
// last one wins, as the loop runs on.
int EquipmentTaskController::GetCurrentCharacterIndex() {
    const GameDataManager* database = GameDataManager::Instance();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!database || !progress || !progress->currentPlayerDeck) {
        return 0;
    }
    int index = 0;
    const auto name = progress->currentPlayerDeck->character.characterName;
    for (std::size_t i = 0; i < database->characterDatabase.size(); ++i) {
        if (database->characterDatabase[i].characterName == name) {
            index = static_cast<int>(i);
        }
    }
    return index;
}

// Unlock records are matched to characters by position, so their order must follow
// characterDatabase. Returns null without progress or when the list is too short for the index.
// The pointer leads into the vector and must not be kept across a change of its size.
CharacterUnlockData* EquipmentTaskController::GetCharacterUnlockData() {
    PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!progress) {
        return nullptr;
    }
    auto& records = progress->unlocks.characterUnlockData;
    const auto index = static_cast<std::size_t>(GetCurrentCharacterIndex());
    return index < records.size() ? &records[index] : nullptr;
}

// Returns copies of the types, so CheckTaskComplete can go on through its list while a completed
// task changes the records. The list is empty when the character has no unlock data.
std::vector<TaskType> EquipmentTaskController::GetCurrentEquipmentTaskType() {
    std::vector<TaskType> tasks;
    if (const CharacterUnlockData* records = GetCharacterUnlockData()) {
        for (const EquipmentUnlockData& record : records->equipmentUnlockData) {
            if (!record.isUnlocked) {
                tasks.push_back(record.equipmentUnlockTaskType);
            }
        }
    }
    return tasks;
}

void EquipmentTaskController::CheckTaskComplete() {
    for (const TaskType taskType : GetCurrentEquipmentTaskType()) {
        const TaskRule* rule = RuleOf(taskType);
        if (!rule) {
            continue;
        }
        // Uses at least rather than equal because a counter may jump past its threshold, such as
        // from 9 to 12 with a threshold of 10.
        if (this->*rule->counter >= rule->threshold) {
            StartRoutine(CoCompleteTask(taskType), "CoCompleteTask");
        }
        // Comes after the comparison, and makes a one-turn count start afresh at each check. With
        // a threshold of 5, counts of 3 and then 3 do not complete the task, while a lasting
        // counter would reach 6. Only tasks still locked get here, so other counters keep their
        // value.
        if (rule->oneTurn) {
            this->*rule->counter = 0;
        }
    }
}

platform::Routine EquipmentTaskController::CoCompleteTask(TaskType taskType) {
    CharacterUnlockData* records = GetCharacterUnlockData();
    if (!records) {
        co_return;
    }
    auto found = std::find_if(
        records->equipmentUnlockData.begin(), records->equipmentUnlockData.end(),
        [taskType](const EquipmentUnlockData& r) { return r.equipmentUnlockTaskType == taskType; });
    // A lasting counter stays above its threshold, so the same task may be started again; the
    // completed flag stops a second save and pop-up.
    if (found == records->equipmentUnlockData.end() || found->taksCompleted) {
        co_return;
    }
    // Both flags are set before the first wait, so a further check during the banner already finds
    // the task done.
    found->taksCompleted = true;
    found->isUnlocked = true;
    // Copied out because the waits below let other code run, and the iterator would not survive a
    // change to the records.
    const Equipment::EquipmentItem item = found->equipmentItem;
    platform::Log::Message("unlock task {} completed: {}", platform::EnumName(taskType),
                           platform::EnumName(item));
    if (PersistentDataManager* progress = PersistentDataManager::Instance()) {
        progress->Save(false, false);
    }
    if (!notificationShown) {
        co_await CoDisplayTaskNotification(item);
    }
    // Runs after the banner has ended if this task showed one, so the two do not start together.
    StartRoutine(CoDisplayEquipmentUnlockNotification(item),
                 "CoDisplayEquipmentUnlockNotification");
}

platform::Routine EquipmentTaskController::CoDisplayTaskNotification(
    Equipment::EquipmentItem equipmentItem) {
    // Set before any waiting, so another task that completes while the banner is up skips its own.
    notificationShown = true;
    auto* banner = platform::ObjectPool::Get("Game").Spawn<TavernQuestNotificationController>(
        "TavernQuestNotification");
    // Tracks whether the banner still exists. The loop below tests it before touching the banner,
    // which may be destroyed between two frames.
    platform::ObjectRef<TavernQuestNotificationController> bannerRef(banner);
    if (banner) {
        const std::string desc = TextUtility::GetTextWithIcons(
            TextUtility::GetTextWithIcons(
                LocManager::GetText(std::string(platform::EnumName(equipmentItem)) +
                                    ".unlock.desc"),
                false),
            false);
        // Runs on the banner itself, while this routine only polls isDone. If nothing was spawned,
        // the sound still plays and just the short wait at the end remains.
        banner->StartRoutine(
            banner->CoDisplay(LocManager::GetText("equipmenttask.unlocked"), desc, true),
            "CoDisplay");
    }
    AudioManager::Play(AudioManager::SoundEvent::QuestCompleted);
    // A banner taken back by the pool (or gone with the scene) counts as finished.
    while (bannerRef && !bannerRef->isDone && platform::ObjectPool::Get("Game").IsSpawned(banner)) {
        co_await platform::NextFrame{};
    }
    co_await platform::WaitForSeconds{0.1f};
}

platform::Routine EquipmentTaskController::CoDisplayEquipmentUnlockNotification(
    Equipment::EquipmentItem equipmentItem) {
    auto* popUp =
        platform::ObjectPool::Get("Game").Spawn<CharacterEquipmentUnlockNotificationController>(
            "CharacterEquipmentUnlockNotification");
    const GameDataManager* database = GameDataManager::Instance();
    std::optional<Equipment> entry;
    if (database) {
        for (const Equipment& e : database->equipmentDatabase) {
            if (e.equipmentItem == equipmentItem) {
                // Works on a clone, so setting the item or showing it leaves the database row
                // unchanged.
                entry = VectorExtensionMethods::Clone(e);
                break;
            }
        }
    }
    if (popUp) {
        // Without a database row the pop-up gets a default record carrying just the item kind, so
        // the unlock is still announced.
        Equipment shown = entry.value_or(Equipment{});
        shown.equipmentItem = equipmentItem;
        popUp->StartRoutine(
            popUp->CoDisplay(LocManager::GetText("equipmentunlock.unlocked"), shown), "CoDisplay");
    }
    // Waits a single frame, not for the pop-up to close; its display goes on in its own routine.
    co_await platform::NextFrame{};
}
