// Ability-modifying actions: amounts multiplied, changed or counted from the board, filters
// changed, counters.
#include <string>
#include <string_view>
#include <vector>

#include "abilities/actions/ActionFamilies.h"
#include "abilities/actions/ActionSteps.h"
#include "data/SubtractiveRandom.h"
#include "platform/EnumNames.h"

namespace {

using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using Trigger = CardAbility::AbilityTrigger;
using action_steps::Game;
using action_steps::HasFilter;
using action_steps::PlayerCard;
using action_steps::RevokedAbility;
using action_steps::Trace;

bool Contains(const std::vector<CardAbility*>& abilities, const CardAbility* ability) {
    return std::find(abilities.begin(), abilities.end(), ability) != abilities.end();
}

bool Contains(const std::vector<Card*>& cards, const Card* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The record names the ability that grew and by how much, so that the undo takes back exactly
// that growth.
void NoteGrowth(AffectedCardData& record, std::size_t k, std::int32_t n) {
    record.targetAbilityIndex = static_cast<std::int32_t>(k);
    record.abilityAmountChange = n;
}

bool IsDamage(const CardAbility& ability) {
    return ability.abilityActionType == Action::DealDamage ||
           ability.abilityActionType == Action::DealRandomDamage;
}

// The abilities of the card that the ability's ability filters pick.
std::vector<CardAbility*> MatchingAbilities(Card& card, const CardAbility& ability) {
    if (!card.cardAbilities) {
        return {};
    }
    return CardAbilityController::GetFilteredTargetAbilities(*card.cardAbilities, ability);
}

// ---- MultiplyAbilityActionAmount: the target's damage is multiplied ----

platform::Routine CoMultiplyAbilityActionAmount(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        if (target->cardAbilities) {
            for (CardAbility& ability : *target->cardAbilities) {
                if (IsDamage(ability)) {
                    ability.abilityActionAmount *= run.Amount();
                    run.PathParticle(target, "#ColorWhite");
                }
            }
        }
        AbilityRun::Redraw(target);
        const std::int32_t factor = run.Amount();
        run.WriteRecordPair(target).Both(
            [factor](AffectedCardData& record) { record.abilityAmountChange = factor; });
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
    co_return;
}

// Divides back by the multiplier that was applied (the acting ability may have changed since).
// A multiplier of 0 left nothing to divide back: the amounts stay 0.
platform::Routine CoRevokeMultiplyAbilityActionAmount(CardAbilityController& controller,
                                                      std::shared_ptr<AffectedCardData> record,
                                                      bool) {
    Card* target = record->targetCard.Get();
    if (!RevokedAbility(controller, *record) || !target || !target->cardAbilities) {
        co_return;
    }
    const std::int32_t factor = record->abilityAmountChange;
    for (CardAbility& ability : *target->cardAbilities) {
        if (IsDamage(ability)) {
            ability.abilityActionAmount = factor == 0 ? 0 : ability.abilityActionAmount / factor;
        }
    }
    AbilityRun::Redraw(target);
}

// ---- ChangeAbilityActionAmount: the target's chosen abilities grow ----

// The first ability of the card's original values with that action; the permanent part of a
// change goes there.
CardAbility* OriginalAbilityWithAction(Card& card, Action action) {
    if (!card.originalCardData || !card.originalCardData->cardAbilities) {
        return nullptr;
    }
    return action_steps::FirstAbilityWithAction(&*card.originalCardData->cardAbilities, action);
}

platform::Routine CoChangeAbilityActionAmount(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target) || !target->cardAbilities || !run.Ability()) {
            continue;
        }
        const CardAbility self = *run.Ability();
        const std::vector<CardAbility*> matching = MatchingAbilities(*target, self);
        for (std::size_t x = 0; x < target->cardAbilities->size(); ++x) {
            CardAbility& ability = (*target->cardAbilities)[x];
            const bool picked = Contains(matching, &ability);
            Trace("Target Card: {} has target ability: {} -> {}", target->name,
                  platform::EnumName(ability.abilityActionType), picked);
            if (!picked || self.abilityActionAmount < 1) {
                continue;
            }
            ability.abilityActionAmount += self.abilityActionAmount;
            AbilityRun::Redraw(target);
            if (HasFilter(self, Filter::Specific_EffectIsPermanent)) {
                if (CardAbility* original =
                        OriginalAbilityWithAction(*target, ability.abilityActionType)) {
                    original->abilityActionAmount += self.abilityActionAmount;
                }
            }
            const bool byBurn = self.abilityTrigger == Trigger::OnSelectCardWithBurn;
            run.WriteRecordPair(target, byBurn).Both([&](AffectedCardData& record) {
                NoteGrowth(record, x, self.abilityActionAmount);
            });
            run.Activate();
            AbilityRun::Redraw(run.card);
        }
    }
    co_return;
}

