// Defence and status actions: blocks, prevention, freeze, shock, bleed, burn, hex, curse and
// immunities.
//
// Frozen, shocked, burning and cursed change only through the card's own toggle routines,
// which show the status and run the items that react to it. A status the target already holds
// is not given again: its records say so, and their undo leaves the status where it was, so a
// deselection gives back the card as it was before the selection.
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "abilities/actions/ActionFamilies.h"
#include "abilities/actions/ActionSupport.h"
#include "data/GameDataManager.h"
#include "data/SubtractiveRandom.h"
#include "data/VectorExtensionMethods.h"
#include "equipment/EquipmentAbilityController.h"
#include "platform/EnumNames.h"
#include "platform/Tween.h"
#include "view/Floater.h"

namespace {

using namespace action_support;
using RecordPtr = std::shared_ptr<AffectedCardData>;
using Trigger = CardAbility::AbilityTrigger;
using Item = Equipment::EquipmentItem;
using ImmunityType = Card::ImmunityType;
using platform::Ease;
using platform::Tween;

// A pair whose target record may always be revoked, whatever the ability's filters say.
AbilityRun::RecordPair WritePlainPair(AbilityRun& run, Card* target) {
    AbilityRun::RecordPair pair = run.WriteRecordPair(target, true);
    // The mark goes on the target's record alone; the acting card's record keeps what
    // WriteRecordPair gave it. Undo routines here that check RevokedAbility work on records
    // written this way.
    pair.target->targetCardCanRevokeEffect = true;
    return pair;
}

// Stores what the target held before the effect, on both records of the pair, because an undo may
// be handed either one. The caller has to read the status before changing it: read afterwards it
// would be true every time, and the undo would leave the status on the card.
void NoteHadStatus(const AbilityRun::RecordPair& pair, bool hadStatus) {
    pair.Both([&](AffectedCardData& record) { record.targetHadStatus = hadStatus; });
}

// The acting card's ID and the ability's index together are the key by which RemovePreventionOf
// finds the entry again. An entry logged without them could not be taken back by the undo.
DamagePreventedThisTurn PreventionEntry(std::int32_t amount, DamageType damageType,
                                        const Card& actingCard, std::int32_t abilityIndex) {
    DamagePreventedThisTurn entry(amount, damageType);
    entry.cardID = actingCard.cardID;
    entry.abilityIndex = abilityIndex;
    return entry;
}

// Removes the prevention entries that this card's ability logged for one record, newest
// first, as many as the record says it logged: the same ability may have prevented more in an
// earlier effect, which stays.
void RemovePreventionOf(Card* card, const Card& actingCard, const AffectedCardData& record) {
    if (!card) {
        return;
    }
    // Worked example: the log holds entries of this ability at 0, 1 and 3, another card's entry at
    // 2, and the record says 2. The walk erases 3, passes over 2, erases 1 and stops, so the older
    // entry at 0 and the foreign one stay. A record that says 0 changes nothing.
    auto& log = card->damagePreventedThisTurn;
    std::int32_t left = record.damage;
    // Going from the back keeps the walk valid while it erases: removing entry n moves just the
    // entries behind it, which have been looked at already.
    for (std::size_t n = log.size(); n-- > 0 && left > 0;) {
        if (log[n].cardID == actingCard.cardID && log[n].abilityIndex == record.abilityIndex) {
            --left;
            log.erase(log.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }
}

// A prevention's records keep the number of entries it logged (in their damage field).
void NotePrevented(const AbilityRun::RecordPair& pair, std::int32_t entries) {
    // The number is a count of entries, not an amount of damage. RemovePreventionOf uses it as its
    // limit, so it has to equal the number of entries pushed for this record, or the undo takes
    // too few or reaches into another effect's entries.
    pair.Both([&](AffectedCardData& record) { record.damage = entries; });
}

// ---- Plain flags: Indestructible, Invulnerable, Etheral ----

template <bool Card::*Flag>
platform::Routine CoSetFlag(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        // Read before the flag is set, since the undo clears the flag just when this says the card
        // did not have it. A target that already had the flag still gets its pair and still counts
        // as an activation.
        const bool hadStatus = target->*Flag;
        target->*Flag = true;
        AbilityRun::Redraw(target);
        NoteHadStatus(WritePlainPair(run, target), hadStatus);
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
    co_return;
}

// Undoes CoSetFlag for the same member. A card that had the flag before the effect keeps it, and
// is redrawn all the same. The record is taken by value, so the coroutine's own copy keeps it
// alive while the lists it came from change.
template <bool Card::*Flag>
platform::Routine CoRevokeFlag(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    if (target && RevokedAbility(controller, *record)) {
        if (!record->targetHadStatus) {
            target->*Flag = false;
        }
        AbilityRun::Redraw(target);
    }
    co_return;
}

// ---- Block ----

platform::Routine CoBlock(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        // A target that is blocked already skips the change but not the rest: it still gets the
        // floater, the pair and the activation. The pair then says the block was there before, so
        // CoRevokeBlock leaves it standing.
        const bool hadStatus = target->isBlocked;
        if (!hadStatus) {
            target->isBlocked = true;
            // The block is held twice, on the card and in its current card data, and both are set
            // together here and cleared together in CoRevokeBlock. Changing one alone would let
            // the two disagree.
            if (target->currentCardData) {
                target->currentCardData->isBlocked = true;
            }
        }
        AbilityRun::Redraw(target);
        if (GameFeedbackHooks* game = Game()) {
            game->CreateFloaterWithIcon("", Floater::FloaterType::shield, target);
        }
        AbilityRun::RecordPair pair = WritePlainPair(run, target);
        // Both records name the acting card itself as the one that triggered the ability, in
        // contrast to CoPreventDamageAmount, which passes on the run's triggering card.
        pair.Both([&](AffectedCardData& record) {
            record.cardThatTriggeredThisAbility = platform::ObjectRef<Card>(run.card);
        });
        NoteHadStatus(pair, hadStatus);
        run.Activate();
        AbilityRun::Redraw(run.card);
        Trace("Block");
    }
    co_return;
}

// A frost shield's block going takes every other effect of the shield with it (not its blocks,
// attacks or energy drains).
platform::Routine CoRevokeBlock(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    Card* actingCard = controller.card;
    if (!target || !actingCard || !RevokedAbility(controller, *record)) {
        co_return;
    }
    // Both copies of the flag are cleared, and just for a block this effect gave. The frost shield
    // part below does not depend on this: it runs even when the target was blocked before.
    if (!record->targetHadStatus) {
        target->isBlocked = false;
        if (target->currentCardData) {
            target->currentCardData->isBlocked = false;
        }
    }
    AbilityRun::Redraw(target);
    if (!NameContains(actingCard->cardName, "FrostShield")) {
        co_return;
    }
    // Collects the records undone in the loop, so that the shield's own list is shortened after
    // the loop and not during it. Erasing inside the loop would shift the following records down
    // and make the index step over one.
    Card::AffectedCardList marked;
    for (std::size_t n = 0; n < actingCard->affectedCards.size(); ++n) {
        // Held by its own shared pointer, because the undo is waited for and the list may change
        // meanwhile; a reference into the vector could then dangle. The loop also reads the list's
        // size afresh on each pass for that reason.
        const RecordPtr other = actingCard->affectedCards[n];
        if (other->actionType == Action::Block || other->actionType == Action::AttackOtherCard ||
            other->isEnergyDrain) {
            continue;
        }
        co_await controller.CoRevokeAbility(other, false);
        // The card is looked up after the wait, since it may be gone by then. The target's side of
        // the link is removed at once, so it no longer lists the shield as affecting it; the
        // shield's side follows after the loop.
        if (Card* otherTarget = other->targetCard.Get()) {
            std::erase_if(otherTarget->affectedByCards, [&](const RecordPtr& onTarget) {
                return onTarget->affectingCard.Get() == actingCard;
            });
        }
        marked.push_back(other);
    }
    std::erase_if(actingCard->affectedCards, [&](const RecordPtr& mine) {
        return std::find(marked.begin(), marked.end(), mine) != marked.end();
    });
}

// ---- Prevention: PreventAttacksAmount, PreventDamageAmount, PreventAllDamage, Vulnerable ----

// Whether the card's first ability of that type hits the card selected after it.
bool FirstOfTypeHitsAfter(Card* card, Action action) {
    // Looks at the first ability of that type and no further: a later ability of the same type
    // with the Specific_After filter does not count. A card without such an ability gives false.
    const CardAbility* first = FirstAbilityOfType(card, action);
    return first && HasFilter(*first, Filter::Specific_After);
}

// A null card or one without an ability list has no damage ability, so callers can pass a record's
// affecting card without checking it first.
bool HasDamageAbility(const Card* card) {
    return card && card->cardAbilities &&
           std::any_of(card->cardAbilities->begin(), card->cardAbilities->end(),
                       [](const CardAbility& ability) { return IsDamageAbility(ability); });
}

// Prevents the hits of the cards that will strike the target after it, when there are no more
// of them than the amount.
platform::Routine CoPreventAttacksAmount(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        Trace("{} {}", target->name, target->affectedByCards.size());
        // The attackers are gathered first and the preventions written afterwards. Writing a pair
        // adds to record lists, and doing so while walking the target's affectedByCards could
        // invalidate the iteration.
        Card::AffectedCardList attackers;
        for (const RecordPtr& record : target->affectedByCards) {
            Card* attacker = record->affectingCard.Get();
            if (!HasDamageAbility(attacker)) {
                continue;
            }
            // One attacker may stand in the target's list with several records, one for each
            // effect it had. Comparing card IDs keeps those further records from counting it again
            // and using up the amount.
            const bool listed =
                std::any_of(attackers.begin(), attackers.end(), [&](const RecordPtr& other) {
                    const Card* listedCard = other->affectingCard.Get();
                    return listedCard && listedCard->cardID == attacker->cardID;
                });
            if (listed) {
                continue;
            }
            if (FirstOfTypeHitsAfter(attacker, Action::DealDamage)) {
                attackers.push_back(record);
            }
            if (FirstOfTypeHitsAfter(attacker, Action::DealRandomDamage)) {
                attackers.push_back(record);
            }
        }
        // It is all or nothing: with an amount of 1 and two attackers the target is passed over,
        // and not even the first attacker is held off. The max turns a negative amount into 0;
        // cast directly to an unsigned size it would become huge and let any number of attackers
        // through.
        if (attackers.size() > static_cast<std::size_t>(std::max(0, run.Amount()))) {
            continue;
        }
        for (const RecordPtr& record : attackers) {
            Card* attacker = record->affectingCard.Get();
            if (!attacker || !attacker->cardAbilities) {
                continue;
            }
            // Each damage ability of the attacker gets its own entry with its own pair. An
            // attacker whose abilities deal 3 and 5 leads to entries of 3 and 5 and two pairs that
            // each note 1, so undoing one record removes one entry.
            for (const CardAbility& ability : *attacker->cardAbilities) {
                if (!IsDamageAbility(ability)) {
                    continue;
                }
                // The amount comes from the attacker's ability, but the damage type comes from the
                // preventing ability, with physical standing in when that ability cannot be found.
                const DamageType damageType =
                    run.Ability() ? DamageTypeOfAbility(*run.Ability()) : DamageType::physical;
                target->damagePreventedThisTurn.push_back(PreventionEntry(
                    ability.abilityActionAmount, damageType, *run.card, run.abilityIndex));
                AbilityRun::Redraw(target);
                NotePrevented(WritePlainPair(run, target), 1);
                run.Activate();
                AbilityRun::Redraw(run.card);
            }
        }
    }
    co_return;
}

// Serves the two preventions whose entries lie on the record's own target. The entries are found
// by the acting card's ID and the record's ability index, so the preventions of other cards on the
// same target stay.
platform::Routine CoRevokePrevention(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    if (!target || !controller.card || !RevokedAbility(controller, *record)) {
        co_return;
    }
    RemovePreventionOf(target, *controller.card, *record);
    AbilityRun::Redraw(target);
}

// One prevention entry; the effect's one record stands in both cards' lists.
platform::Routine CoPreventDamageAmount(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        const CardAbility* ability = run.Ability();
        if (!target || !ability || run.IsAlreadyAffected(target)) {
            continue;
        }
        // One entry with the ability's full amount is logged for the target, whatever will strike
        // it. That is why the record below notes 1: it counts this entry, not the amount
        // prevented.
        target->damagePreventedThisTurn.push_back(PreventionEntry(
            run.Amount(), DamageTypeOfAbility(*ability), *run.card, run.abilityIndex));
        AbilityRun::Redraw(target);
        run.Activate();
        AbilityRun::Redraw(run.card);
        // Built by hand, without WriteRecordPair, because a single object is shared by both lists.
        // A change made through one list is therefore seen through the other, which does not hold
        // for two separate records.
        auto record = std::make_shared<AffectedCardData>(
            run.card, target, run.trigger, ability->abilityActionType, run.abilityIndex, true);
        record->cardThatTriggeredThisAbility =
            platform::ObjectRef<Card>(run.cardThatTriggeredAbility);
        record->damage = 1;
        target->affectedByCards.push_back(record);
        run.card->affectedCards.push_back(record);
    }
    co_return;
}

