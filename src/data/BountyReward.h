#pragma once

#include <cstdint>
#include <string>

#include "data/StoredRecord.h"
#include "platform/NamedEnum.h"

// clang-format off
#define TW_BOUNTY_REWARD_TYPE_LIST(X) \
    X(None, 0)                        \
    X(Duplicate, 1)                   \
    X(Exchange, 2)                    \
    X(IncreasePlayerEnergy, 3)        \
    X(IncreasePlayerHealth, 4)        \
    X(DecreaseCardEnergy, 5)          \
    X(EquipmentItem, 6)               \
    X(TavernCharm, 7)                 \
    X(UpgradeClassCard, 8)            \
    X(Transform, 9)                   \
    X(ExchangeClassCard, 10)
// clang-format on

// One offer of the bounty shop, as the game database gives it.
struct BountyReward {
    TW_ENUM_VALUED_DECLARE(BountyRewardType, TW_BOUNTY_REWARD_TYPE_LIST)

    BountyRewardType bountyRewardType = BountyRewardType::None;
    std::string description;
    std::int32_t tier = 0;
    // Price in gold.
    std::int32_t cost = 0;

    bool operator==(const BountyReward&) const = default;
    TW_RECORD_JSON_DECLARE(BountyReward, bountyRewardType, description, tier, cost)
};
