#pragma once

#include <vector>

#include "data/Equipment.h"
#include "platform/SceneObject.h"

class EquipmentMenuController;
class EquipmentSlotController;

// Rolls the offers of the loot menu into its slots.
class LootUIController : public platform::SceneObject {
public:
    LootUIController() : platform::SceneObject("LootUI") {}

    EquipmentMenuController* equipmentMenuController = nullptr;
    // Their number is the number of offers.
    std::vector<EquipmentSlotController*> lootSlots;

    // One offer per slot from the seeded reward stream; the first is shown in the loot grid.
    void Setup(int layer, bool isCharm);

    // The offers a slot may take: not carried, not picked already, of the asked kind, unlocked
    // (any in the weekly mode), not cursed.
    static std::vector<Equipment*> Candidates(const std::vector<Equipment*>& picked, bool isCharm);
    // The tier a roll of 1..100 asks for at a tavern level; 0 for none.
    static int WantedTier(int tavernLevel, int roll);
    // Narrows the candidates to the wanted tier, or, without one of that tier, drops tier 3.
    static void KeepTier(std::vector<Equipment*>& candidates, int tier);
};
