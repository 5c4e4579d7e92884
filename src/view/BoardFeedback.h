#pragma once

#include <cstdint>
#include <string>

#include "data/DamageRecievedThisTurn.h"
#include "platform/Math.h"
#include "platform/NamedEnum.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "view/Floater.h"

class Card;
class GameBoardState;

namespace platform {
class ObjectPool;
}

// clang-format off
#define TW_CARD_STATUS_EFFECT_TYPE_LIST(X) \
    X(Burn, 0)                             \
    X(Freeze, 1)                           \
    X(Bleed, 2)                            \
    X(Shock, 3)                            \
    X(Curse, 4)
// clang-format on

// The board's small feedback effects: floaters queued per target, the coin shower, the path
// particle, the hit effect of an attack and the status animations. GameFeedbackHooks offers each
// of them under the same name; the objects come from the pool "Game", whose presentation
// templates draw them.
class BoardFeedback {
public:
    TW_ENUM_VALUED_DECLARE(CardStatusEffectType, TW_CARD_STATUS_EFFECT_TYPE_LIST)

    BoardFeedback() = delete;

    static void CreateFloater(GameBoardState& game, const std::string& text,
                              platform::SceneObject* target, const std::string& colorBg);
    static void CreateFloaterWithIcon(GameBoardState& game, const std::string& text,
                                      Floater::FloaterType type, platform::SceneObject* target);
    // Coins one after another, 0.1 to 0.3 s apart (also after the last).
    static platform::Routine CoCreateCoinAnimation(std::int32_t amount);
    static void CreatePathParticle(Card* card1, Card* card2, platform::Color color);
    static void CreatePathParticle(platform::Vector3 startPos, platform::Vector3 endPos,
                                   platform::Color color);
    // The hit of an attack: sounds, the attack particle at the position (at the portrait for
    // the player's card) and a shake of what was hit. Types all and energyDrain have no
    // particle.
    static void CreateSlashParticle(GameBoardState& game, Card* targetCard,
                                    platform::Vector3 position,
                                    DamageRecievedThisTurn::DamageType damageType,
                                    bool wasAttackedByCard);
    // The status animation on the card, faded in and out, then back to the pool.
    static platform::Routine CoCreateStatusEffectParticle(CardStatusEffectType cardStatusEffectType,
                                                          platform::SceneObject* targetCard);

    // The hit sound of what was hit: none for classes other than Monster and Obstacle.
    static std::string GetHitSound(const Card& targetCard, bool isPlayerCard);
    // A physical hit by a card sounds like the daggers or swords that dealt damage to the
    // target, whichever are more.
    static std::string GetAttackSound(const Card& targetCard,
                                      DamageRecievedThisTurn::DamageType damageType,
                                      bool wasAttackedByCard);

    // The presentation's stand-in templates of every object spawned here; registering a name
    // again replaces the template.
    static void RegisterDefaultTemplates(platform::ObjectPool& pool);
    // Back to the pool "Game" when the pool handed the object out.
    static void ReturnToPool(platform::SceneObject* object);
};