// The target's hits are prevented on the player, whom the records name.
platform::Routine CoPreventAllDamage(AbilityRun& run) {
    Card* player = PlayerCard();
    if (!player) {
        co_return;
    }
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        const CardAbility* ability = run.Ability();
        if (!target || !ability || run.IsAlreadyAffected(target)) {
            continue;
        }
        // Counts the entries as they are pushed. A target with damage abilities of 4 and 2 gives
        // the player two entries and a record that notes 2; a target without damage abilities
        // gives a record that notes 0, whose undo removes nothing.
        std::int32_t prevented = 0;
        if (target->cardAbilities) {
            for (const CardAbility& hit : *target->cardAbilities) {
                if (IsDamageAbility(hit)) {
                    ++prevented;
                    // The amount is the target's, the type is that of the preventing ability. The
                    // entry lies on the player because it is the player whom the target's hits
                    // would reach.
                    player->damagePreventedThisTurn.push_back(
                        PreventionEntry(hit.abilityActionAmount, DamageTypeOfAbility(*ability),
                                        *run.card, run.abilityIndex));
                }
            }
        }
        AbilityRun::Redraw(player);
        NotePrevented(WritePlainPair(run, player), prevented);
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
    co_return;
}

// Fetches the player again and not the record's target card, matching the place where
// CoPreventAllDamage put its entries. The record's count limits the removal, so an undo for one
// target leaves what the same ability logged for another.
platform::Routine CoRevokePreventAllDamage(CardAbilityController& controller, RecordPtr record,
                                           bool) {
    Card* player = PlayerCard();
    if (!player || !controller.card || !RevokedAbility(controller, *record)) {
        co_return;
    }
    RemovePreventionOf(player, *controller.card, *record);
    AbilityRun::Redraw(player);
}

