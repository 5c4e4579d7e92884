#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/CardAbility.h"
#include "platform/SceneObject.h"

class Card;

// The record of one ability effect that one card applied to another, kept so that the effect
// can be undone exactly. The ability engine writes a pair for each effect (one in the target's
// affectedByCards, one in the acting card's affectedCards); an attack puts the very same record
// in both lists, so the cards hold these records through shared pointers and tell them apart by
// identity. The card links read as null once a card is destroyed or back in its pool, rather
// than pointing at whatever card the pool hands out next. Never saved: no JSON form.
struct AffectedCardData {
    // The ability index of a plain attack of one card on another, which belongs to no ability.
    static constexpr std::int32_t attackAbilityIndex = 99;

    AffectedCardData() = default;
    // The six values every effect records; the rest start none, 0 or false, and the selection
    // step is the one being previewed.
    AffectedCardData(const Card* affecting, const Card* target, CardAbility::AbilityTrigger trigger,
                     CardAbility::AbilityActionType action, std::int32_t index,
                     bool targetCanRevoke);

    platform::ObjectRef<Card> affectingCard;
    platform::ObjectRef<Card> targetCard;
    platform::ObjectRef<Card> cardThatTriggeredThisAbility;
    platform::ObjectRef<Card> cardThatTriggeredPassiveAbility;
    CardAbility::AbilityTrigger triggerType = CardAbility::AbilityTrigger::OnTurnStart;
    CardAbility::AbilityActionType actionType = CardAbility::AbilityActionType::None;
    // The action of an ability that this effect triggered.
    CardAbility::AbilityActionType triggeredActionType = CardAbility::AbilityActionType::None;
    // Index of the acting ability in the affecting card's list (attackAbilityIndex for an attack).
    std::int32_t abilityIndex = 0;
    std::int32_t damage = 0;
    // Index of the target's ability that a chained or ability-changing action worked on.
    std::int32_t targetAbilityIndex = 0;
    std::int32_t energyChange = 0;
    std::int32_t goldChange = 0;
    std::int32_t healthChange = 0;
    // The target's last heal of the turn before this effect: a heal assigns it, and its undo
    // puts it back.
    std::int32_t healthHealedBefore = 0;
    // The card whose health the effect changed, when the records name another: a health
    // change is recorded on the player card whichever card it changed.
    platform::ObjectRef<Card> changedCard;
    // The target held the status before this effect gave it: its undo leaves the status.
    bool targetHadStatus = false;
    // What an ability-changing effect changed on the target, so that taking it back keeps what
    // other effects changed since: the amount it added to the target's ability at
    // targetAbilityIndex, and the target's filter lists, ability by ability, before it.
    std::int32_t abilityAmountChange = 0;
    std::vector<std::vector<CardAbility::AbilityTargetFilter>> targetFiltersBefore;
    // The filter a filter removal took out of those lists (Target_None for any other effect):
    // its undo puts back only what it took, where it stood, so that an undo that comes after
    // another one on the same lists does not take that one back with it.
    CardAbility::AbilityTargetFilter removedFilter = CardAbility::AbilityTargetFilter::Target_None;
    bool isEnergyDrain = false;
    // Whether deselecting the target may undo the effect.
    bool targetCardCanRevokeEffect = false;
    bool canRevokeAttachedAbility = false;
    platform::ObjectRef<Card> cardThatAttachedAbility;
    // The selection step of the preview that wrote the record (0 when no selection was being
    // previewed): a deselection takes back what its own step wrote.
    std::int32_t selectionStep = 0;
    // When the effect was applied, counted over all records ever made (the two halves of a
    // pair are made one after the other): a deselection that must take effects back in the
    // reverse of the order they were applied reads it. A copy keeps it.
    std::uint64_t madeOrder = 0;
    // Whether the flag the effect sets on its target (a mark to destroy, an open lock, a
    // path-order lock, the leap) and on its acting card (a spent key) was set already before
    // it: the undo clears only a flag the effect itself set.
    bool targetFlagWasSet = false;
    bool actingFlagWasSet = false;

    bool operator==(const AffectedCardData&) const = default;
};

// The records of a card's list newest first, as the list stands now, for a walk that undoes
// them one by one. An undo may take other records out of the same list (the undo of a hit
// takes back the target's answers to it), so a walk by place would reach one record twice and
// undo it twice; the walk goes over this copy and skips what StillHolds no longer finds.
std::vector<std::shared_ptr<AffectedCardData>> NewestFirst(
    const std::vector<std::shared_ptr<AffectedCardData>>& list);
bool StillHolds(const std::vector<std::shared_ptr<AffectedCardData>>& list,
                const std::shared_ptr<AffectedCardData>& record);
