#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/CardAbility.h"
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
    // The bonus to the player's maximum energy from the talisman.
    static std::int32_t GetPlayerMaxEnergyOffset();

    // An entry with the card's cardID and that item.
    bool CheckIfCardHasActiveEquipmentEffect(const Card* affectedCard,
                                             EquipmentItem equipmentItem) const;
    // An entry of that item for any card.
    bool HasActiveEquipmentEffect(EquipmentItem equipmentItem) const;
    // The board card with that cardID (the last one when several have it), or null.
    Card* GetTargetCardByID(std::int32_t id) const;
    // Forgets the card's entries without undoing anything.
    void RemoveCardFromActiveEffects(const Card* cardToRemove);
    // Empties the registry but for FrostMatrix3 entries, which last until their card goes, and
    // redraws the equipment panel's active items.
    void ResetActiveEquipmentEffects();
    // Registers an effect of the item bound to the card (secondCardID -1 when it worked on no
    // other card); the entry is returned so the caller can note what its undo needs.
    ActiveEquipmentEffect& RegisterActiveEquipmentEffect(
        const Card* card, EquipmentItem item, std::int32_t secondCardID = -1,
        std::optional<std::vector<CardAbility>> affectedAbilities = std::nullopt);

    // Before a card hits the player, the worn defensive items register against the attacker
    // (once per turn each); the damage code reads their entries. The callback receives whether
    // the player dodges, which no item grants.
    platform::Routine CoCheckPlayerAttack(std::function<void(bool)> action, Card* cardToCheck,
                                          bool isEnergyDrain);
    // Nothing to do when an item is put on: the effects ask what is worn each time.
    platform::Routine CoUpdateEquipmentAbility(const Equipment* currentEquipment,
                                               const Equipment* newEquipment);

    // Undoes and removes the card's first entry of the item; nothing when there is none.
    platform::Routine CoRevokeActiveEquipmentEffect(Card* affectedCard, EquipmentItem equipmentItem,
                                                    bool isEndOfTurnRevoke);
    // Undoes the entry of the item that worked on the target: the target's own entry, or else
    // the first one another card holds for it (that source's, when one is named). With a
    // selection step, an entry that another selection registered stays.
    platform::Routine CoRevokeEffectOnTarget(Card* target, EquipmentItem equipmentItem,
                                             std::int32_t selectionStep = 0,
                                             const Card* source = nullptr);
    // Undoes the card's equipment reactions item by item in a fixed order, then waits a frame.
    // The per-turn reset of a card's abilities (isResetFromClearStates) leaves the freezes,
    // shocks and bleeds of the items in place.
    // With a selection step, an entry that another selection registered for the card stays: it
    // belongs to the board as it was before this card joined the path.
    platform::Routine CoRevokeActiveEquipmentForCard(Card* card, bool isResetFromClearStates,
                                                     std::int32_t selectionStep = 0);

    // ---- Item and charm hooks of the hits and attacks (EquipmentAbilityControllerItems.cpp) --
    // The damage code calls them where the items act; an item that has no effect yet ends
    // after a frame.
    platform::Routine CoSwiftShoes(Card* card);
    platform::Routine CoIronHelmet(Card* card);
    platform::Routine CoReflectingArmor(Card* card);
    platform::Routine CoMithrilChainmail(Card* card);
    platform::Routine CoBattery2(Card* targetCard);
    platform::Routine CoWhetstone1(Card* targetCard, Card* cardThatAttacks,
                                   CardAbility cardAbilityFromCardThatAttacks, bool isPreview);
    platform::Routine CoWhetstone2(Card* targetCard, bool isPreview);
    platform::Routine CoCultistRobe3(Card* targetCard);
    // Calls the action exactly once: true when the fire damage is to be doubled.
    platform::Routine CoDoubleFireDamageWithBurn(std::function<void(bool)> action,
                                                 Card* targetCard);
    platform::Routine CoCurseOnDamage(Card* targetCard);
    platform::Routine CoFreezeOnIceAttack(Card* targetCard);
    platform::Routine CoAdjacentLightDamage(Card* targetCard);
    platform::Routine CoBleedOnPhysicalDamage(Card* targetCard);

    // A shocked monster or obstacle passes a shock to one unshocked neighbour, once per turn.
    platform::Routine CoBattery4(Card* targetCard);

    // ---- FireStone, FrostMatrix and BoneSigil (items/FireStoneItems.cpp, ...) ----
    // The first burning card selected in a turn does not burn the player.
    platform::Routine CoFireStone1(Card* targetCard);
    // A burning card in the path burns one living neighbour for 2, once per turn.
    platform::Routine CoFireStone2(Card* targetCard);
    // A burning card in the path gives the player up to 2 energy, once per card.
    platform::Routine CoFireStone3(Card* targetCard);
    // A burning card of the path that is discarded at turn end goes without its burn.
    platform::Routine CoFireStone4(Card* card);
    // The path's first card freezes, once per turn.
    platform::Routine CoFrostMatrix1(Card* card);
    // A thawed monster or obstacle takes 2 ice damage.
    platform::Routine CoFrostMatrix2(Card* targetCard);
    // At turn start one frozen monster or obstacle thaws and gives the player its energy.
    platform::Routine CoFrostMatrix3();
    // A frozen monster or obstacle on the path is shocked too, once per turn.
    platform::Routine CoFrostMatrix4(Card* targetCard);
    // Tops the summon cards among the piles and the board up to three, once per turn.
    platform::Routine CoBoneSigil1(bool canAddToDrawPile);
    // A curse costs the cursed card 1 health: the player's card strikes it, once per card.
    platform::Routine CoBoneSigil2(Card* targetCard, Card* attackingCard, bool isPreview);
    // A destroyed ally heals the player by up to 3.
    platform::Routine CoBoneSigil3(Card* cardThatWasKilled);

    // ---- Charms of the turn start, the draft and the reshuffle (items/TurnCharms.cpp) ----
    // By chance, 1 health (when some is missing) and 1 energy.
    platform::Routine CoGainHealthAndEnerg();
    // By chance, one board card with an energy cost costs nothing.
    platform::Routine CoReduceEnergyCostOfCard();
    // By chance, one monster loses all its health; the player pays 1 energy for it.
    platform::Routine CoRemoveRandomMonster();
    // By chance, a drafted card comes twice.
    platform::Routine CoDuplicateCard(CardEnumerations::CardName cardNameToAdd);
    // A random database card of the class joins the draw list.
    platform::Routine CoAddRandomAttack();
    platform::Routine CoAddRandomUtility();
    platform::Routine CoAddRandomAlly();

    // ---- Item routines (src/equipment/items/) ----
    // What the worn items add to an item's own strike on the card: 1 on a bleeding card with
    // Whetstone2, 3 on a card of 5 health or more with FocusCap. Nothing is registered.
    static std::int32_t GetItemDamageBonus(const Card& targetCard);
    // Turn start: a bolt strikes one living monster or obstacle drawn from the turn's stream.
    platform::Routine CoFireGem();
    // Selection: the first attack card of the path hits 1 harder this turn.
    platform::Routine CoRageGem(Card* card);
    // Selection: the selected monster or obstacle is kicked for 1, once per turn.
    platform::Routine CoIronBoots(Card* targetCard);
    // Selection: the first card of the path costs 1 energy less.
    platform::Routine CoBlackSmithGloves(Card* targetCard);
    // Turn end: a neighbour of the path's last card is struck for 3.
    platform::Routine CoMasterGloves();
    // Turn end: three different attack cards on the path give 5 energy.
    platform::Routine CoBlackSmithHelmet();
    // Turn end: after 3 monster kills every monster and obstacle off the path strikes itself.
    platform::Routine CoRageBoots();
    // A card that bled to death heals the player up to 3.
    platform::Routine CoWhetstone3(Card* cardThatWasKilled);
    // A card that starts to bleed is cursed too, once per card.
    platform::Routine CoWhetstone4(Card* targetCard, Card* attackingCard, bool isPreview);
    // Selecting a shocked card moves its shock to another monster or obstacle, once per turn.
    platform::Routine CoBattery1(Card* targetCard);
    // A shocked card discarded at turn end heals the player up to 2.
    platform::Routine CoBattery3(Card* cardThatWasDiscarded);
    // A heal of the player strikes a drawn living monster or obstacle for the healed amount.
    platform::Routine CoCultistRobe1(Card* targetCard, std::int32_t damageValue);
    // The energy a selection could not pay strikes a drawn living monster or obstacle.
    platform::Routine CoCultistRobe2(Card* targetCard, std::int32_t damageValue);
    // Enough health lost gives a blood sacrifice card to the draw pile.
    platform::Routine CoCultistRobe4();