// Every hit the acting card took this turn is matched by a prevention, while the player has
// at least the amount in health.
platform::Routine CoVulnerable(AbilityRun& run) {
    Card* player = PlayerCard();
    // Health equal to the amount still qualifies: with an amount of 5, a player at 5 goes on and a
    // player at 4 stops here, with no entry, no pair and no activation.
    if (!player || player->currentHealth() < run.Amount()) {
        co_return;
    }
    // Works on a copy of the hits as they stand now. For hits of 3 and 2 the card gets preventions
    // of 3 and 2, each with the hit's own damage type, and the pair notes 2. Without hits the pair
    // notes 0 and the ability still counts as activated.
    const std::vector<DamageRecievedThisTurn> hits = run.card->damageRecievedThisTurn;
    std::int32_t prevented = 0;
    for (const DamageRecievedThisTurn& hit : hits) {
        ++prevented;
        run.card->damagePreventedThisTurn.push_back(
            PreventionEntry(hit.amount, hit.damageType, *run.card, run.abilityIndex));
    }
    AbilityRun::Redraw(run.card);
    NotePrevented(WritePlainPair(run, run.card), prevented);
    run.Activate();
    AbilityRun::Redraw(run.card);
}

// The entries lie on the acting card itself, so it is passed both as the card to clean and as the
// card whose ID is looked for.
platform::Routine CoRevokeVulnerable(CardAbilityController& controller, RecordPtr record, bool) {
    if (!controller.card || !RevokedAbility(controller, *record)) {
        co_return;
    }
    RemovePreventionOf(controller.card, *controller.card, *record);
    AbilityRun::Redraw(record->targetCard.Get());
}

