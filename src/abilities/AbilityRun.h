#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/AffectedCardData.h"
#include "data/CardAbility.h"
#include "platform/Math.h"
#include "platform/Routine.h"

class Card;
class CardAbilityController;

// What one run of a card's abilities hands to the branch of the ability it is running: the
// acting card, the trigger, the ability and its targets, and the steps every branch shares
// (the already-affected check, the record pair, activation, the path particle, nested runs).
struct AbilityRun {
    using Trigger = CardAbility::AbilityTrigger;
    using Filter = CardAbility::AbilityTargetFilter;

    // The two records of one applied effect; the branch writes its change fields into both.
    struct RecordPair {
        std::shared_ptr<AffectedCardData> target;
        std::shared_ptr<AffectedCardData> actor;

        template <typename F>
        void Both(F&& write) const {
            write(*target);
            write(*actor);
        }
    };

    CardAbilityController* controller = nullptr;
    // The acting card.
    Card* card = nullptr;
    Trigger trigger = Trigger::OnTurnStart;
    // The card that set the run off; none for most triggers.
    Card* cardThatTriggeredAbility = nullptr;
    bool canRevokeAbilityOnDeselect = true;
    // Position of the ability being run in the acting card's list.
    std::int32_t abilityIndex = 0;
    // The filter result for this ability, which the branch may change.
    std::vector<Card*> filteredTargetCards;
    Card* targetToDestroy = nullptr;

    // The ability being run, read from the acting card's live list (its amount and filters may
    // change while the run is paused); null when the list no longer holds that position.
    CardAbility* Ability() const;
    std::int32_t Amount() const;
    bool HasFilter(Filter filter) const;

    // The controller's already-affected check for this ability.
    bool IsAlreadyAffected(Card* target) const;
    // Writes the effect record pair of one effect on the target: the target record in its
    // affectedByCards, the actor record in the acting card's affectedCards. The target may
    // revoke unless the ability says it cannot; with recordsTriggeringCard the triggering
    // card goes into both.
    RecordPair WriteRecordPair(Card* target, bool recordsTriggeringCard = false) const;
    // Marks the ability as having acted (once more).
    void Activate() const;
    // Redraws the card's face.
    static void Redraw(Card* card);
    // The path particle from the acting card to the target in the colour of a text colour tag
    // ("#ColorHealth", "#ColorFireDamage", ...); not waited for.
    void PathParticle(Card* target, std::string_view colorTag) const;
    // Runs the abilities of another card (or of the acting card) and waits for them.
    platform::Routine CoTriggerNested(Card* target, Trigger nestedTrigger, Card* triggeringCard,
                                      const CardAbility* abilityToTrigger,
                                      std::int32_t seededRandom) const;

    // The colour a colour tag names; white for a tag it does not know.
    static platform::Color ColorOfTag(std::string_view colorTag);
};
