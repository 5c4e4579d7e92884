// Ability chaining actions: abilities that fire other cards' abilities, and the aura check.
#include <vector>

#include "abilities/actions/ActionFamilies.h"
#include "abilities/actions/ActionSteps.h"
#include "board/BoardController.h"
#include "platform/EnumNames.h"
#include "shell/AudioManager.h"

namespace {

using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using Trigger = CardAbility::AbilityTrigger;
using action_steps::Game;
using action_steps::HasFilter;
using action_steps::PlayerCard;
using action_steps::RevokedAbility;
using action_steps::Trace;

std::int32_t TurnCounter() {
    GameFeedbackHooks* game = Game();
    return game ? game->turnCounter : 0;
}

// Which of the target's abilities the ability's ability filters pick, by position. Read before
// any nested run: the runs may change the target's list.
std::vector<bool> PickedAbilities(Card& target, const CardAbility& self) {
    std::vector<bool> picked;
    if (!target.cardAbilities) {
        return picked;
    }
    const std::vector<CardAbility*> matching =
        CardAbilityController::GetFilteredTargetAbilities(*target.cardAbilities, self);
    for (const CardAbility& ability : *target.cardAbilities) {
        picked.push_back(std::find(matching.begin(), matching.end(), &ability) != matching.end());
    }
    return picked;
}

// The target's ability at j, when the list still has it.
const CardAbility* AbilityAt(const Card& card, std::size_t j) {
    return card.cardAbilities && j < card.cardAbilities->size() ? &(*card.cardAbilities)[j]
                                                                : nullptr;
}

// The record pair of one chained ability: it names the ability and what it does.
AbilityRun::RecordPair WriteChainPair(const AbilityRun& run, Card* target, std::size_t j,
                                      Action triggeredAction, bool recordsTriggeringCard) {
    AbilityRun::RecordPair pair = run.WriteRecordPair(target, recordsTriggeringCard);
    Card* passiveTrigger = nullptr;
    if (GameFeedbackHooks* game = Game();
        game && run.trigger == Trigger::OnSelectMonsterCard && !game->selectedCards.empty()) {
        passiveTrigger = game->selectedCards.back();
    }
    pair.Both([&](AffectedCardData& record) {
        record.targetAbilityIndex = static_cast<std::int32_t>(j);
        record.triggeredActionType = triggeredAction;
        if (passiveTrigger) {
            record.cardThatTriggeredPassiveAbility = passiveTrigger;
        }
    });
    return pair;
}

// ---- TriggerEndOfTurnAbilities: the player's cards run their turn-end abilities now ----

bool IsPlayerDeckCard(const std::vector<DeckData>& deckCards, const Card& card) {
    return std::any_of(deckCards.begin(), deckCards.end(),
                       [&card](const DeckData& data) { return data.cardID == card.cardID; });
}

std::vector<DeckData> PlayerDeckCardsOnBoard() {
    GameFeedbackHooks* game = Game();
    return game && game->boardController ? game->boardController->currentPlayerDeckCards
                                         : std::vector<DeckData>{};
}

platform::Routine CoTriggerEndOfTurnAbilities(AbilityRun& run) {
    const std::vector<DeckData> deckCards = PlayerDeckCardsOnBoard();
    bool anyRun = false;
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || !IsPlayerDeckCard(deckCards, *target) ||
            !target->HasAbilityWithTrigger(Trigger::OnTurnEnd)) {
            continue;
        }
        co_await run.CoTriggerNested(target, Trigger::OnTurnEnd, nullptr, nullptr, 0);
        const CardAbility* ability = run.Ability();
        const Action action = ability ? ability->abilityActionType : Action::None;
        run.card->affectedCards.push_back(std::make_shared<AffectedCardData>(
            run.card, target, run.trigger, action, run.abilityIndex, true));
        anyRun = true;
    }
    if (!anyRun) {
        co_return;
    }
    const CardAbility* ability = run.Ability();
    const Action action = ability ? ability->abilityActionType : Action::None;
    run.card->affectedByCards.push_back(std::make_shared<AffectedCardData>(
        run.card, run.card, run.trigger, action, run.abilityIndex, true));
    run.card->affectedCards.insert(
        run.card->affectedCards.begin(),
        std::make_shared<AffectedCardData>(run.card, run.card, run.trigger, action,
                                           run.abilityIndex, true));
    run.Activate();
}