// ---- Toggled statuses: freeze, shock, burn, curse ----

enum class Status { Freeze, Shock, Burn, Curse };

// Reads the flags that the toggle routines change. CoGiveStatus depends on it to learn whether the
// status was there before, so a new status needs its case here as well as in CoGive and
// ColorTagOf; without one it would count as not held.
bool Holds(const Card& card, Status status) {
    switch (status) {
        case Status::Freeze:
            return card.isFrozen;
        case Status::Shock:
            return card.isShocked;
        case Status::Burn:
            return card.hasBurn;
        case Status::Curse:
            return card.hasCurse;
    }
    return false;
}

// The views point at string literals, which live as long as the program, so a caller may keep them
// across a wait. White is the answer for a value outside the enumeration.
std::string_view ColorTagOf(Status status) {
    switch (status) {
        case Status::Freeze:
            return "#ColorIceDamage";
        case Status::Shock:
            return "#ColorLightningDamage";
        case Status::Burn:
            return "#ColorFireDamage";
        case Status::Curse:
            return "#ColorCurse";
    }
    return "#ColorWhite";
}

// Turns the status on without asking whether the card has it already; that check belongs to
// CoGiveStatus. The caller waits for the toggle, so work placed after the wait runs once the
// status routine has finished.
platform::Routine CoGive(Card* target, Status status) {
    switch (status) {
        case Status::Freeze:
            co_await target->CoToggleFreeze(true, false);
            break;
        case Status::Shock:
            co_await target->CoToggleShocked(true);
            break;
        case Status::Burn:
            co_await target->CoToggleBurn(true);
            break;
        case Status::Curse:
            co_await target->CoToggleCurse(true, nullptr);
            break;
    }
}

// The waiting step on one target: the particle, the status routine waited for, then the
// records. A curse is counted and recorded before its routine runs.
platform::Routine CoGiveStatus(AbilityRun& run, Card* target, Status status) {
    run.PathParticle(target, ColorTagOf(status));
    // Has to be read before the toggle. A card that was frozen already is not toggled again, yet
    // it gets a pair with this set, and the later undo then leaves it frozen.
    const bool hadStatus = Holds(*target, status);
    if (status == Status::Curse) {
        if (EquipmentTaskController* tasks = Tasks()) {
            // Counted even when the target was cursed before, and CoRevokeCursed subtracts one
            // under the same condition, without looking at the earlier status. Making either side
            // depend on it would let the counter drift.
            tasks->amountOfCurses += 1;
        }
        // With the pair written first, whatever runs while the curse routine is waited for already
        // finds the curse recorded. The other statuses have no record until their routine is
        // through.
        AbilityRun::RecordPair pair = run.WriteRecordPair(target, true);
        NoteHadStatus(pair, hadStatus);
        run.Activate();
        if (!hadStatus) {
            co_await CoGive(target, status);
        }
        co_return;
    }
    if (!hadStatus) {
        co_await CoGive(target, status);
    }
    AbilityRun::RecordPair pair = run.WriteRecordPair(target, true);
    NoteHadStatus(pair, hadStatus);
    run.Activate();
}

// Every target of the list, once.
platform::Routine CoGiveStatusToTargets(AbilityRun& run, Status status) {
    // Walks by index and reads the size on each pass, because the status routine is waited for
    // inside the loop. Iterators kept across that wait would dangle if the target list were
    // replaced.
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        co_await CoGiveStatus(run, target, status);
    }
}

// The ability's targets chosen again, so that its random filters draw anew.
void Refilter(AbilityRun& run) {
    GameFeedbackHooks* game = Game();
    const CardAbility* ability = run.Ability();
    if (!game || !ability || !run.controller) {
        // Without the game, the ability or the controller nothing can be chosen. Emptying the list
        // makes the caller's loop do nothing, where keeping it would give the status to targets of
        // an earlier choice.
        run.filteredTargetCards.clear();
        return;
    }
    // The filter call gets its own copy of the ability, so the choice does not hang on the
    // looked-up pointer staying valid during the call.
    const CardAbility copy = *ability;
    run.filteredTargetCards =
        run.controller->GetFilteredTargetCards(game->cards, copy, run.trigger, false);
}

