#pragma once

#include <cstdint>
#include <vector>

#include "data/Equipment.h"
#include "equipment/ActiveEquipmentEffect.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;

// The registry of the equipment effects of the current turn, with the item routines that the
// cards' status changes start. An item routine acts on a card once: it registers an entry, and
// the entry is what lets a deselection or a status change take the effect back exactly.
class EquipmentAbilityController : public platform::SceneObject {
public:
    using EquipmentItem = Equipment::EquipmentItem;

    EquipmentAbilityController() : platform::SceneObject("EquipmentAbilityController") {}

    // In registration order; every lookup takes the first match.
    std::vector<ActiveEquipmentEffect> activeEquipmentEffects;

    // The player wears the item: an entry of the run's current equipment has it. Asked afresh
    // each time, never cached.
    static bool IsEquipped(EquipmentItem item);
    // The bonus to the player's maximum health from the worn items and from progress (a first
    // game is played with 3 more).
    static std::int32_t GetPlayerMaxHealthOffset();

    // An entry with the card's cardID and that item.
    bool CheckIfCardHasActiveEquipmentEffect(const Card* affectedCard,
                                             EquipmentItem equipmentItem) const;
    // An entry of that item for any card.
    bool HasActiveEquipmentEffect(EquipmentItem equipmentItem) const;
    // The board card with that cardID (the last one when several have it), or null.
    Card* GetTargetCardByID(std::int32_t id) const;
    // Forgets the card's entries without undoing anything.
    void RemoveCardFromActiveEffects(const Card* cardToRemove);
    // Empties the registry but for FrostMatrix3 entries, which last until their card goes.
    void ResetActiveEquipmentEffects();

    // Undoes and removes the card's first entry of the item; nothing when there is none.
    platform::Routine CoRevokeActiveEquipmentEffect(Card* affectedCard, EquipmentItem equipmentItem,
                                                    bool isEndOfTurnRevoke);
    // Undoes the card's equipment reactions item by item in a fixed order, then waits a frame.
    // The per-turn reset of a card's abilities (isResetFromClearStates) leaves the freezes,
    // shocks and bleeds of the items in place.
    platform::Routine CoRevokeActiveEquipmentForCard(Card* card, bool isResetFromClearStates);

    // A frozen monster or obstacle on the path is shocked too, once per turn.
    platform::Routine CoFrostMatrix4(Card* targetCard);
    // A shocked monster or obstacle passes a shock to one unshocked neighbour, once per turn.
    platform::Routine CoBattery4(Card* targetCard);
    // A curse costs the cursed card 1 health: the player's card strikes it, once per card.
    platform::Routine CoBoneSigil2(Card* targetCard, Card* attackingCard, bool isPreview);

private:
    // Removes the first entry with that card id and item, if one is still there.
    void RemoveEntry(std::int32_t cardID, EquipmentItem item);
    const ActiveEquipmentEffect* FindEntry(std::int32_t cardID, EquipmentItem item) const;
    // The player's card takes back its latest attack on the card (nothing when it is null).
    platform::Routine CoRevokePlayerAttack(Card* targetCard);
    // The shared shape of the Whetstone4 and BoneSigil2 undos: the entry's own target, and the
    // other entries of the item made on behalf of another card.
    platform::Routine CoRevokeChainedEntries(ActiveEquipmentEffect entry, Card* affectedCard,
                                             bool isCurse);
    // Lifts the card's curse, or takes back the player's attack on it.
    platform::Routine CoUndoChainedEntry(Card* card, bool isCurse);
};