// Drops one record from a list by identity.
void Drop(Card::AffectedCardList& list, const std::shared_ptr<AffectedCardData>& record) {
    auto found = std::find(list.begin(), list.end(), record);
    if (found != list.end()) {
        list.erase(found);
    }
}

// Drops the target's half of a record pair: the same record, or the newest one equal to it
// but for when it was made.
void DropHalf(const std::shared_ptr<AffectedCardData>& record) {
    Card* target = record->targetCard.Get();
    if (!target) {
        return;
    }
    auto& list = target->affectedByCards;
    for (std::size_t n = list.size(); n-- > 0;) {
        AffectedCardData half = *list[n];
        half.targetCardCanRevokeEffect = record->targetCardCanRevokeEffect;
        half.madeOrder = record->madeOrder;
        if (list[n] == record || half == *record) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(n));
            return;
        }
    }
}

// The turn-end abilities that were run early are taken back on every deck card, with the
// records they wrote; then the records of this early run go from the acting card.
platform::Routine CoRevokeTriggerEndOfTurnAbilities(CardAbilityController& controller,
                                                    std::shared_ptr<AffectedCardData> record,
                                                    bool) {
    Card* acting = controller.card;
    GameFeedbackHooks* game = Game();
    if (!RevokedAbility(controller, *record) || !acting || !game) {
        co_return;
    }
    const std::vector<DeckData> deckCards = PlayerDeckCardsOnBoard();
    const std::vector<Card*> board = game->cards;
    for (Card* card : board) {
        if (!card || !IsPlayerDeckCard(deckCards, *card) ||
            !card->HasAbilityWithTrigger(Trigger::OnTurnEnd)) {
            continue;
        }
        // What the early run wrote: the card's turn-end records of the same selection, newest
        // first, each with its half on its target.
        Card::AffectedCardList made;
        for (const auto& own : card->affectedCards) {
            if (own->affectingCard.Get() == card && own->triggerType == Trigger::OnTurnEnd &&
                own->selectionStep == record->selectionStep) {
                made.push_back(own);
            }
        }
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            if (card->cardAbilityController) {
                co_await card->cardAbilityController->CoRevokeAbility(*it, false);
            }
            DropHalf(*it);
            Drop(card->affectedCards, *it);
        }
        AbilityRun::Redraw(card);
    }
    // Only this ability's records go: the card's other effects keep theirs.
    auto ofThisRun = [&](const std::shared_ptr<AffectedCardData>& own) {
        return own->affectingCard.Get() == acting && own->actionType == record->actionType &&
               own->abilityIndex == record->abilityIndex &&
               own->selectionStep == record->selectionStep && own != record;
    };
    std::erase_if(acting->affectedCards, ofThisRun);
    std::erase_if(acting->affectedByCards, ofThisRun);
}

// ---- TriggerAbility, TriggerAbilityWithAmount: a chosen ability of the target runs ----

platform::Routine CoTriggerAbility(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target) || !run.Ability()) {
            continue;
        }
        const std::vector<bool> picked = PickedAbilities(*target, *run.Ability());
        for (std::size_t j = 0; j < picked.size(); ++j) {
            Trace("Target Card: {} has target ability: {}", target->name, picked[j]);
            const CardAbility* chosen = AbilityAt(*target, j);
            if (!picked[j] || !chosen) {
                continue;
            }
            const Action triggeredAction = chosen->abilityActionType;
            co_await run.CoTriggerNested(target, Trigger::PassiveTrigger, nullptr, chosen,
                                         target->x + target->y + TurnCounter());
            WriteChainPair(run, target, j, triggeredAction, false);
            run.Activate();
            AbilityRun::Redraw(run.card);
        }
    }
}