// Passes of the status: each pass picks its targets anew and gives the status to those the
// ability has not reached yet.
platform::Routine CoGiveStatusInPasses(AbilityRun& run, Status status, std::int32_t passes,
                                       bool logsPicks) {
    // With three passes and a filter that draws one card, up to three cards get the status. A pass
    // that draws a card already reached gives nothing and is not repeated, so the result can be
    // fewer. With zero or negative passes nothing is chosen or given.
    for (std::int32_t pass = 0; pass < passes; ++pass) {
        Refilter(run);
        if (logsPicks) {
            for (const Card* card : run.filteredTargetCards) {
                Trace("Freeze: {}", card ? card->name : std::string("none"));
            }
        }
        co_await CoGiveStatusToTargets(run, status);
    }
}

// Takes the targets as they were chosen for the run. Unlike the variants with an amount, it does
// not draw them again.
platform::Routine CoFreeze(AbilityRun& run) {
    co_await CoGiveStatusToTargets(run, Status::Freeze);
}

platform::Routine CoFreezeWithAmount(AbilityRun& run) {
    Trace("Freeze With Amount: {}", run.Amount());
    co_await CoGiveStatusInPasses(run, Status::Freeze, run.Amount(), true);
}

// Up to the amount of the picked targets, in list order.
platform::Routine CoFreezeWithAmountFrostShield(AbilityRun& run) {
    Trace("Freeze With Amount: {}", run.Amount());
    // The targets are drawn once here, while CoFreezeWithAmount draws before each of its passes.
    Refilter(run);
    for (std::int32_t i = 0; i < run.Amount(); ++i) {
        // An amount beyond the end of the list has no effect: with an amount of 3 and two targets,
        // the third turn finds nothing. A target skipped below still uses up its place, so with an
        // amount of 2 and a list of A, B, C in which A was reached before, B alone is frozen.
        if (static_cast<std::size_t>(i) >= run.filteredTargetCards.size()) {
            continue;
        }
        Card* target = run.filteredTargetCards[static_cast<std::size_t>(i)];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        co_await CoGiveStatus(run, target, Status::Freeze);
    }
}

// The amount is the number of passes, not a number of cards per pass; how many cards one pass
// reaches is up to the ability's filters.
platform::Routine CoShockWithAmount(AbilityRun& run) {
    co_await CoGiveStatusInPasses(run, Status::Shock, run.Amount(), false);
}

platform::Routine CoBurn(AbilityRun& run) {
    co_await CoGiveStatusToTargets(run, Status::Burn);
}

platform::Routine CoBurnWithAmount(AbilityRun& run) {
    // The passes are read from the filter's name by BurnPasses, not from run.Amount(). If the
    // ability cannot be found the single pass has no effect, since Refilter then empties the
    // target list.
    const std::int32_t passes = run.Ability() ? BurnPasses(*run.Ability()) : 1;
    co_await CoGiveStatusInPasses(run, Status::Burn, passes, false);
}

platform::Routine CoCursed(AbilityRun& run) {
    co_await CoGiveStatusToTargets(run, Status::Curse);
}

// The shock that FrostMatrix4 gave the card for this freeze goes with it (the thaw of the
// turn resolution keeps it, so the toggle does not take it back). The card being deselected
// is left out: the deselection takes back its own item effects, in their order.
platform::Routine CoRevokeFreeze(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    // A card that was frozen before this effect stays frozen, and the item effect below is left
    // alone with it, because the freeze it belongs to is not ending.
    if (!target || !RevokedAbility(controller, *record) || record->targetHadStatus) {
        co_return;
    }
    co_await target->CoToggleFreeze(false, false);
    EquipmentAbilityController* registry = Registry();
    const GameFeedbackHooks* game = Game();
    // Has to be known before the item effect is touched: for the card now being deselected,
    // revoking it here would take it out of the order in which the deselection undoes its item
    // effects.
    const bool isDeselected = game && game->currentDeselectedCard == target;
    if (registry && !isDeselected &&
        registry->CheckIfCardHasActiveEquipmentEffect(target, Item::FrostMatrix4)) {
        co_await registry->CoRevokeActiveEquipmentEffect(target, Item::FrostMatrix4, false);
    }
}

// Undoes the shock for the record's target unless the card was shocked before the effect. The
// earlier status decides here, not the present one.
platform::Routine CoRevokeShock(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    if (target && RevokedAbility(controller, *record) && !record->targetHadStatus) {
        co_await target->CoToggleShocked(false);
    }
}

platform::Routine CoRevokeBurn(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    if (target && RevokedAbility(controller, *record) && !record->targetHadStatus) {
        co_await target->CoToggleBurn(false);
    }
}

platform::Routine CoRevokeCursed(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    if (!target || !RevokedAbility(controller, *record)) {
        co_return;
    }
    // Subtracted for a card that was cursed before as well, since giving the curse added one in
    // that case too. Just the toggle below depends on the earlier status.
    if (EquipmentTaskController* tasks = Tasks()) {
        tasks->amountOfCurses -= 1;
    }
    if (!record->targetHadStatus) {
        co_await target->CoToggleCurse(false, controller.card);
    }
}

// ---- Bleed ----

