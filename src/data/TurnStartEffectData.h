#pragma once

#include <cstdint>
#include <optional>

#include "data/CardAbility.h"
#include "data/StoredRecord.h"

// One effect that a card's turn-start ability left on a board card in the turn the board waits
// in (a block, an immunity), as the target's record of it holds it: the record is what takes
// the effect back when its giver goes, and what tells the ability not to act on the card twice.
struct TurnStartEffectData {
    // The giver and its ability.
    std::int32_t cardID = 0;
    std::int32_t abilityIndex = 0;
    CardAbility::AbilityActionType actionType = CardAbility::AbilityActionType::None;
    // The card that set the ability off, when one did.
    std::optional<std::int32_t> triggeringCardID;
    std::int32_t damage = 0;
    std::int32_t healthChange = 0;
    std::int32_t energyChange = 0;
    bool targetHadStatus = false;
    bool targetCardCanRevokeEffect = false;

    bool operator==(const TurnStartEffectData&) const = default;
    TW_RECORD_JSON_DECLARE(TurnStartEffectData, cardID, abilityIndex, actionType, triggeringCardID,
                           damage, healthChange, energyChange, targetHadStatus,
                           targetCardCanRevokeEffect)
};
