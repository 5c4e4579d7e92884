#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/AffectedCardData.h"
#include "data/CardAbility.h"
#include "data/DamageRecievedThisTurn.h"
#include "data/SubtractiveRandom.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;
struct AbilityRun;

// The ability engine of one card: runs the card's abilities when something sets them off,
// chooses their targets, applies each ability's action through the action table (one branch
// per action type, in the family files under abilities/actions/), records every effect it
// applies as an AffectedCardData pair on both cards, and takes those effects back one record
// at a time.
//
// The runs, the undo and the attacks are virtual so that tests can stand a scripted engine in
// for a card's own.
class CardAbilityController : public platform::SceneObject {
public:
    using Trigger = CardAbility::AbilityTrigger;
    using Filter = CardAbility::AbilityTargetFilter;
    using Action = CardAbility::AbilityActionType;

    // Runs nested inside one another deeper than this are refused: a cycle of abilities that
    // fire each other would otherwise never end the turn.
    static constexpr int kMaxRunDepth = 16;

    explicit CardAbilityController(Card* owner);

    // The card whose abilities this engine runs (the acting card).
    Card* card = nullptr;
    // Made anew at the start of every run; read by the Specific_One filter, which also makes
    // one when there is none.
    std::unique_ptr<SubtractiveRandom> seededRandomForThisAbility;

    // Runs every ability of the card with that trigger (only abilityToTrigger, compared by
    // identity with the card's own list, when one is given). seededRandom 0 means the default
    // seed, the turn counter plus the card's cell. canRevokeAbilityOnDeselect is handed on to
    // the branches and read by none. The routine is lazy: nothing happens before it is
    // started or awaited.
    virtual platform::Routine CoTriggerAbility(Trigger abilityTriggerType,
                                               Card* cardThatTriggeredAbility,
                                               bool canRevokeAbilityOnDeselect,
                                               const CardAbility* abilityToTrigger,
                                               std::int32_t seededRandom);

    // Undoes the one effect the record describes, through the undo row of its action type.
    // The caller removes the record pair from both cards' lists afterwards.
    virtual platform::Routine CoRevokeAbility(std::shared_ptr<AffectedCardData> affectedCardData,
                                              bool isCardReset);

    // ---- Attacks and the damage preview (CardAbilityControllerAttack.cpp) ----
    using DamageType = DamageRecievedThisTurn::DamageType;
    // What the damage preview reports: the damage, and whether the card would bleed, be shocked
    // or be cursed.
    using DamageAmountCallback = std::function<void(std::int32_t, bool, bool, bool)>;

    // The card strikes the target with a given damage: the player may be covered by a living
    // ally of the path, the player's armour and the fire charm change the damage (never below
    // 0), the hit is logged on the target and one attack record (ability index 99) is put in
    // both cards' lists, even for 0; the target's OnHit abilities always answer. An energy
    // drain strikes even from a blocked card, ignores armour and is logged as energyDrain.
    // Anyone who needs one card to hurt another (or the player) calls this.
    virtual platform::Routine CoTriggerAttackOtherCard(Card* targetCard, std::int32_t damage,
                                                       Trigger abilityTriggerType,
                                                       bool isEnergyDrain, DamageType damageType,
                                                       bool isStrikeAttack);
    // What the damage ability of this card would do to the target, worked out on the preview
    // copy of the target with the same seeded roll and item modifiers as the real hit: the
    // damage is logged on the copy and the action gets the copy's whole damage of the turn.
    platform::Routine CoGetDamageAmount(DamageAmountCallback action, Card* previewCard,
                                        const CardAbility& triggeredAbility, Card* targetCard);
    // The damage a card deals the player through its abilities (selection abilities only
    // unless includeNonSelectAbilites).
    static std::int32_t GetDamageFromCardAbility(const Card* card, bool includeNonSelectAbilites);
    // The damage kind an ability's filters name, `all` included.
    static DamageType GetDamageTypeFromTargetFilter(const CardAbility& triggeredAbility);
    // The kind a damage ability deals: ice over lightning over fire, else physical.
    static DamageType GetFilterDamageType(const CardAbility& ability);
    // The immunity that kind of damage meets.
    static CardEnumerations::ImmunityType GetFilterImmunityType(const CardAbility& ability);
    // The first ally of the path that still has health, which takes hits meant for the player.
    static Card* CheckIfAllyIsInSelection();
    // The damage an ability's hit starts from on the struck card: its amount, or for random
    // damage a roll of 1 to the amount seeded by the struck card's cell and the turn (the same
    // in the preview, after an undo and in the real hit). A random amount below 1 gives 0.
    static std::int32_t RollDamage(const CardAbility& ability, const Card& struckCard);
    // The colour of a damage kind, white for the others.
    static platform::Color DamageColor(DamageType damageType);

    // Takes back this card's attacks, on every target when targetCard is null. Attacks made
    // with NonRevokableEquipmentItemTrigger stay, and so do those an undo of them already
    // under way is taking back.
    virtual platform::Routine CoRevokeAttackOtherCard(Card* targetCard);

    // Marks one of the card's abilities as having acted (an index may stand several times).
    void ActivateCard(std::int32_t abilityIndex);
    // The same for an activation that no effect record stands for; a selection being
    // previewed notes it, so that the deselection can take it back.
    void ActivateCardWithoutRecord(std::int32_t abilityIndex);

    // ---- Target filters (CardAbilityControllerFilters.cpp) ----
    // The candidates narrowed by the filters of each ability in turn; a new list, in the
    // candidates' order except where a filter makes its own order.
    std::vector<Card*> GetFilteredTargetCards(const std::vector<Card*>& cards,
                                              std::span<const CardAbility* const> cardAbilities,
                                              Trigger abilityTrigger, bool isNextTurnPreview);
    std::vector<Card*> GetFilteredTargetCards(const std::vector<Card*>& cards,
                                              const CardAbility& cardAbility,
                                              Trigger abilityTrigger, bool isNextTurnPreview);
    // The abilities of the list that the ability's ability filters name, in filter order; an
    // ability may stand twice.
    static std::vector<CardAbility*> GetFilteredTargetAbilities(
        std::vector<CardAbility>& cardAbilitiesToSearchIn,
        const CardAbility& cardAbilityToSearchFrom);
    // Whether the target holds an effect of this card's ability at that index that keeps the
    // ability from acting on it again. An aura whose record is still there marks the card as
    // activated.
    bool CheckIfTargetCardWasAffectedByThisAbilityAlready(Card* targetCard,
                                                          std::int32_t abilityIndex);
    // Whether the selected path is exactly the hidden symbol's path of seven cells.
    static bool GetHiddenSymbol(std::int32_t symbolID);

protected:
    // The attacks an undo of this card's attacks is taking back. That undo waits for the
    // undos of the target's answers, and one of those can ask for this card's attacks on the
    // target to go again (an answer's bleed took a curse with it whose item struck the card):
    // the attacks are already going, and taking them back a second time would undo the
    // answers again, and so on without end.
    std::vector<std::shared_ptr<AffectedCardData>> attacksBeingTakenBack;

    // Removes one occurrence of the index from the card's activated list; the card stops
    // showing as activated when none is left.
    void RemoveActivatedAbilityID(std::int32_t abilityIndex);

private:
    // The run of one ability: the TriggerOnce rule, then its action's branch.
    platform::Routine CoRunAbility(AbilityRun& run);
    // The position of the very ability object in the card's list; -1 when it is not there.
    std::int32_t IndexOfAbility(const CardAbility* ability) const;
    // A generator seeded with the turn counter plus the card's cell.
    SubtractiveRandom& DefaultSeededRandom();
};