platform::Routine CoRevokeChangeAbilityActionAmount(CardAbilityController& controller,
                                                    std::shared_ptr<AffectedCardData> record,
                                                    bool) {
    const CardAbility* revoked = RevokedAbility(controller, *record);
    Card* target = record->targetCard.Get();
    if (!revoked || !target || !target->cardAbilities || record->targetAbilityIndex < 0 ||
        static_cast<std::size_t>(record->targetAbilityIndex) >= target->cardAbilities->size()) {
        co_return;
    }
    CardAbility& changed =
        (*target->cardAbilities)[static_cast<std::size_t>(record->targetAbilityIndex)];
    // The amount that was added goes: the acting ability may have grown since (it may be
    // among the abilities it grows).
    changed.abilityActionAmount -= record->abilityAmountChange;
    if (HasFilter(*revoked, Filter::Specific_EffectIsPermanent)) {
        if (CardAbility* original = OriginalAbilityWithAction(*target, changed.abilityActionType)) {
            original->abilityActionAmount -= record->abilityAmountChange;
        }
    }
    AbilityRun::Redraw(target);
}

// The filter lists of the card's abilities, ability by ability.
std::vector<std::vector<Filter>> FiltersOf(const Card& card) {
    std::vector<std::vector<Filter>> filters;
    if (card.cardAbilities) {
        for (const CardAbility& ability : *card.cardAbilities) {
            filters.push_back(ability.abilityTargetFilters);
        }
    }
    return filters;
}

// ---- ChangeAbilitySelectionToAll: the target's abilities reach the whole board ----

platform::Routine CoChangeAbilitySelectionToAll(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        const auto filtersBefore = FiltersOf(*target);
        if (target->cardAbilities) {
            for (CardAbility& ability : *target->cardAbilities) {
                auto& filters = ability.abilityTargetFilters;
                auto selected =
                    std::find(filters.begin(), filters.end(), Filter::Selection_Selected);
                if (selected != filters.end()) {
                    *selected = Filter::Selection_All;
                }
                filters.push_back(Filter::Specific_targetCanNotRevokeAbilityEffect);
                std::erase(filters, Filter::Specific_After);
            }
        }
        // Deselecting the target keeps the widened abilities; deselecting the acting card
        // takes them back.
        const AbilityRun::RecordPair pair = run.WriteRecordPair(target);
        pair.Both([&](AffectedCardData& record) { record.targetFiltersBefore = filtersBefore; });
        pair.target->targetCardCanRevokeEffect = false;
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
    co_return;
}

// ---- RemoveAbilitySpecificFilter: a filter named by the amount leaves the target's abilities

platform::Routine CoRemoveAbilitySpecificFilter(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        const auto removed = static_cast<Filter>(run.Amount());
        const auto filtersBefore = FiltersOf(*target);
        if (target->cardAbilities) {
            for (CardAbility& ability : *target->cardAbilities) {
                Trace("Remove filter: {}", platform::EnumName(removed));
                std::erase(ability.abilityTargetFilters, removed);
            }
        }
        run.WriteRecordPair(target).Both([&](AffectedCardData& record) {
            record.targetFiltersBefore = filtersBefore;
            record.removedFilter = removed;
        });
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
    co_return;
}

// ---- ChangeCounter: the target's counters count down (or up) ----

// The ability at j of a copy of the card's values, when the copy has that many.
CardAbility* DataAbilityAt(std::optional<CardData>& data, std::size_t j) {
    if (!data || !data->cardAbilities || j >= data->cardAbilities->size()) {
        return nullptr;
    }
    return &(*data->cardAbilities)[j];
}

platform::Routine CoChangeCounter(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || !target->cardAbilities) {
            continue;
        }
        for (std::size_t j = 0; j < target->cardAbilities->size(); ++j) {
            CardAbility& ability = (*target->cardAbilities)[j];
            if (ability.abilityActionType != Action::Counter) {
                continue;
            }
            Trace("Decrease Counter: {}", run.Amount());
            ability.abilityActionAmount += run.Amount();
            Trace("Counter: {}", ability.abilityActionAmount);
            // The counter lives in both copies of the card's values too, so that it survives a
            // rebuild of the card and a saved run. The copies are read by the same position;
            // a copy that is shorter or holds another ability there is damaged data.
            for (std::optional<CardData>* copy :
                 {&target->currentCardData, &target->originalCardData}) {
                CardAbility* stored = DataAbilityAt(*copy, j);
                if (stored && stored->abilityActionType == Action::Counter) {
                    stored->abilityActionAmount = ability.abilityActionAmount;
                } else if (*copy) {
                    platform::Log::Warning(
                        "Card {} ({}): its stored values hold no counter at ability {}; the "
                        "counter there is left as it is",
                        target->cardID, target->name, j);
                }
            }
        }
        AbilityRun::Redraw(target);
    }
    co_return;
}

