#pragma once

#include <cstdint>
#include <string>

#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

// The text shown for a trait is the localisation entry of the value's name followed by ".desc".
// clang-format off
#define TW_TAVERN_TRAIT_TYPE_LIST(X)               \
    X(None, 0)                                     \
    X(FreezeRandomEnemyOnTurnStart, 1)             \
    X(CurseRandomPlayerCardOnTurnStart, 2)         \
    X(ShockRandomPlayerCardOnTurnStart, 3)         \
    X(BurnRandomCardOnReshuffle, 4)                \
    X(DiscardRandomCardIntoDrawpileOnTurnStart, 5) \
    X(DiscardRandomCardOnTurnStart, 6)             \
    X(HealthIncreaseRandomEnemyOnTurnEnd, 7)       \
    X(StatusEffectRemoveRandomEnemyOnTurnEnd, 8)   \
    X(PlayerHealthDecreaseOnReshuffle, 9)          \
    X(PlayerEnergyDecreaseOnReshuffle, 10)         \
    X(BleedDamageCardIncreaseEnergy, 11)           \
    X(FireDamageCardIncreaseEnergy, 12)            \
    X(IceDamageCardIncreaseEnergy, 13)             \
    X(LightningDamageCardIncreaseEnergy, 14)       \
    X(RandomEnemyImmuneToPoisonOnTurnStart, 15)    \
    X(RandomEnemyImmuneToFireOnTurnStart, 16)      \
    X(RandomEnemyImmuneToIceOnTurnStart, 17)       \
    X(RandomEnemyImmuneToLightningOnTurnStart, 18) \
    X(RemoveRandomPlayerCard, 19)                  \
    X(IncreaseEnergyForRandomPlayerCard, 20)       \
    X(ExtraHealthBoss, 21)                         \
    X(AllyHealthDecrease, 22)                      \
    X(EnemyHealthIncreaseFromBonfireEvent, 23)     \
    X(BossSpawnCounterIncreaseOnReshuffle, 24)
// clang-format on

// A tavern's house rule; each tavern of a run carries a copy of one database trait.
struct TavernTrait {
    TW_ENUM_VALUED_DECLARE(TavernTraitType, TW_TAVERN_TRAIT_TYPE_LIST)

    TavernTraitType tavernTraitType = TavernTraitType::None;
    std::string description;
    std::int32_t tier = 0;

    bool operator==(const TavernTrait&) const = default;
    TW_RECORD_JSON_DECLARE(TavernTrait, tavernTraitType, description, tier)
};
