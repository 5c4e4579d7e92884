#include "data/AffectedCardData.h"

#include "board/Card.h"
#include "run/GameController.h"

AffectedCardData::AffectedCardData(const Card* affecting, const Card* target,
                                   CardAbility::AbilityTrigger trigger,
                                   CardAbility::AbilityActionType action, std::int32_t index,
                                   bool targetCanRevoke)
    : affectingCard(affecting),
      targetCard(target),
      triggerType(trigger),
      actionType(action),
      abilityIndex(index),
      targetCardCanRevokeEffect(targetCanRevoke) {
    if (const GameController* game = GameController::Instance()) {
        selectionStep = game->selectionStepInProgress;
    }
}