// ---- Self modifiers: the acting card's own abilities grow from counts ----

std::optional<Card::CardClass> ClassNamed(Filter filter) {
    std::string name(platform::EnumName(filter));
    const auto at = name.find("Class_");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    name.erase(at, 6);
    return platform::EnumFromName<Card::CardClass>(name);
}

std::optional<Card::CardType> TypeNamed(Filter filter) {
    std::string name(platform::EnumName(filter));
    const auto at = name.find("CardType_");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    name.erase(at, 9);
    return platform::EnumFromName<Card::CardType>(name);
}

bool NameHas(std::string_view filterName, std::string_view part) {
    return filterName.find(part) != std::string_view::npos;
}

// The self pair: the acting card is both the affecting and the target card. It names the
// ability that grew and by how much.
AbilityRun::RecordPair WriteSelfPair(const AbilityRun& run, std::size_t k, std::int32_t n) {
    AbilityRun::RecordPair pair = run.WriteRecordPair(run.card);
    pair.Both([k, n](AffectedCardData& record) { NoteGrowth(record, k, n); });
    return pair;
}

// Adds n to the acting card's ability k.
void Grow(const AbilityRun& run, CardAbility& k, std::int32_t n) {
    k.abilityActionAmount += n;
    AbilityRun::Redraw(run.card);
}

// The run's ability as it stands, and the acting card's abilities it picks; nothing when the
// card has no abilities.
struct SelfMatch {
    CardAbility self;
    std::vector<CardAbility*> matching;
};
std::optional<SelfMatch> MatchOwnAbilities(const AbilityRun& run) {
    if (!run.card || !run.card->cardAbilities || !run.Ability()) {
        return std::nullopt;
    }
    SelfMatch match{*run.Ability(), {}};
    match.matching = MatchingAbilities(*run.card, match.self);
    return match;
}

// Which lines the walk over the card's own abilities writes to the trace.
enum class PickTrace { None, Picked, Every };

// Calls each(k, ability, self) for every ability k of the acting card that the run's ability
// (self, as it stands) picks, in list order; nothing when the card has no abilities.
template <typename Each>
void ForEachPickedOwnAbility(const AbilityRun& run, PickTrace trace, Each&& each) {
    std::optional<SelfMatch> match = MatchOwnAbilities(run);
    if (!match) {
        return;
    }
    for (std::size_t k = 0; k < run.card->cardAbilities->size(); ++k) {
        CardAbility& ability = (*run.card->cardAbilities)[k];
        const bool picked = Contains(match->matching, &ability);
        if (trace == PickTrace::Every) {
            Trace("Target Card: {} has target ability: {}", run.card->name, picked);
        }
        if (!picked) {
            continue;
        }
        if (trace == PickTrace::Picked) {
            Trace("{} has target ability: true", run.card->name);
        }
        each(k, ability, match->self);
    }
}

// A self modifier whose count is one number read when it runs: each picked ability grows by
// it (when it passes the condition), with a self pair each time.
template <typename Count>
platform::Routine CoGrowBy(AbilityRun& run, bool guarded, bool whenPositiveOnly, Count count) {
    if (guarded && run.IsAlreadyAffected(run.card)) {
        co_return;
    }
    ForEachPickedOwnAbility(run, PickTrace::None,
                            [&](std::size_t k, CardAbility& ability, const CardAbility& self) {
                                const std::int32_t n = count(self);
                                if (whenPositiveOnly && n <= 0) {
                                    return;
                                }
                                Grow(run, ability, n);
                                WriteSelfPair(run, k, n);
                                run.Activate();
                            });
    co_return;
}

