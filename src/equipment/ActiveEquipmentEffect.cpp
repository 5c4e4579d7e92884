#include "equipment/ActiveEquipmentEffect.h"

#include "run/GameController.h"

ActiveEquipmentEffect::ActiveEquipmentEffect(std::int32_t cID, Equipment::EquipmentItem eI,
                                             std::optional<std::vector<CardAbility>> aA,
                                             std::int32_t tCardID)
    : cardID(cID), itemType(eI), affectedAbilities(std::move(aA)), targetCardID(tCardID) {
    if (const GameController* game = GameController::Instance()) {
        selectionStep = game->selectionStepInProgress;
    }
}