platform::Routine CoBleed(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        // A card that bleeds already is skipped altogether, with no pair, counter or floater,
        // unlike the toggled statuses. A bleed record therefore means that this effect started the
        // bleeding, and that is why no earlier status is noted.
        if (!target || run.IsAlreadyAffected(target) || target->hasBleed) {
            continue;
        }
        run.PathParticle(target, "#ColorBleed");
        target->hasBleed = true;
        if (target->currentCardData) {
            target->currentCardData->hasBleed = true;
        }
        AbilityRun::Redraw(target);
        if (GameFeedbackHooks* game = Game()) {
            game->CreateFloater("<size=7>#BleedIcon</size>", target, "red");
        }
        if (EquipmentTaskController* tasks = Tasks()) {
            tasks->amountOfMonstersWithBleedThisTurn += 1;
        }
        EquipmentAbilityController* registry = Registry();
        // The item's effect is set off for a new bleed just when the item is equipped and the
        // target does not carry that effect yet. It is waited for before the bleed's own pair is
        // written.
        if (registry && EquipmentAbilityController::IsEquipped(Item::Whetstone4) &&
            !registry->CheckIfCardHasActiveEquipmentEffect(target, Item::Whetstone4)) {
            co_await registry->CoWhetstone4(target, run.card, false);
        }
        run.WriteRecordPair(target, true);
        run.Activate();
    }
}

platform::Routine CoRevokeBleed(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    if (!target || !RevokedAbility(controller, *record)) {
        co_return;
    }
    // The curse this bleed set off goes with it, whichever card its entry is bound to.
    if (EquipmentAbilityController* registry = Registry()) {
        co_await registry->CoRevokeEffectOnTarget(target, Item::Whetstone4, record->selectionStep,
                                                  controller.card);
    }
    if (EquipmentTaskController* tasks = Tasks()) {
        tasks->amountOfMonstersWithBleedThisTurn -= 1;
    }
    if (target->currentCardData) {
        target->currentCardData->hasBleed = false;
    }
    // Cleared without asking for an earlier status, because CoBleed writes no record for a card
    // that was bleeding already. If that rule changes, the record has to note the earlier status
    // and this line has to check it.
    target->hasBleed = false;
    AbilityRun::Redraw(target);
}

// ---- Hex, RevokeHex ----

constexpr float kHexFlipSeconds = 0.2f;

// The first half of the flip: the card rises and turns edge-on.
platform::Routine CoFlipEdgeOn(Card* card) {
    // The sideways scale goes to 0, so the card cannot be seen from the front and its face can be
    // exchanged unnoticed. The wait of 0.25 seconds outlasts the 0.2 seconds of the tweens, so the
    // caller changes a card that has come to rest.
    Tween::LocalMoveY(card, card->localPosition.y + 50, kHexFlipSeconds).SetEase(Ease::InOutSine);
    Tween::Scale(card, platform::Vector3{0, 1.05f, 1.05f}, kHexFlipSeconds)
        .SetEase(Ease::InOutSine);
    co_await platform::WaitForSeconds{kHexFlipSeconds + 0.05f};
}

// The second half: back down and to full size, showing its new face.
platform::Routine CoFlipBack(Card* card) {
    // The way down is measured from where the card is now, so the rise has to be finished first: a
    // card at 10 rises to 60 and returns to 10. Started at 40, halfway up, it would end at -10.
    Tween::LocalMoveY(card, card->localPosition.y - 50, kHexFlipSeconds).SetEase(Ease::InOutSine);
    Tween::Scale(card, platform::Vector3::One(), kHexFlipSeconds).SetEase(Ease::InOutSine);
    co_await platform::WaitForSeconds{kHexFlipSeconds + 0.05f};
}

// The target turns into a Frog; what it was is kept in its hex data.
platform::Routine CoHex(AbilityRun& run) {
    const GameDataManager* database = GameDataManager::Instance();
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        std::optional<CardData> cardData =
            database ? database->GetCardDataFromCardDatabaseByCardName(Card::CardName::Frog)
                     : std::nullopt;
        // Checked for each target before anything is changed, so a failure leaves the card as it
        // was, without a flip or a record. The loop goes on, as another target may have its card
        // data.
        if (!cardData || !target->currentCardData) {
            platform::Log::Warning("no Frog in the card database: {} hexes no card",
                                   run.card->name);
            continue;
        }
        co_await CoFlipEdgeOn(target);
        // Saved while the current data still describes the card, for it is overwritten with the
        // Frog's below. CoRevokeHex has no other source for turning the card back.
        target->hexCardData = VectorExtensionMethods::Clone(*target->currentCardData);
        // The Frog takes over the target's ID, so whatever finds or compares cards by ID still
        // means the same card on the board.
        cardData->cardID = target->cardID;
        co_await target->CoSetup(*cardData, false, false);
        target->currentCardData = *cardData;
        co_await target->CoClearStates(true, false);
        AbilityRun::Redraw(target);
        co_await CoFlipBack(target);
        WritePlainPair(run, target);
        run.Activate();
    }
}

// The hexed card turns back into what it was. The ability is not looked up: a hex is undone
// from the card's own hex data whoever asks.
platform::Routine CoRevokeHex(CardAbilityController&, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    // Empty hex data means the card is not hexed, so a repeated undo ends here. This matters
    // because both Hex and RevokeHex lead to this routine.
    if (!target || !target->hexCardData) {
        co_return;
    }
    co_await CoFlipEdgeOn(target);
    // Copied out before the hex data is dropped in the next step; the other way round there would
    // be nothing left to copy. The setup that follows then builds the card from its restored data.
    target->currentCardData = VectorExtensionMethods::Clone(*target->hexCardData);
    target->hexCardData.reset();
    co_await target->CoSetup(*target->currentCardData, true, false);
    AbilityRun::Redraw(target);
    co_await CoFlipBack(target);
}