private:
    // Removes the entry, if it is still there.
    void RemoveEntry(const ActiveEquipmentEffect& entry);
    // The undo of one entry by its item, then its removal; affectedCard is the card the entry
    // is bound to, null when that card has left the board.
    platform::Routine CoRevokeEntry(ActiveEquipmentEffect entry, Card* affectedCard,
                                    bool isEndOfTurnRevoke);
    const ActiveEquipmentEffect* FindEntry(std::int32_t cardID, EquipmentItem item) const;
    // The board card with that cardID, else the player's card when it has it: an item may
    // curse or strike the player's card too.
    Card* BoardOrPlayerCard(std::int32_t id) const;
    // The player's card takes back its latest attack on the card (nothing when it is null).
    platform::Routine CoRevokePlayerAttack(Card* targetCard);
    // The shared shape of the Whetstone4 and BoneSigil2 undos: the entry's own target, and the
    // other entries of the item made on behalf of another card.
    platform::Routine CoRevokeChainedEntries(ActiveEquipmentEffect entry, Card* affectedCard,
                                             bool isCurse);
    // Lifts the card's curse, or takes back the player's attack on it. curseEnergyMove is what
    // the curse moved the card's energy by, when its entry noted it.
    platform::Routine CoUndoChainedEntry(Card* card, bool isCurse,
                                         std::optional<std::int32_t> curseEnergyMove);
    // The undo rows of the class items and charms, each beside its family's routines; a row
    // that removes the entry itself clears canRevokeEffect.
    platform::Routine CoUndoFireStoneEffect(const ActiveEquipmentEffect& entry);
    platform::Routine CoUndoFrostMatrixEffect(const ActiveEquipmentEffect& entry, Card* card);
    platform::Routine CoUndoHitCharmEffect(const ActiveEquipmentEffect& entry, Card* card,
                                           bool& canRevokeEffect);
};
