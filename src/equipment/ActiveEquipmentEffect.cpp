#include "equipment/ActiveEquipmentEffect.h"

#include "run/GameBoardState.h"

ActiveEquipmentEffect::ActiveEquipmentEffect(std::int32_t cID, Equipment::EquipmentItem eI,
                                             std::optional<std::vector<CardAbility>> aA,
                                             std::int32_t tCardID)
    : cardID(cID), itemType(eI), affectedAbilities(std::move(aA)), targetCardID(tCardID) {
    if (const GameBoardState* game = GameBoardState::Instance()) {
        selectionStep = game->selectionStepInProgress;
    }
}