std::int32_t CountDeckCards(const AbilityRun& run, const CardAbility& self) {
    const PlayerDeck* deck = action_steps::RunDeck();
    std::int32_t n = 0;
    if (!self.abilityTargetFilters.empty()) {
        const Filter first = self.abilityTargetFilters.front();
        const std::string_view name = platform::EnumName(first);
        Trace("Card filter for change: {}", name);
        if (NameHas(name, "Class_")) {
            const std::optional<Card::CardClass> cardClass = ClassNamed(first);
            if (!cardClass) {
                platform::Log::Warning("Filter {} names no card class: nothing is counted", name);
            } else if (deck) {
                for (const auto& entry : deck->cards) {
                    n += entry.card.cardClass == *cardClass ? 1 : 0;
                }
            }
            Trace("Amount to increase: {}", n);
        } else if (NameHas(name, "CardType_")) {
            const std::optional<Card::CardType> cardType = TypeNamed(first);
            if (!cardType) {
                platform::Log::Warning("Filter {} names no card type: nothing is counted", name);
            } else if (deck) {
                for (const auto& entry : deck->cards) {
                    n += entry.card.cardType == *cardType ? 1 : 0;
                }
            }
            Trace("Amount to increase: {}", n);
        }
    }
    // The rally counts the summoned creatures and golems wherever they are this tavern.
    if (run.card->cardName == Card::CardName::Rally) {
        auto summoned = [](Card::CardName cardName) {
            const std::string_view text = platform::EnumName(cardName);
            return NameHas(text, "Summon") || NameHas(text, "BoneGolem");
        };
        if (GameFeedbackHooks* game = Game()) {
            for (const DeckData& data : game->deck) {
                n += summoned(data.currentCardData.cardName) ? 1 : 0;
            }
            for (const std::vector<Card*>* pile : {&game->cards, &game->discardedCards}) {
                for (const Card* card : *pile) {
                    n += card && card->currentCardData && summoned(card->currentCardData->cardName)
                             ? 1
                             : 0;
                }
            }
        }
    }
    n *= self.abilityActionAmount;
    // A multiplier on the card multiplies what it counts too.
    for (const auto& record : run.card->affectedByCards) {
        if (record->actionType != Action::MultiplyAbilityActionAmount) {
            continue;
        }
        if (Card* multiplier = record->affectingCard.Get()) {
            if (const CardAbility* factor = action_steps::FirstAbilityWithAction(
                    *multiplier, Action::MultiplyAbilityActionAmount)) {
                n *= factor->abilityActionAmount;
            }
        }
    }
    return n;
}

platform::Routine CoChangeAbilityActionAmountByAmountOfCardTypeInDeck(AbilityRun& run) {
    GameFeedbackHooks* game = Game();
    // The branch acts on the acting card only, and only while it lies on the board.
    run.filteredTargetCards.clear();
    if (game && Contains(game->cards, run.card)) {
        run.filteredTargetCards.push_back(run.card);
    }
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        co_await CoGrowBy(run, true, true,
                          [&run](const CardAbility& self) { return CountDeckCards(run, self); });
    }
}

// The cards that ChangeAbilityActionAmountByAmountOfSelectedCardType counts: selected before
// the acting card, of the class or type its first filter names.
std::vector<Card*> CountedSelectedCards(const AbilityRun& run, const CardAbility& self) {
    GameFeedbackHooks* game = Game();
    std::vector<Card*> counted;
    if (!game || self.abilityTargetFilters.empty()) {
        return counted;
    }
    const Filter first = self.abilityTargetFilters.front();
    const std::string_view name = platform::EnumName(first);
    Trace("Card filter for change: {}", name);
    const auto& path = game->selectedCards;
    const auto actingAt = std::find(path.begin(), path.end(), run.card);
    auto selectedBefore = [&](const Card* card) {
        return std::find(path.begin(), actingAt, card) != actingAt;
    };
    std::optional<Card::CardClass> cardClass;
    std::optional<Card::CardType> cardType;
    if (NameHas(name, "Class_") && first != Filter::Not_Class_All) {
        cardClass = ClassNamed(first);
    } else if (NameHas(name, "CardType_")) {
        cardType = TypeNamed(first);
    }
    for (Card* card : game->cards) {
        if (!card) {
            continue;
        }
        bool counts = false;
        if (first == Filter::Not_Class_All) {
            counts = !HasFilter(self, Filter::Selection_Selected) || selectedBefore(card);
        } else if (cardClass) {
            counts = card->cardClass == *cardClass && selectedBefore(card);
        } else if (cardType) {
            counts = card->cardType == *cardType && selectedBefore(card);
        }
        if (counts && HasFilter(self, Filter::Specific_IsBleed) && !card->hasBleed) {
            counts = false;
        }
        if (counts) {
            counted.push_back(card);
        }
    }
    return counted;
}

platform::Routine CoChangeAbilityActionAmountByAmountOfSelectedCardType(AbilityRun& run) {
    if (run.IsAlreadyAffected(run.card)) {
        co_return;
    }
    ForEachPickedOwnAbility(
        run, PickTrace::Picked, [&](std::size_t k, CardAbility& ability, const CardAbility& self) {
            const std::vector<Card*> counted = CountedSelectedCards(run, self);
            for (Card* card : counted) {
                Trace("{} changes {}", card->name, run.card->name);
                card->affectedCards.push_back(std::make_shared<AffectedCardData>(
                    card, run.card, run.trigger, self.abilityActionType, run.abilityIndex, true));
                run.card->affectedByCards.push_back(std::make_shared<AffectedCardData>(
                    card, run.card, run.trigger, self.abilityActionType, run.abilityIndex, true));
            }
            const std::int32_t n =
                static_cast<std::int32_t>(counted.size()) * self.abilityActionAmount;
            WriteSelfPair(run, k, n);
            Grow(run, ability, n);
            run.Activate();
        });
}

