#pragma once

#include <cstdint>
#include <memory>

#include "data/AffectedCardData.h"
#include "data/CardAbility.h"
#include "data/DamageRecievedThisTurn.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;

// The ability engine of one card: runs the card's abilities when something sets them off,
// records every effect it applies as an AffectedCardData pair on both cards, and takes those
// effects back one record at a time.
//
// Of the action branches only the exit is built: another run applies nothing, an undo does the
// bookkeeping that every undo shares, and an attack only logs its damage and its record. The
// operations are virtual so that the engine can grow behind them without the cards changing.
class CardAbilityController : public platform::SceneObject {
public:
    explicit CardAbilityController(Card* owner);

    // The card whose abilities this engine runs (the acting card).
    Card* card = nullptr;

    // Runs every ability of the card with that trigger (only abilityToTrigger, compared by
    // identity with the card's own list, when one is given). seededRandom 0 means the default
    // seed. canRevokeAbilityOnDeselect is accepted and not read.
    virtual platform::Routine CoTriggerAbility(CardAbility::AbilityTrigger abilityTriggerType,
                                               Card* cardThatTriggeredAbility,
                                               bool canRevokeAbilityOnDeselect,
                                               const CardAbility* abilityToTrigger,
                                               std::int32_t seededRandom);

    // Undoes the one effect the record describes. The caller removes the record pair from both
    // cards' lists afterwards.
    virtual platform::Routine CoRevokeAbility(std::shared_ptr<AffectedCardData> affectedCardData,
                                              bool isCardReset);

    // The card attacks the target: the damage is logged on the target with this card's id and
    // the attack's ability index, and one record is put in both cards' lists.
    virtual platform::Routine CoTriggerAttackOtherCard(
        Card* targetCard, std::int32_t damage, CardAbility::AbilityTrigger abilityTriggerType,
        bool isEnergyDrain, DamageRecievedThisTurn::DamageType damageType, bool isStrikeAttack);

    // Takes back this card's attacks, on every target when targetCard is null. Attacks made
    // with NonRevokableEquipmentItemTrigger stay.
    virtual platform::Routine CoRevokeAttackOtherCard(Card* targetCard);

    // Marks one of the card's abilities as having acted this turn.
    void ActivateCard(std::int32_t abilityIndex);

protected:
    // The exit is taken: the turn will end with the tavern's completion. The effect is recorded
    // on the player's card so that a deselection takes it back.
    void TriggerExit(std::int32_t abilityIndex, CardAbility::AbilityTrigger abilityTriggerType);
    // Removes one occurrence of the index from the card's activated list; the card stops
    // showing as activated when none is left.
    void RemoveActivatedAbilityID(std::int32_t abilityIndex);
};