platform::Routine CoTriggerAbilityWithAmount(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target) || !run.Ability()) {
            continue;
        }
        const std::vector<bool> picked = PickedAbilities(*target, *run.Ability());
        for (std::size_t j = 0; j < picked.size(); ++j) {
            Trace("Target Card: {} has target ability: {}", target->name, picked[j]);
            if (!picked[j] || !AbilityAt(*target, j)) {
                continue;
            }
            const Action triggeredAction = AbilityAt(*target, j)->abilityActionType;
            // Each repetition has its own seed, so random effects differ from one to the
            // next and come out the same when the turn is previewed again.
            for (std::int32_t repetition = 0; repetition < run.Amount(); ++repetition) {
                const CardAbility* chosen = AbilityAt(*target, j);
                if (!chosen) {
                    break;
                }
                co_await run.CoTriggerNested(target, Trigger::PassiveTrigger, nullptr, chosen,
                                             repetition + TurnCounter());
            }
            WriteChainPair(run, target, j, triggeredAction, true);
            run.Activate();
            AbilityRun::Redraw(run.card);
        }
    }
}

// The passive record of the monster's selection that the chained ability answered is taken
// back on the acting card. Other chained runs are taken back with the selection that made them.
platform::Routine CoRevokeTriggerAbility(CardAbilityController& controller,
                                         std::shared_ptr<AffectedCardData> record, bool) {
    Card* acting = controller.card;
    Card* target = record->targetCard.Get();
    if (!RevokedAbility(controller, *record) || !acting) {
        co_return;
    }
    if (record->triggerType != Trigger::OnSelectMonsterCard) {
        AbilityRun::Redraw(target);
        co_return;
    }
    auto& received = acting->affectedByCards;
    auto pairing = std::find_if(received.begin(), received.end(), [&](const auto& other) {
        return other->cardThatTriggeredPassiveAbility.Get() &&
               other->cardThatTriggeredPassiveAbility == record->cardThatTriggeredPassiveAbility;
    });
    if (pairing == received.end()) {
        AbilityRun::Redraw(target);
        co_return;
    }
    const Action passiveAction = (*pairing)->actionType;
    auto passive = std::find_if(received.begin(), received.end(), [&](const auto& other) {
        return other->triggerType == Trigger::PassiveTrigger && other->actionType == passiveAction;
    });
    if (passive != received.end()) {
        const std::shared_ptr<AffectedCardData> found = *passive;
        co_await controller.CoRevokeAbility(found, false);
        // Taken back once: the record goes with its effect.
        Drop(acting->affectedByCards, found);
        if (Card* affecting = found->affectingCard.Get()) {
            Drop(affecting->affectedCards, found);
        }
    }
    AbilityRun::Redraw(target);
}

// The records the target's repeated runs wrote are taken back on the target's controller,
// each with both of its halves; then the acting card's own records of the repetition go.
platform::Routine CoRevokeTriggerAbilityWithAmount(CardAbilityController& controller,
                                                   std::shared_ptr<AffectedCardData> record, bool) {
    Card* acting = controller.card;
    Card* target = record->targetCard.Get();
    GameFeedbackHooks* game = Game();
    const CardAbility* revoked = RevokedAbility(controller, *record);
    if (!revoked || !acting || !target || !game || !target->cardAbilities ||
        record->targetAbilityIndex < 0 ||
        static_cast<std::size_t>(record->targetAbilityIndex) >= target->cardAbilities->size()) {
        AbilityRun::Redraw(target);
        co_return;
    }
    std::vector<Card*> holders = game->cards;
    if (Card* player = PlayerCard()) {
        holders.push_back(player);
    }
    Card::AffectedCardList passive;
    for (Card* holder : holders) {
        for (const auto& made : holder->affectedByCards) {
            if (made->affectingCard.Get() == target &&
                made->triggerType == Trigger::PassiveTrigger &&
                made->selectionStep == record->selectionStep) {
                passive.push_back(made);
            }
        }
    }
    for (auto it = passive.rbegin(); it != passive.rend(); ++it) {
        const std::shared_ptr<AffectedCardData> made = *it;
        if (target->cardAbilityController) {
            co_await target->cardAbilityController->CoRevokeAbility(made, false);
        }
        if (Card* holder = made->targetCard.Get()) {
            Drop(holder->affectedByCards, made);
        }
        // The target's own half of the same effect.
        auto& own = target->affectedCards;
        for (std::size_t n = own.size(); n-- > 0;) {
            AffectedCardData half = *own[n];
            half.targetCardCanRevokeEffect = made->targetCardCanRevokeEffect;
            half.madeOrder = made->madeOrder;
            if (own[n] == made || half == *made) {
                own.erase(own.begin() + static_cast<std::ptrdiff_t>(n));
                break;
            }
        }
    }
    AbilityRun::Redraw(target);
}