// The damage a card deals to the player through its abilities: what a block in its way holds
// back.
std::int32_t DamageFromCardAbility(const Card& card, bool includeNonSelectAbilites) {
    if (!card.cardAbilities) {
        return 0;
    }
    const auto& abilities = *card.cardAbilities;
    auto first = [&](auto&& matches) -> const CardAbility* {
        for (const CardAbility& ability : abilities) {
            if (matches(ability)) {
                return &ability;
            }
        }
        return nullptr;
    };
    auto atPlayer = [](const CardAbility& ability, Action action) {
        return ability.abilityActionType == action && HasFilter(ability, Filter::Target_Player);
    };
    std::int32_t sum = 0;
    if (const CardAbility* hit = first([&](const CardAbility& ability) {
            return ability.abilityTrigger == Trigger::OnSelect &&
                   atPlayer(ability, Action::DealDamage);
        })) {
        sum += hit->abilityActionAmount;
    }
    if (const CardAbility* random = first([&](const CardAbility& ability) {
            return ability.abilityTrigger == Trigger::OnSelect &&
                   atPlayer(ability, Action::DealRandomDamage);
        })) {
        SubtractiveRandom seeded(card.x + card.y);
        sum += random->abilityActionAmount <= 1 ? 1 : seeded.Next(1, random->abilityActionAmount);
    }
    if (!includeNonSelectAbilites) {
        return sum;
    }
    if (platform::EnumName(card.cardName).find("VampireBoss") != std::string_view::npos) {
        if (const CardAbility* leech = first([](const CardAbility& ability) {
                return ability.abilityActionType == Action::DealDamageAndGainHealth;
            })) {
            sum += leech->abilityActionAmount;
        }
    }
    if (const CardAbility* later = first([&](const CardAbility& ability) {
            return (ability.abilityTrigger == Trigger::OnDiscard ||
                    ability.abilityTrigger == Trigger::OnTurnEnd) &&
                   atPlayer(ability, Action::DealDamage);
        })) {
        sum += later->abilityActionAmount;
    }
    if (card.cardName == Card::CardName::GrumpyTavernDweller) {
        if (const CardAbility* any = first([&](const CardAbility& ability) {
                return atPlayer(ability, Action::DealDamage);
            })) {
            sum += any->abilityActionAmount;
        }
    }
    return sum;
}

platform::Routine CoChangeAbilityActionAmountByDamagePrevented(AbilityRun& run) {
    Card* blocked = run.cardThatTriggeredAbility;
    if (!blocked || run.IsAlreadyAffected(run.card)) {
        co_return;
    }
    ForEachPickedOwnAbility(
        run, PickTrace::Picked, [&](std::size_t k, CardAbility& ability, const CardAbility& self) {
            const std::int32_t n = DamageFromCardAbility(*blocked, true);
            Trace("Card that was blocked: {}", blocked->name);
            Trace("Damage recieved: {}", n);
            if (n <= 0) {
                return;
            }
            Grow(run, ability, n);
            // One record, held in both of the card's lists.
            auto record = std::make_shared<AffectedCardData>(
                run.card, run.card, run.trigger, self.abilityActionType, run.abilityIndex, true);
            record->cardThatTriggeredThisAbility = blocked;
            NoteGrowth(*record, k, n);
            run.card->affectedCards.push_back(record);
            run.card->affectedByCards.push_back(record);
            run.Activate();
        });
}

platform::Routine CoChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType(AbilityRun& run) {
    GameFeedbackHooks* game = Game();
    // Nothing is selected (a run outside a path): there is no card to read the energy of.
    if (!game || game->selectedCards.empty() || !game->selectedCards.back()) {
        Trace("{}: no selected card to read the energy of", run.card->name);
        co_return;
    }
    Card* last = game->selectedCards.back();
    ForEachPickedOwnAbility(
        run, PickTrace::Every, [&](std::size_t k, CardAbility& ability, const CardAbility& self) {
            const std::int32_t n = last->currentEnergy();
            Trace("{} changes {} with energy {}", last->name, run.card->name, n);
            Grow(run, ability, n);
            const auto index = static_cast<std::int32_t>(k);
            auto make = [&](Card* affecting, std::int32_t energy) {
                auto record = std::make_shared<AffectedCardData>(affecting, run.card, run.trigger,
                                                                 self.abilityActionType,
                                                                 run.abilityIndex, true);
                // The undo takes the change back from the very ability it grew.
                record->targetAbilityIndex = index;
                record->energyChange = energy;
                return record;
            };
            last->affectedCards.push_back(make(last, 0));
            run.card->affectedByCards.push_back(make(last, n));
            run.card->affectedCards.push_back(make(run.card, n));
            run.Activate();
        });
}

