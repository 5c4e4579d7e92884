/*
 * Carries out the steps that action branches share while an ability runs. The ability is looked up
 * by index on each call, so the amount, the filters and the action type written into records
 * follow changes made to the card during a pause. Effects are recorded on both cards as a pair,
 * which the controller's undo later searches; the other steps pass on to the controller, the card
 * or the game hooks and do nothing when those are absent.
 */
#include "abilities/AbilityRun.h"

#include <algorithm>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "run/GameFeedbackHooks.h"
#include "view/TextUtility.h"

// The pointer leads into the card's own list, so fetch it again after a co_await instead of
// keeping it. With three abilities, indexes 0 to 2 give a pointer and 3 gives null.
CardAbility* AbilityRun::Ability() const {
    if (!card || !card->cardAbilities || abilityIndex < 0 ||
        static_cast<std::size_t>(abilityIndex) >= card->cardAbilities->size()) {
        return nullptr;
    }
    return &(*card->cardAbilities)[static_cast<std::size_t>(abilityIndex)];
}

std::int32_t AbilityRun::Amount() const {
    const CardAbility* ability = Ability();
    return ability ? ability->abilityActionAmount : 0;
}

bool AbilityRun::HasFilter(Filter filter) const {
    const CardAbility* ability = Ability();
    if (!ability) {
        return false;
    }
    const auto& filters = ability->abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

bool AbilityRun::IsAlreadyAffected(Card* target) const {
    return controller &&
           controller->CheckIfTargetCardWasAffectedByThisAbilityAlready(target, abilityIndex);
}

// Two separate records are made because only the target's can be marked as not revocable. The
// lists share them with the returned pair, so fields a branch writes later show up on the cards
// too. Both records exist even when a card is null; only the list entry is skipped.
AbilityRun::RecordPair AbilityRun::WriteRecordPair(Card* target, bool recordsTriggeringCard) const {
    const CardAbility* ability = Ability();
    const auto action = ability ? ability->abilityActionType : CardAbility::AbilityActionType::None;
    RecordPair pair;
    pair.target = std::make_shared<AffectedCardData>(
        card, target, trigger, action, abilityIndex,
        !HasFilter(Filter::Specific_targetCanNotRevokeAbilityEffect));
    pair.actor =
        std::make_shared<AffectedCardData>(card, target, trigger, action, abilityIndex, true);
    if (recordsTriggeringCard) {
        pair.Both([this](AffectedCardData& record) {
            record.cardThatTriggeredThisAbility = cardThatTriggeredAbility;
        });
    }
    // Records go at the back, and CoRevokeAttackOtherCard relies on that order to undo the newest
    // answer first.
    if (target) {
        target->affectedByCards.push_back(pair.target);
    }
    if (card) {
        card->affectedCards.push_back(pair.actor);
    }
    return pair;
}

// Each call adds the index once more, so an ability that acted twice needs two undos before its
// entries are gone.
void AbilityRun::Activate() const {
    if (controller) {
        controller->ActivateCard(abilityIndex);
    }
}

void AbilityRun::Redraw(Card* card) {
    if (card) {
        card->UpdateCard();
    }
}

void AbilityRun::PathParticle(Card* target, std::string_view colorTag) const {
    if (GameFeedbackHooks* game = GameFeedbackHooks::Instance(); game && card && target) {
        game->CreatePathParticle(card, target, ColorOfTag(colorTag));
    }
}

// A given abilityToTrigger runs alone, whatever its own trigger; with null, the abilities whose
// trigger is nestedTrigger run. A seed of 0 selects the controller's default seed. Being awaited,
// the nested run joins the caller's chain and counts towards its depth limit.
platform::Routine AbilityRun::CoTriggerNested(Card* target, Trigger nestedTrigger,
                                              Card* triggeringCard,
                                              const CardAbility* abilityToTrigger,
                                              std::int32_t seededRandom) const {
    if (target && target->cardAbilityController) {
        co_await target->cardAbilityController->CoTriggerAbility(
            nestedTrigger, triggeringCard, nestedTrigger != Trigger::PassiveTrigger,
            abilityToTrigger, seededRandom);
    }
}

platform::Color AbilityRun::ColorOfTag(std::string_view colorTag) {
    // The same colours the cards' texts give these tags.
    return TextUtility::HexToColor(TextUtility::GetColorByTag(colorTag));
}