// Each target undoes its own hex.
platform::Routine CoRevokeHexAction(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target) || !target->cardAbilityController) {
            continue;
        }
        // The record serves just as a message: it is put into no list and names the target on both
        // sides, since the undo takes from it nothing but the target card. Its action type is what
        // ties it to the undo registered for RevokeHex.
        auto record = std::make_shared<AffectedCardData>(target, target, Trigger::OnHit,
                                                         Action::RevokeHex, 0, true);
        co_await target->cardAbilityController->CoRevokeAbility(record, false);
    }
}

// ---- Immunities ----

constexpr std::array<std::pair<Filter, ImmunityType>, 4> kImmunityFilters{{
    {Filter::Immune_Physical, ImmunityType::Physical},
    {Filter::Immune_Fire, ImmunityType::Fire},
    {Filter::Immune_Ice, ImmunityType::Ice},
    {Filter::Immune_Lightning, ImmunityType::Lightning},
}};

// The immunities the ability's filters name, added even when the card holds them already.
platform::Routine CoImmune(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        const CardAbility* ability = run.Ability();
        if (!target || !ability || run.IsAlreadyAffected(target)) {
            continue;
        }
        // Read before the flag is set; CoRevokeImmune puts this value back as it is.
        const bool hadStatus = target->isImmune;
        target->isImmune = true;
        for (const auto& [filter, type] : kImmunityFilters) {
            if (HasFilter(*ability, filter)) {
                // Added even if the kind is in the list already, so the list counts how often each
                // kind was given. A card with Fire that gets Fire again holds it twice, and the
                // undo removes one and leaves the other.
                target->immunityTypes.push_back(type);
            }
        }
        AbilityRun::Redraw(target);
        NoteHadStatus(WritePlainPair(run, target), hadStatus);
        run.Activate();
    }
    co_return;
}

// One entry per immunity the affecting card's first Immune ability names goes again.
platform::Routine CoRevokeImmune(CardAbilityController& controller, RecordPtr record, bool) {
    Card* target = record->targetCard.Get();
    Card* affecting = record->affectingCard.Get();
    // The kinds are read from the affecting card's ability again, because the record does not
    // store them. They match what CoImmune added as long as the effect came from that card's first
    // Immune ability.
    const CardAbility* immune = FirstAbilityOfType(affecting, Action::Immune);
    if (!target || !immune || !RevokedAbility(controller, *record)) {
        co_return;
    }
    for (const auto& [filter, type] : kImmunityFilters) {
        if (!HasFilter(*immune, filter)) {
            continue;
        }
        auto& types = target->immunityTypes;
        // Erases the first matching entry and no more; equal entries cannot be told apart, so it
        // makes no difference which of them goes. A kind that is no longer in the list is passed
        // over.
        if (auto found = std::find(types.begin(), types.end(), type); found != types.end()) {
            types.erase(found);
        }
    }
    // The card is immune again as it was before: a held immunity that the ability named a
    // second time stays in the list without making the card immune.
    target->isImmune = record->targetHadStatus;
    AbilityRun::Redraw(target);
}

// One immunity the target lacks, drawn from a generator seeded with the turn: two cards that
// lack the same kinds in one turn get the same one. Nothing records it.
platform::Routine CoAddRandomImmunity(AbilityRun& run) {
    GameFeedbackHooks* game = Game();
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        // Holds the kinds the target lacks, in the fixed order of the filter table. That order
        // matters as much as the seed: a card with Fire has Physical, Ice and Lightning here, and
        // a pick of 2 gives Lightning.
        std::vector<ImmunityType> candidates;
        for (const auto& entry : kImmunityFilters) {
            const ImmunityType type = entry.second;
            const auto& held = target->immunityTypes;
            if (std::find(held.begin(), held.end(), type) == held.end()) {
                candidates.push_back(type);
            }
        }
        // A card that holds the four kinds already gains nothing, and there is no empty list to
        // index into. The generator is made anew for each target, so an earlier target's draw does
        // not shift a later one's.
        if (!candidates.empty()) {
            SubtractiveRandom random(game ? game->turnCounter : 0);
            const std::int32_t pick = random.Next(0, static_cast<std::int32_t>(candidates.size()));
            target->immunityTypes.push_back(candidates[static_cast<std::size_t>(pick)]);
            target->isImmune = true;
        }
        AbilityRun::Redraw(target);
    }
    co_return;
}

// ---- RemoveStatusEffects ----

// Lifts every status of the target; the toggles run on the target and are not waited for.
platform::Routine CoRemoveStatusEffects(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        // Bleed and block have no toggle routine here, so their flags are cleared directly, on the
        // card and in its current data. The other statuses go through their toggles, as they do
        // when given.
        if (target->hasBleed) {
            target->hasBleed = false;
            if (target->currentCardData) {
                target->currentCardData->hasBleed = false;
            }
        }
        if (target->hasCurse) {
            target->StartRoutine(target->CoToggleCurse(false, nullptr));
        }
        if (target->hasBurn) {
            target->StartRoutine(target->CoToggleBurn(false));
        }
        if (target->isShocked) {
            target->StartRoutine(target->CoToggleShocked(false));
        }
        if (target->isFrozen) {
            target->StartRoutine(target->CoToggleFreeze(false, false));
        }
        if (target->isBlocked) {
            target->isBlocked = false;
            if (target->currentCardData) {
                target->currentCardData->isBlocked = false;
            }
        }
        // May run before the started toggles are finished, so it is sure to show just the flags
        // cleared directly above. No record is written, which fits the missing undo in the table.
        AbilityRun::Redraw(target);
    }
    co_return;
}

}  // namespace