// The grown ability gives back the energy this record added to it. Of the three records the
// branch writes, only the acting card's own carries the change; the others give back 0.
platform::Routine CoRevokeChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType(
    CardAbilityController& controller, std::shared_ptr<AffectedCardData> record, bool) {
    Card* target = record->targetCard.Get();
    if (!RevokedAbility(controller, *record) || !target || target != controller.card ||
        !target->cardAbilities || record->targetAbilityIndex < 0 ||
        static_cast<std::size_t>(record->targetAbilityIndex) >= target->cardAbilities->size()) {
        co_return;
    }
    (*target->cardAbilities)[static_cast<std::size_t>(record->targetAbilityIndex)]
        .abilityActionAmount -= record->energyChange;
    AbilityRun::Redraw(target);
}

platform::Routine CoChangeAbilityActionAmountByAmountOfCardType(AbilityRun& run) {
    const auto targets = static_cast<std::int32_t>(run.filteredTargetCards.size());
    co_await CoGrowBy(run, true, false, [targets](const CardAbility&) { return targets; });
}

platform::Routine CoIncreaseAbilityAmountByMonsterDefeated(AbilityRun& run) {
    co_await CoGrowBy(run, true, false, [](const CardAbility&) {
        GameFeedbackHooks* game = Game();
        std::int32_t n = 0;
        for (const Card* card : game ? game->killedCards : std::vector<Card*>{}) {
            n += card && card->cardClass == Card::CardClass::Monster ? 1 : 0;
        }
        return n;
    });
}

platform::Routine CoIncreaseAbilityAmountByDamageTakenThisTurn(AbilityRun& run) {
    co_await CoGrowBy(run, true, true, [](const CardAbility&) {
        const Card* player = PlayerCard();
        const std::int32_t n = player ? player->GetDamageRecievedThisTurn(false) : 0;
        Trace("{}", n);
        Trace("{}", n);
        return n;
    });
}

platform::Routine CoIncreaseAbilityAmountByMonsterDiscarded(AbilityRun& run) {
    co_await CoGrowBy(run, true, true, [](const CardAbility&) {
        GameFeedbackHooks* game = Game();
        std::int32_t n = 0;
        for (const Card* card : game ? game->discardedCards : std::vector<Card*>{}) {
            n += card && card->cardClass == Card::CardClass::Monster && !card->isDead ? 1 : 0;
        }
        return n;
    });
}

platform::Routine CoIncreaseAbilityAmountBySelectedCards(AbilityRun& run) {
    co_await CoGrowBy(run, true, true, [](const CardAbility& self) {
        GameFeedbackHooks* game = Game();
        const auto selected = game ? static_cast<std::int32_t>(game->selectedCards.size()) : 0;
        return selected * self.abilityActionAmount;
    });
}

// The player's health and energy grow the card on every trigger: these have no guard.
platform::Routine CoChangeAbilityActionAmountByAmountOfPlayerHealth(AbilityRun& run) {
    co_await CoGrowBy(run, false, true, [](const CardAbility&) {
        const Card* player = PlayerCard();
        return player ? player->currentHealth() : 0;
    });
}

platform::Routine CoChangeAbilityActionAmountByAmountOfPlayerEnergy(AbilityRun& run) {
    co_await CoGrowBy(run, false, true, [](const CardAbility&) {
        const Card* player = PlayerCard();
        return player ? player->currentEnergy() : 0;
    });
}

platform::Routine CoChangeAbilityActionAmountByAmountOfNextMonsterHealth(AbilityRun& run) {
    if (run.filteredTargetCards.empty() || !run.filteredTargetCards.front()) {
        co_return;
    }
    Card* next = run.filteredTargetCards.front();
    ForEachPickedOwnAbility(
        run, PickTrace::Every, [&](std::size_t k, CardAbility& ability, const CardAbility& self) {
            const std::int32_t n = next->currentHealth();
            if (n <= 0) {
                return;
            }
            Grow(run, ability, n);
            // The monster is named as the affecting card; the acting card attached the ability.
            auto record = std::make_shared<AffectedCardData>(
                next, run.card, run.trigger, self.abilityActionType, run.abilityIndex, true);
            record->cardThatAttachedAbility = run.card;
            NoteGrowth(*record, k, n);
            next->affectedCards.push_back(record);
            run.card->affectedByCards.push_back(record);
            run.Activate();
        });
}

// ---- The ability reset: the undo of the changes that cannot be subtracted back ----

bool HasAuraAbility(const Card& card) {
    return card.HasAbilityWithTrigger(Trigger::Aura);
}

bool HasValueAura(Card& card) {
    return action_steps::FirstAbilityWithAction(card, Action::ChangeEnergyValue) ||
           action_steps::FirstAbilityWithAction(card, Action::ChangeValue);
}

platform::Routine CoFireAura(Card* auraCard) {
    if (auraCard && auraCard->cardAbilityController) {
        co_await auraCard->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true,
                                                                   nullptr, 0);
    }
}

