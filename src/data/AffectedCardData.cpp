#include "data/AffectedCardData.h"

#include <algorithm>

#include "board/Card.h"
#include "run/GameBoardState.h"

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
    static std::uint64_t recordsMade = 0;
    madeOrder = ++recordsMade;
    if (const GameBoardState* game = GameBoardState::Instance()) {
        selectionStep = game->selectionStepInProgress;
    }
}

std::vector<std::shared_ptr<AffectedCardData>> NewestFirst(
    const std::vector<std::shared_ptr<AffectedCardData>>& list) {
    return {list.rbegin(), list.rend()};
}

bool StillHolds(const std::vector<std::shared_ptr<AffectedCardData>>& list,
                const std::shared_ptr<AffectedCardData>& record) {
    return std::find(list.begin(), list.end(), record) != list.end();
}
