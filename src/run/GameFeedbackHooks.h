#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "data/DamageRecievedThisTurn.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "run/GameRandomStreams.h"
#include "view/BoardFeedback.h"

class Card;

// The calls through which the rules ask the board to show things, part of GameController: the
// board's feedback effects (they live in BoardFeedback) and the undo of the equipment
// reactions. Instance() is the running controller.
class GameFeedbackHooks : public GameRandomStreams {
public:
    using CardStatusEffectType = BoardFeedback::CardStatusEffectType;

    // The running game controller, or null outside the game scene.
    static GameFeedbackHooks* Instance();

    void CreateFloater(const std::string& text, platform::SceneObject* target,
                       const std::string& colorBg);
    void CreateFloaterWithIcon(const std::string& text, Floater::FloaterType type,
                               platform::SceneObject* target);
    platform::Routine CoCreateCoinAnimation(std::int32_t amount);
    void CreatePathParticle(Card* card1, Card* card2, platform::Color color);
    void CreatePathParticle(platform::Vector3 startPos, platform::Vector3 endPos,
                            platform::Color color);
    void CreateSlashParticle(Card* targetCard, platform::Vector3 position,
                             DamageRecievedThisTurn::DamageType damageType, bool wasAttackedByCard);
    platform::Routine CoCreateStatusEffectParticle(CardStatusEffectType cardStatusEffectType,
                                                   platform::SceneObject* targetCard);
    // Undoes the equipment reactions registered for the card; nothing without a registry.
    // With a selection step, only the entries that step registered go.
    platform::Routine CoRevokeActiveEquipmentForCard(Card* deselectedCard,
                                                     bool isResetFromClearStates,
                                                     std::int32_t selectionStep = 0);

protected:
    explicit GameFeedbackHooks(std::string objectName) : GameRandomStreams(std::move(objectName)) {}
};