// ---- TriggerAbilityWhenTargetAbilityAmountEqualsThisAbilityAmount: the counter bomb ----

platform::Routine CoTriggerAbilityWhenCounterReached(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || !target->cardAbilities) {
            continue;
        }
        for (std::size_t c = 0; c < target->cardAbilities->size(); ++c) {
            const CardAbility& counter = (*target->cardAbilities)[c];
            // The counter has reached the mark: at or below it, not only at it.
            if (counter.abilityActionType != Action::Counter || !run.Ability() ||
                counter.abilityActionAmount > run.Amount()) {
                continue;
            }
            const std::vector<bool> picked = PickedAbilities(*target, *run.Ability());
            for (std::size_t j = 0; j < picked.size(); ++j) {
                Trace("Target Card: {} has target ability: {}", target->name, picked[j]);
                const CardAbility* chosen = AbilityAt(*target, j);
                if (!picked[j] || !chosen) {
                    continue;
                }
                const Action triggeredAction = chosen->abilityActionType;
                AudioManager::Play(AudioManager::SoundEvent::BombExplode);
                co_await run.CoTriggerNested(target, Trigger::PassiveTrigger, nullptr, chosen,
                                             static_cast<std::int32_t>(j) + TurnCounter());
                WriteChainPair(run, target, j, triggeredAction, false);
                run.Activate();
                AbilityRun::Redraw(run.card);
            }
            if (!target->cardAbilities) {
                break;
            }
        }
    }
}

// ---- AuraCheck: an aura lasts while the player's health holds above its mark ----

platform::Routine CoWithdrawAura(Card* target) {
    co_await target->CoRevokeAuraAbility(target);
    target->immunityTypes.clear();
    target->isImmune = false;
}

platform::Routine CoAuraCheck(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        const Card* player = PlayerCard();
        const std::int32_t health = player ? player->currentHealth() : 0;
        if (run.HasFilter(Filter::Specific_PlayerHealthAbove5) && health <= 5) {
            co_await CoWithdrawAura(target);
        }
        if (run.HasFilter(Filter::Specific_PlayerHealthAbove3) && health <= 3) {
            co_await CoWithdrawAura(target);
        }
    }
}

// The aura is fired again on the changed board.
platform::Routine CoRevokeAuraCheck(CardAbilityController& controller,
                                    std::shared_ptr<AffectedCardData> record, bool) {
    Card* target = record->targetCard.Get();
    if (!RevokedAbility(controller, *record) || !target || !target->cardAbilityController) {
        co_return;
    }
    co_await target->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true, nullptr,
                                                             0);
}

}  // namespace

void RegisterChainingActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::Chaining,
                {Action::TriggerEndOfTurnAbilities, Action::TriggerAbility,
                 Action::TriggerAbilityWithAmount, Action::AuraCheck,
                 Action::TriggerAbilityWhenTargetAbilityAmountEqualsThisAbilityAmount});
    table.Add(Action::TriggerEndOfTurnAbilities, &CoTriggerEndOfTurnAbilities,
              &CoRevokeTriggerEndOfTurnAbilities);
    table.Add(Action::TriggerAbility, &CoTriggerAbility, &CoRevokeTriggerAbility);
    table.Add(Action::TriggerAbilityWithAmount, &CoTriggerAbilityWithAmount,
              &CoRevokeTriggerAbilityWithAmount);
    table.Add(Action::AuraCheck, &CoAuraCheck, &CoRevokeAuraCheck);
    // The bomb's counter is lowered by ChangeCounter; what the bomb set off is taken back with
    // the selection that set it off, and the bomb itself has nothing to undo.
    table.Add(Action::TriggerAbilityWhenTargetAbilityAmountEqualsThisAbilityAmount,
              &CoTriggerAbilityWhenCounterReached, nullptr);
}