// The passes come from the digits of the first "Specific_Amount" filter (1 without one); the
// ability's own amount is not used.
std::int32_t BurnPasses(const CardAbility& ability) {
    // The first matching filter decides and ends the search. Filters without "Specific_Amount" in
    // their name are passed over, even if they contain digits.
    for (Filter filter : ability.abilityTargetFilters) {
        const std::string_view name = platform::EnumName(filter);
        if (name.find("Specific_Amount") == std::string_view::npos) {
            continue;
        }
        std::string digits;
        // Digits are gathered from the whole name, not just from its end: a name ending in
        // "Specific_Amount_3" gives 3, one ending in "_12" gives 12. Renaming such a filter can
        // therefore change how often the burn is given.
        for (char c : name) {
            if (std::isdigit(static_cast<unsigned char>(c))) {
                digits += c;
            }
        }
        Trace("{} {}", name, digits);
        // A name without digits would make stoi throw, and a very long number would overflow it;
        // both cases fall back to one pass. Six digits are the most that are converted.
        return digits.empty() || digits.size() > 6 ? 1 : std::stoi(digits);
    }
    return 1;
}

void RegisterStatusActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    // The claimed actions are the same ones that get a row below. A new status action belongs in
    // both places.
    table.Claim(AbilityActionTable::Family::Statuses, {Action::Indestructible,
                                                       Action::Block,
                                                       Action::PreventAttacksAmount,
                                                       Action::PreventDamageAmount,
                                                       Action::PreventAllDamage,
                                                       Action::Freeze,
                                                       Action::FreezeWithAmount,
                                                       Action::FreezeWithAmountFrostShield,
                                                       Action::ShockWithAmount,
                                                       Action::Bleed,
                                                       Action::Hex,
                                                       Action::RevokeHex,
                                                       Action::Burn,
                                                       Action::BurnWithAmount,
                                                       Action::Vulnerable,
                                                       Action::Invulnerable,
                                                       Action::Etheral,
                                                       Action::Cursed,
                                                       Action::Immune,
                                                       Action::AddRandomImmunity,
                                                       Action::RemoveStatusEffects});
    // The undo has to be instantiated with the same member as the action; with another one it
    // would clear a flag that the action did not set.
    table.Add(Action::Indestructible, &CoSetFlag<&Card::isIndestructible>,
              &CoRevokeFlag<&Card::isIndestructible>);
    table.Add(Action::Invulnerable, &CoSetFlag<&Card::isInvulnerable>,
              &CoRevokeFlag<&Card::isInvulnerable>);
    table.Add(Action::Etheral, &CoSetFlag<&Card::isEtheral>, &CoRevokeFlag<&Card::isEtheral>);
    table.Add(Action::Block, &CoBlock, &CoRevokeBlock);
    // These two share an undo because their entries lie on the record's target. PreventAllDamage
    // logs on the player and Vulnerable on the acting card, so each of them needs its own.
    table.Add(Action::PreventAttacksAmount, &CoPreventAttacksAmount, &CoRevokePrevention);
    table.Add(Action::PreventDamageAmount, &CoPreventDamageAmount, &CoRevokePrevention);
    table.Add(Action::PreventAllDamage, &CoPreventAllDamage, &CoRevokePreventAllDamage);
    table.Add(Action::Vulnerable, &CoVulnerable, &CoRevokeVulnerable);
    // The three ways to freeze differ in how they choose targets, but they record through the same
    // CoGiveStatus, so one undo fits them. The two burns share theirs for the same reason.
    table.Add(Action::Freeze, &CoFreeze, &CoRevokeFreeze);
    table.Add(Action::FreezeWithAmount, &CoFreezeWithAmount, &CoRevokeFreeze);
    table.Add(Action::FreezeWithAmountFrostShield, &CoFreezeWithAmountFrostShield, &CoRevokeFreeze);
    table.Add(Action::ShockWithAmount, &CoShockWithAmount, &CoRevokeShock);
    table.Add(Action::Burn, &CoBurn, &CoRevokeBurn);
    table.Add(Action::BurnWithAmount, &CoBurnWithAmount, &CoRevokeBurn);
    table.Add(Action::Cursed, &CoCursed, &CoRevokeCursed);
    table.Add(Action::Bleed, &CoBleed, &CoRevokeBleed);
    table.Add(Action::Hex, &CoHex, &CoRevokeHex);
    // The undo registered here is what carries the action out: CoRevokeHexAction passes a
    // RevokeHex record to CoRevokeAbility and changes nothing on the card itself.
    table.Add(Action::RevokeHex, &CoRevokeHexAction, &CoRevokeHex);
    table.Add(Action::Immune, &CoImmune, &CoRevokeImmune);
    // No undo for these last two, as neither writes a record that an undo could work from.
    table.Add(Action::AddRandomImmunity, &CoAddRandomImmunity, nullptr);
    table.Add(Action::RemoveStatusEffects, &CoRemoveStatusEffects, nullptr);
}
