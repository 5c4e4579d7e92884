// The run controller's calls into the board's feedback effects and the equipment registry.

#include "equipment/EquipmentAbilityController.h"
#include "run/GameController.h"
#include "view/BoardFeedback.h"

// Passes this controller along, so that the feedback code works on the run that asked for the
// floater.
void GameController::CreateFloater(const std::string& text, platform::SceneObject* target,
                                   const std::string& colorBg) {
    BoardFeedback::CreateFloater(*this, text, target, colorBg);
}

void GameController::CreateFloaterWithIcon(const std::string& text, Floater::FloaterType type,
                                           platform::SceneObject* target) {
    BoardFeedback::CreateFloaterWithIcon(*this, text, type, target);
}

// Not a coroutine itself: it hands the routine back, and the caller decides whether to await it or
// start it on its own.
platform::Routine GameController::CoCreateCoinAnimation(std::int32_t amount) {
    return BoardFeedback::CoCreateCoinAnimation(amount);
}

// Draws the path between two cards; the overload below takes bare positions, for ends that are not
// cards.
void GameController::CreatePathParticle(Card* card1, Card* card2, platform::Color color) {
    BoardFeedback::CreatePathParticle(card1, card2, color);
}

void GameController::CreatePathParticle(platform::Vector3 startPos, platform::Vector3 endPos,
                                        platform::Color color) {
    BoardFeedback::CreatePathParticle(startPos, endPos, color);
}

// targetCard and position are passed separately, so the slash is given its place explicitly.
void GameController::CreateSlashParticle(Card* targetCard, platform::Vector3 position,
                                         DamageRecievedThisTurn::DamageType damageType,
                                         bool wasAttackedByCard) {
    BoardFeedback::CreateSlashParticle(*this, targetCard, position, damageType, wasAttackedByCard);
}

platform::Routine GameController::CoCreateStatusEffectParticle(
    CardStatusEffectType cardStatusEffectType, platform::SceneObject* targetCard) {
    return BoardFeedback::CoCreateStatusEffectParticle(cardStatusEffectType, targetCard);
}

// Without an equipment registry nothing can be revoked and an empty routine is returned. The undo
// of a deselected card awaits the result without checking, so it must stay awaitable in that case
// too. It leaves selectionStep to its default.
platform::Routine GameController::CoRevokeActiveEquipmentForCard(Card* deselectedCard,
                                                                 bool isResetFromClearStates,
                                                                 std::int32_t selectionStep) {
    if (!equipmentAbilityController) {
        return {};
    }
    return equipmentAbilityController->CoRevokeActiveEquipmentForCard(
        deselectedCard, isResetFromClearStates, selectionStep);
}
