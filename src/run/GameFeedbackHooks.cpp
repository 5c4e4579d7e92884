// The run controller's calls into the board's feedback effects and the equipment registry.

#include "run/GameFeedbackHooks.h"

#include "equipment/EquipmentAbilityController.h"
#include "view/BoardFeedback.h"

void GameFeedbackHooks::CreateFloater(const std::string& text, platform::SceneObject* target,
                                      const std::string& colorBg) {
    // Floaters and slashes are given this object as an extra first argument, while the coin, path
    // and status effects below are called with the caller's arguments alone.
    BoardFeedback::CreateFloater(*this, text, target, colorBg);
}

void GameFeedbackHooks::CreateFloaterWithIcon(const std::string& text, Floater::FloaterType type,
                                              platform::SceneObject* target) {
    BoardFeedback::CreateFloaterWithIcon(*this, text, type, target);
}

platform::Routine GameFeedbackHooks::CoCreateCoinAnimation(std::int32_t amount) {
    // The routine goes back to the caller unstarted by this class, so a caller that drops the
    // result has not asked for the animation to be played out; it has to be awaited or started
    // there.
    return BoardFeedback::CoCreateCoinAnimation(amount);
}

void GameFeedbackHooks::CreatePathParticle(Card* card1, Card* card2, platform::Color color) {
    BoardFeedback::CreatePathParticle(card1, card2, color);
}

void GameFeedbackHooks::CreatePathParticle(platform::Vector3 startPos, platform::Vector3 endPos,
                                           platform::Color color) {
    BoardFeedback::CreatePathParticle(startPos, endPos, color);
}

void GameFeedbackHooks::CreateSlashParticle(Card* targetCard, platform::Vector3 position,
                                            DamageRecievedThisTurn::DamageType damageType,
                                            bool wasAttackedByCard) {
    BoardFeedback::CreateSlashParticle(*this, targetCard, position, damageType, wasAttackedByCard);
}

platform::Routine GameFeedbackHooks::CoCreateStatusEffectParticle(
    CardStatusEffectType cardStatusEffectType, platform::SceneObject* targetCard) {
    return BoardFeedback::CoCreateStatusEffectParticle(cardStatusEffectType, targetCard);
}

platform::Routine GameFeedbackHooks::CoRevokeActiveEquipmentForCard(Card* deselectedCard,
                                                                    bool isResetFromClearStates,
                                                                    std::int32_t selectionStep) {
    // The registry is optional here. With a null pointer the caller receives a default-constructed
    // routine, so the call below never goes through null.
    if (!equipmentAbilityController) {
        return {};
    }
    // The selection step is passed on unchanged. A caller that leaves it out sends 0, the default
    // in the declaration, so 0 has to keep meaning that no step was chosen.
    return equipmentAbilityController->CoRevokeActiveEquipmentForCard(
        deselectedCard, isResetFromClearStates, selectionStep);
}
