#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/StoredRecord.h"
#include "equipment/GridItemGeneratorEnumerations.h"
#include "platform/NamedEnum.h"
#include "platform/SceneObject.h"

class GridItemController;

// clang-format off
#define TW_EQUIPMENT_TYPE_LIST(X) \
    X(ClassEquipment, 0)          \
    X(RegularEquipment, 1)        \
    X(Charm, 2)                   \
    X(SpecialEquipment, 3)        \
    X(CursedEquipment, 4)
// clang-format on

// Class items come in families numbered by tier (Whetstone1 18 ... BoneSigil4 46); the bone
// sigil family ends at tier 4, the other five at tier 5.
// clang-format off
#define TW_EQUIPMENT_ITEM_LIST(X)    \
    X(None)                          \
    X(Talisman)                      \
    X(FocusCap)                      \
    X(IronHelmet)                    \
    X(BlacksmithHelmet)              \
    X(RageGem)                       \
    X(FireGem)                       \
    X(AllyGem)                       \
    X(DragonScaleChest)              \
    X(RogueHood)                     \
    X(ReflectingArmor)               \
    X(BlacksmithGloves)              \
    X(ThievesGloves)                 \
    X(MasterGloves)                  \
    X(SwiftShoes)                    \
    X(IronBoots)                     \
    X(RageBoots)                     \
    X(MithrilChainmail)              \
    X(Whetstone1)                    \
    X(Whetstone2)                    \
    X(Whetstone3)                    \
    X(Whetstone4)                    \
    X(Whetstone5)                    \
    X(FireStone1)                    \
    X(FireStone2)                    \
    X(FireStone3)                    \
    X(FireStone4)                    \
    X(FireStone5)                    \
    X(FrostMatrix1)                  \
    X(FrostMatrix2)                  \
    X(FrostMatrix3)                  \
    X(FrostMatrix4)                  \
    X(FrostMatrix5)                  \
    X(Battery1)                      \
    X(Battery2)                      \
    X(Battery3)                      \
    X(Battery4)                      \
    X(Battery5)                      \
    X(CultistRobe1)                  \
    X(CultistRobe2)                  \
    X(CultistRobe3)                  \
    X(CultistRobe4)                  \
    X(CultistRobe5)                  \
    X(BoneSigil1)                    \
    X(BoneSigil2)                    \
    X(BoneSigil3)                    \
    X(BoneSigil4)                    \
    X(GainHealthAndEnergy)           \
    X(ReduceEnergyCostOfCard)        \
    X(NoBonfireConsume)              \
    X(DuplicateCard)                 \
    X(AddRandomFriendly)             \
    X(EnemyRemove)                   \
    X(CurseOnDamage)                 \
    X(IceDamageFreeze)               \
    X(FireDamageDoubleDamage)        \
    X(LightningDamageAdjacentDamage) \
    X(PhysicalDamageBleed)           \
    X(Add3ExtraMonster)              \
    X(Add3HealthToMonster)           \
    X(Curse3PlayerCards)             \
    X(HealReduction)                 \
    X(EnergyReduction)               \
    X(BonfireCardCost)               \
    X(RandomMonsterImmunity)         \
    X(DraftRestriction)              \
    X(MaxHpForBossFail)              \
    X(BarkeeperDamageIncrease)       \
    X(MaxHpAndEnergy)                \
    X(TavernRewardRestriction)
// clang-format on

// One equipment item and where it lies on the inventory grid. The shape mask is none until an
// inventory first builds the item (std::optional, null in JSON). The grid-view link lives only
// while an inventory shows the item: it is neither saved nor copied by Clone.
struct Equipment {
    TW_ENUM_VALUED_DECLARE(EquipmentType, TW_EQUIPMENT_TYPE_LIST)
    TW_ENUM_DECLARE(EquipmentItem, TW_EQUIPMENT_ITEM_LIST)

    EquipmentItem equipmentItem = EquipmentItem::None;
    EquipmentType equipmentType = EquipmentType::ClassEquipment;
    std::string equipmentDescription;
    GridItemGeneratorEnumerations::ItemShapeType equipmentItemShapeType =
        GridItemGeneratorEnumerations::ItemShapeType::One;
    std::int32_t tier = 0;
    platform::ObjectRef<GridItemController> equipmentGridItem;
    // [x][y] = 1 where the item has a cell, 0 where it is free.
    std::optional<record_json::CellGrid> equipmentGridItemSize;
    std::int32_t gridItemXPos = 0;
    std::int32_t gridItemYPos = 0;
    // The cell of the 3×3 shape by which the item is placed.
    std::int32_t draggedCellXPos = 0;
    std::int32_t draggedCellYPos = 0;
    std::int32_t girdItemCellAmount = 0;

    bool operator==(const Equipment&) const = default;
    TW_RECORD_JSON_DECLARE(Equipment, equipmentItem, equipmentType, equipmentDescription,
                           equipmentItemShapeType, tier, equipmentGridItemSize, gridItemXPos,
                           gridItemYPos, draggedCellXPos, draggedCellYPos, girdItemCellAmount)
};
