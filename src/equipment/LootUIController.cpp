/*
 * Fills the loot menu's slots one after another. For each slot the pool of allowed items is built
 * afresh from the equipment database, a first draw picks a tier by tavern level, the pool is
 * narrowed to that tier, and a second draw picks the item. Picks collect in a list that the next
 * slot's pool leaves out, so an offer does not repeat. The draws come from a seeded stream when
 * one exists, so their number and order decide which offers a seed gives.
 */
#include "equipment/LootUIController.h"

#include <algorithm>

#include "data/GameDataManager.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentMenuController.h"
#include "equipment/EquipmentSlotController.h"
#include "equipment/InfoUIController.h"
#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "run/GameRandomStreams.h"

namespace {

using Item = Equipment::EquipmentItem;
using Type = Equipment::EquipmentType;

// A draw of [min, max) from the menu's reward stream.
int Draw(int min, int max, bool isTavernReward) {
    if (GameRandomStreams* game = GameRandomStreams::Instance()) {
        return game->GetRandomRangeFromSpecificSeed(
            min, max,
            isTavernReward ? GameRandomStreams::RandomSeedType::TavernRewardSeed
                           : GameRandomStreams::RandomSeedType::BountyRewardSeed);
    }
    // Without the run's streams the result no longer follows from the run's seed.
    platform::Log::Warning("a loot roll outside a tavern draws from the engine's generator");
    return platform::EngineRandom::Range(min, max);
}

}  // namespace

// The bounds are cumulative and inclusive. At level 3, rolls 1 to 9 give tier 3, 10 to 44 give
// tier 2 and 45 to 100 give tier 1.
int LootUIController::WantedTier(int tavernLevel, int roll) {
    // The highest roll of each tier, tier 3 first; 0 where the level never asks for it.
    struct Bounds {
        int tier3;
        int tier2;
    };
    Bounds bounds{};
    switch (tavernLevel) {
        case 1:
            // Rolls start at 1, so a bound of 0 cannot be met and level 1 yields no tier 3.
            bounds = {0, 24};
            break;
        case 2:
            bounds = {2, 34};
            break;
        case 3:
            bounds = {9, 44};
            break;
        case 4:
            bounds = {24, 74};
            break;
        case 5:
            bounds = {29, 84};
            break;
        default:
            // Reached by level 0 too, which Setup passes when there is no tavern record; KeepTier
            // then leaves the pool as it is.
            return 0;
    }
    // Tier 3 has to be tested first, because its rolls also lie under the tier 2 bound.
    if (roll <= bounds.tier3) {
        return 3;
    }
    if (roll <= bounds.tier2) {
        return 2;
    }
    return 1;
}

// The result points into the database's own rows, so it holds only while that list is not resized.
// Without a database it is empty, and Setup hides the slot.
std::vector<Equipment*> LootUIController::Candidates(const std::vector<Equipment*>& picked,
                                                     bool isCharm) {
    std::vector<Equipment*> candidates;
    GameDataManager* database = GameDataManager::Instance();
    if (!database) {
        return candidates;
    }
    for (Equipment& row : database->equipmentDatabase) {
        candidates.push_back(&row);
    }
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const auto removeIf = [&candidates](auto predicate) { std::erase_if(candidates, predicate); };
    if (progress && progress->currentPlayerEquipment) {
        for (const Equipment& owned : progress->currentPlayerEquipment->equipment) {
            // Entries of None are skipped, since they stand for no item to exclude.
            if (owned.equipmentItem != Item::None) {
                removeIf(
                    [&](const Equipment* e) { return e->equipmentItem == owned.equipmentItem; });
            }
        }
    }
    // Comparing addresses is enough here, as earlier picks point at the same database rows.
    for (const Equipment* pick : picked) {
        removeIf([&](const Equipment* e) { return e == pick; });
    }
    removeIf(
        [isCharm](const Equipment* e) { return (e->equipmentType == Type::Charm) != isCharm; });
    // Only items listed as locked are dropped; an item without an unlock entry stays on offer.
    if (progress && progress->currentGameMode != GameRandomStreams::GameMode::weekly) {
        for (const auto& character : progress->unlocks.characterUnlockData) {
            for (const auto& unlock : character.equipmentUnlockData) {
                if (!unlock.isUnlocked) {
                    removeIf([&](const Equipment* e) {
                        return e->equipmentItem == unlock.equipmentItem;
                    });
                }
            }
        }
    }
    // The kind filter above lets cursed rows through when charms are not asked for, so they need
    // this pass of their own.
    removeIf([](const Equipment* e) { return e->equipmentType == Type::CursedEquipment; });
    return candidates;
}

void LootUIController::KeepTier(std::vector<Equipment*>& candidates, int tier) {
    if (tier == 0) {
        return;
    }
    // Looking before erasing keeps a tier with no match from emptying the pool. With tiers 1, 1
    // and 3 left and tier 2 wanted, the two tier 1 items remain; a pool of tier 3 alone ends up
    // empty.
    const bool any = std::any_of(candidates.begin(), candidates.end(),
                                 [tier](const Equipment* e) { return e->tier == tier; });
    if (any) {
        std::erase_if(candidates, [tier](const Equipment* e) { return e->tier != tier; });
    } else {
        std::erase_if(candidates, [](const Equipment* e) { return e->tier == 3; });
    }
}

void LootUIController::Setup(int layer, bool isCharm) {
    const bool isTavernReward = equipmentMenuController && equipmentMenuController->isTavernReward;
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    const int level =
        progress && progress->currentTaverns ? progress->currentTaverns->currentTavernLevel : 0;
    std::vector<Equipment*> picked;
    for (std::size_t i = 0; i < lootSlots.size(); ++i) {
        EquipmentSlotController* slot = lootSlots[i];
        std::vector<Equipment*> candidates = Candidates(picked, isCharm);
        // The upper end is exclusive, so this gives 1 to 100. It is drawn before the pool is known
        // to hold anything, so a hidden slot still uses up one draw, though not the second.
        const int roll = Draw(1, 101, isTavernReward);
        KeepTier(candidates, WantedTier(level, roll));
        // This must precede the pick: an empty pool would give the clamp an upper bound of -1 and
        // leave nothing to index.
        if (candidates.empty()) {
            slot->SetActive(false);
            continue;
        }
        const int k = Draw(0, static_cast<int>(candidates.size()), isTavernReward);
        Equipment* pick = candidates[static_cast<std::size_t>(
            std::clamp(k, 0, static_cast<int>(candidates.size()) - 1))];
        picked.push_back(pick);
        slot->SetActive(true);
        slot->Setup(*pick, layer);
        if (i == 0) {
            slot->ToggleSelection(true);
            if (InfoUIController* info =
                    equipmentMenuController ? equipmentMenuController->infoUIController : nullptr) {
                info->StartRoutine(info->CoUpdateUI(*pick, layer, false, false), "CoUpdateUI");
            }
        } else {
            slot->ToggleSelection(false);
        }
    }
}
