#pragma once

#include "platform/NamedEnum.h"

#define TW_GAME_MODE_LIST(X) X(tutorial, 0) X(normal, 1) X(weekly, 2) X(cursed, 3) X(endless, 4)

// clang-format off
#define TW_RANDOM_SEED_TYPE_LIST(X) \
    X(None, 0)                      \
    X(MerchantSeed, 1)              \
    X(BonfireSeed, 2)               \
    X(TavernRewardSeed, 3)          \
    X(BountyRewardSeed, 4)          \
    X(TreasureSeed, 5)              \
    X(MonsterGenerationSeed, 6)
// clang-format on

// The enumerations of a run that the stored records name as well as the run controller
// (which calls them GameController::GameMode and GameController::RandomSeedType).
struct RunEnumerations {
    TW_ENUM_VALUED_DECLARE(GameMode, TW_GAME_MODE_LIST)
    // Selects one of the six counted streams; None means the engine's own generator.
    TW_ENUM_VALUED_DECLARE(RandomSeedType, TW_RANDOM_SEED_TYPE_LIST)
};