// The target's abilities go back to a copy of those it was dealt with; the auras on the board
// let go of the card and reach it again, so that what they give it is given once.
platform::Routine CoResetAbilities(Card* acting, Card* target) {
    GameFeedbackHooks* game = Game();
    if (!target || !game) {
        co_return;
    }
    target->cardAbilities.reset();
    if (target->originalCardData && target->originalCardData->cardAbilities) {
        target->cardAbilities = *target->originalCardData->cardAbilities;
    }
    AbilityRun::Redraw(target);

    std::vector<Card*> auraCards;
    for (Card* card : game->cards) {
        if (card && HasAuraAbility(*card)) {
            auraCards.push_back(card);
        }
    }
    // The auras' hold on the card whose abilities went back: value auras are undone, the
    // records of the others dropped (what they changed in its abilities is gone already).
    for (Card* auraCard : auraCards) {
        const bool reaches =
            std::any_of(auraCard->affectedCards.begin(), auraCard->affectedCards.end(),
                        [target](const auto& made) { return made->targetCard.Get() == target; });
        if (!reaches) {
            continue;
        }
        if (HasValueAura(*auraCard)) {
            co_await target->CoRevokeAuraEffect(auraCard, target);
            continue;
        }
        std::erase_if(target->affectedByCards, [auraCard](const auto& made) {
            return made->affectingCard.Get() == auraCard && made->triggerType == Trigger::Aura;
        });
        std::erase_if(auraCard->affectedCards, [target](const auto& made) {
            return made->targetCard.Get() == target && made->triggerType == Trigger::Aura;
        });
    }
    for (Card* auraCard : auraCards) {
        if (auraCard->currentHealth() <= 0) {
            continue;
        }
        if (platform::EnumName(auraCard->cardName).find("Ghoul") == std::string_view::npos) {
            co_await CoFireAura(auraCard);
            continue;
        }
        // A ghoul's aura holds while the player's health stays above its mark; the health the
        // acting card healed this turn does not count towards it.
        std::int32_t health = 0;
        if (const Card* player = PlayerCard()) {
            health = player->currentHealth();
        }
        if (acting) {
            for (const auto& healed : acting->amountHealedThisTurnByAbility) {
                const Card* healedCard = healed.targetCard.Get();
                if (healedCard && healedCard->cardClass == Card::CardClass::Player) {
                    health -= healed.healAmount;
                }
            }
        }
        const CardAbility* check =
            action_steps::FirstAbilityWithAction(*auraCard, Action::AuraCheck);
        if (!check) {
            continue;
        }
        const bool above5 = HasFilter(*check, Filter::Specific_PlayerHealthAbove5);
        const bool above3 = HasFilter(*check, Filter::Specific_PlayerHealthAbove3);
        if (above5 && health >= 6) {
            co_await CoFireAura(auraCard);
        }
        if (above3 && health >= 4) {
            co_await CoFireAura(auraCard);
        }
    }
    AbilityRun::Redraw(target);
}

// Takes back exactly what the record changed, so that what other effects changed on the card
// since stays: a removed filter comes back, widened selections go back to the lists the record
// saw, a grown ability loses what it grew by. A card being reset (its turn's changes all go) gets
// its dealt abilities back.
platform::Routine CoRevokeAbilityChange(CardAbilityController& controller,
                                        std::shared_ptr<AffectedCardData> record,
                                        bool isCardReset) {
    Card* acting = controller.card;
    // A record that names another card as the affecting card is undone by the card that
    // attached the ability, with its own ability and its own activations.
    if (Card* attacher = record->cardThatAttachedAbility.Get();
        attacher && attacher != acting && attacher->cardAbilityController) {
        co_await attacher->cardAbilityController->CoRevokeAbility(record, isCardReset);
        co_return;
    }
    Card* target = record->targetCard.Get();
    if (!RevokedAbility(controller, *record) || !target) {
        co_return;
    }
    if (isCardReset) {
        co_await CoResetAbilities(acting, target);
        co_return;
    }
    if (!target->cardAbilities) {
        co_return;
    }
    auto& abilities = *target->cardAbilities;
    if (record->actionType == Action::RemoveAbilitySpecificFilter) {
        // The removed filter goes back where it stood in each list; a list it was not in
        // stays as it is now, whatever another effect has done to it since.
        const std::size_t count = std::min(abilities.size(), record->targetFiltersBefore.size());
        for (std::size_t p = 0; p < count; ++p) {
            auto& filters = abilities[p].abilityTargetFilters;
            const auto& before = record->targetFiltersBefore[p];
            for (std::size_t at = 0; at < before.size(); ++at) {
                if (before[at] == record->removedFilter) {
                    filters.insert(
                        filters.begin() + static_cast<std::ptrdiff_t>(std::min(at, filters.size())),
                        record->removedFilter);
                }
            }
        }
    } else if (!record->targetFiltersBefore.empty()) {
        const std::size_t count = std::min(abilities.size(), record->targetFiltersBefore.size());
        for (std::size_t p = 0; p < count; ++p) {
            abilities[p].abilityTargetFilters = record->targetFiltersBefore[p];
        }
    } else if (record->targetAbilityIndex >= 0 &&
               static_cast<std::size_t>(record->targetAbilityIndex) < abilities.size()) {
        abilities[static_cast<std::size_t>(record->targetAbilityIndex)].abilityActionAmount -=
            record->abilityAmountChange;
    }
    AbilityRun::Redraw(target);
}

}  // namespace

void RegisterModifierActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(
        AbilityActionTable::Family::Modifiers,
        {Action::MultiplyAbilityActionAmount, Action::ChangeAbilityActionAmount,
         Action::ChangeAbilitySelectionToAll, Action::RemoveAbilitySpecificFilter,
         Action::ChangeAbilityActionAmountByAmountOfCardTypeInDeck,
         Action::ChangeAbilityActionAmountByAmountOfSelectedCardType,
         Action::ChangeAbilityActionAmountByDamagePrevented,
         Action::ChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType,
         Action::ChangeAbilityActionAmountByAmountOfCardType,
         Action::IncreaseAbilityAmountByMonsterDefeated,
         Action::IncreaseAbilityAmountByDamageTakenThisTurn,
         Action::IncreaseAbilityAmountByMonsterDiscarded,
         Action::IncreaseAbilityAmountBySelectedCards,
         Action::ChangeAbilityActionAmountByAmountOfPlayerHealth,
         Action::ChangeAbilityActionAmountByAmountOfPlayerEnergy,
         Action::ChangeAbilityActionAmountByAmountOfNextMonsterHealth, Action::ChangeCounter});
    table.Add(Action::MultiplyAbilityActionAmount, &CoMultiplyAbilityActionAmount,
              &CoRevokeMultiplyAbilityActionAmount);
    table.Add(Action::ChangeAbilityActionAmount, &CoChangeAbilityActionAmount,
              &CoRevokeChangeAbilityActionAmount);
    table.Add(Action::ChangeAbilitySelectionToAll, &CoChangeAbilitySelectionToAll,
              &CoRevokeAbilityChange);
    table.Add(Action::RemoveAbilitySpecificFilter, &CoRemoveAbilitySpecificFilter,
              &CoRevokeAbilityChange);
    table.Add(Action::ChangeAbilityActionAmountByAmountOfCardTypeInDeck,
              &CoChangeAbilityActionAmountByAmountOfCardTypeInDeck, &CoRevokeAbilityChange);
    table.Add(Action::ChangeAbilityActionAmountByAmountOfSelectedCardType,
              &CoChangeAbilityActionAmountByAmountOfSelectedCardType, &CoRevokeAbilityChange);
    table.Add(Action::ChangeAbilityActionAmountByDamagePrevented,
              &CoChangeAbilityActionAmountByDamagePrevented, &CoRevokeAbilityChange);
    table.Add(Action::ChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType,
              &CoChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType,
              &CoRevokeChangeAbilityActionAmountByAmountOfEnergyOfSelectedCardType);
    table.Add(Action::ChangeAbilityActionAmountByAmountOfCardType,
              &CoChangeAbilityActionAmountByAmountOfCardType, &CoRevokeAbilityChange);
    table.Add(Action::IncreaseAbilityAmountByMonsterDefeated,
              &CoIncreaseAbilityAmountByMonsterDefeated, &CoRevokeAbilityChange);
    table.Add(Action::IncreaseAbilityAmountByDamageTakenThisTurn,
              &CoIncreaseAbilityAmountByDamageTakenThisTurn, &CoRevokeAbilityChange);
    table.Add(Action::IncreaseAbilityAmountByMonsterDiscarded,
              &CoIncreaseAbilityAmountByMonsterDiscarded, &CoRevokeAbilityChange);
    table.Add(Action::IncreaseAbilityAmountBySelectedCards, &CoIncreaseAbilityAmountBySelectedCards,
              &CoRevokeAbilityChange);
    table.Add(Action::ChangeAbilityActionAmountByAmountOfPlayerHealth,
              &CoChangeAbilityActionAmountByAmountOfPlayerHealth, &CoRevokeAbilityChange);
    table.Add(Action::ChangeAbilityActionAmountByAmountOfPlayerEnergy,
              &CoChangeAbilityActionAmountByAmountOfPlayerEnergy, &CoRevokeAbilityChange);
    table.Add(Action::ChangeAbilityActionAmountByAmountOfNextMonsterHealth,
              &CoChangeAbilityActionAmountByAmountOfNextMonsterHealth, &CoRevokeAbilityChange);
    // A counter's change writes no record: there is nothing to undo.
    table.Add(Action::ChangeCounter, &CoChangeCounter, nullptr);
}
