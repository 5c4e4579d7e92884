#include "abilities/CardAbilityController.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "abilities/AbilityActionTable.h"
#include "abilities/AbilityRun.h"
#include "board/Card.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "run/GameFeedbackHooks.h"
#include "run/TavernQuestController.h"

namespace {

using Trigger = CardAbility::AbilityTrigger;
using Filter = CardAbility::AbilityTargetFilter;
using Action = CardAbility::AbilityActionType;

bool HasFilter(const CardAbility& ability, Filter filter) {
    const auto& filters = ability.abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

// The chain of awaited routines that the awaiting routine belongs to; runs awaited inside one
// another share it.
struct CurrentChain {
    const platform::RoutineState* state = nullptr;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(platform::Routine::Handle caller) noexcept {
        state = platform::RoutineRunner::StateOf(caller);
        return false;
    }
    const platform::RoutineState* await_resume() const noexcept { return state; }
};

// The runs in progress in each chain, outermost first: the nesting depth of a run is its
// place in its chain.
struct ChainRun {
    std::uint64_t id = 0;
    std::string cardName;
    const Card* card = nullptr;
    CardAbility::AbilityTrigger trigger = CardAbility::AbilityTrigger::OnTurnStart;
};
std::unordered_map<const platform::RoutineState*, std::vector<ChainRun>>& RunChains() {
    static std::unordered_map<const platform::RoutineState*, std::vector<ChainRun>> chains;
    return chains;
}

// Enters a run into its chain for as long as the run lives (a stopped run leaves it too).
class ChainEntry {
public:
    ChainEntry(const platform::RoutineState* chainKey, const Card& card,
               CardAbility::AbilityTrigger trigger)
        : key(chainKey) {
        static std::uint64_t nextID = 0;
        id = ++nextID;
        auto& runs = RunChains()[key];
        runs.push_back({id, card.name, &card, trigger});
        depth = static_cast<int>(runs.size());
    }
    ~ChainEntry() {
        auto found = RunChains().find(key);
        if (found == RunChains().end()) {
            return;
        }
        std::erase_if(found->second, [this](const ChainRun& run) { return run.id == id; });
        if (found->second.empty()) {
            RunChains().erase(found);
        }
    }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;

    std::string Describe() const {
        std::string text;
        for (const ChainRun& run : RunChains()[key]) {
            text += text.empty() ? run.cardName : " -> " + run.cardName;
        }
        return text;
    }

    // Whether a run further out in the chain is the same card's run with the same trigger.
    bool IsWithinItsOwn() const {
        const auto& runs = RunChains()[key];
        const auto self = std::find_if(runs.begin(), runs.end(),
                                       [this](const ChainRun& run) { return run.id == id; });
        return self != runs.end() && std::any_of(runs.begin(), self, [&](const ChainRun& run) {
                   return run.card == self->card && run.trigger == self->trigger;
               });
    }

    int depth = 0;

private:
    const platform::RoutineState* key = nullptr;
    std::uint64_t id = 0;
};

}  // namespace

CardAbilityController::CardAbilityController(Card* owner)
    : platform::SceneObject("CardAbilityController"), card(owner) {}

SubtractiveRandom& CardAbilityController::DefaultSeededRandom() {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    const std::int64_t turn = game ? game->turnCounter : 0;
    const std::int64_t cell = card ? card->x + card->y : 0;
    // Within a seed's range whatever the counter holds.
    const auto seed = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(turn + cell, 0, std::numeric_limits<std::int32_t>::max()));
    seededRandomForThisAbility = std::make_unique<SubtractiveRandom>(seed);
    return *seededRandomForThisAbility;
}

std::int32_t CardAbilityController::IndexOfAbility(const CardAbility* ability) const {
    if (!card || !card->cardAbilities || !ability) {
        return -1;
    }
    const auto& abilities = *card->cardAbilities;
    for (std::size_t n = 0; n < abilities.size(); ++n) {
        if (&abilities[n] == ability) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

platform::Routine CardAbilityController::CoTriggerAbility(Trigger abilityTriggerType,
                                                          Card* cardThatTriggeredAbility,
                                                          bool canRevokeAbilityOnDeselect,
                                                          const CardAbility* abilityToTrigger,
                                                          std::int32_t seededRandom) {
    const platform::ObjectRef<CardAbilityController> self(this);
    if (seededRandom != 0) {
        seededRandomForThisAbility = std::make_unique<SubtractiveRandom>(seededRandom);
    } else {
        DefaultSeededRandom();
    }
    if (!card) {
        co_return;
    }
    const platform::RoutineState* chain = co_await CurrentChain{};
    const ChainEntry entry(chain, *card, abilityTriggerType);
    if (entry.depth > kMaxRunDepth) {
        platform::Log::Error(
            "Ability runs nested {} deep: the run of {} with trigger {} is left out, the turn "
            "goes on. Chain: {}",
            entry.depth, card->name, platform::EnumName(abilityTriggerType), entry.Describe());
        co_return;
    }
    // A card answers a block once in a chain. A blocked card that answers blocks is blocked
    // in its answer too, which would set off its answer again once per target: with two
    // targets the runs double at every step down to the depth guard, and the turn never
    // comes back.
    if (abilityTriggerType == Trigger::OnCardBlocked && entry.IsWithinItsOwn()) {
        if (platform::Log::IsEnabled()) {
            platform::Log::Message("{} already answers a block in this chain: {}", card->name,
                                   entry.Describe());
        }
        co_return;
    }
    // Tested once: a card that becomes shocked or looted during its run finishes the run.
    if (card->isShocked || card->wasLooted) {
        co_return;
    }
    std::size_t n = 0;
    while (self.Get() && card->cardAbilities && n < card->cardAbilities->size()) {
        const CardAbility& ability = (*card->cardAbilities)[n];
        const bool runs = abilityToTrigger ? abilityToTrigger == &ability
                                           : ability.abilityTrigger == abilityTriggerType;
        if (!runs) {
            ++n;
            continue;
        }
        if (platform::Log::IsEnabled()) {
            platform::Log::Message("{} triggers ability {} ({}) with trigger {}", card->name,
                                   platform::EnumName(ability.abilityActionType), n,
                                   platform::EnumName(abilityTriggerType));
        }
        AbilityRun run;
        run.controller = this;
        run.card = card;
        run.trigger = abilityTriggerType;
        run.cardThatTriggeredAbility = cardThatTriggeredAbility;
        run.canRevokeAbilityOnDeselect = canRevokeAbilityOnDeselect;
        run.abilityIndex = static_cast<std::int32_t>(n);
        co_await CoRunAbility(run);
        if (!self.Get()) {
            co_return;
        }
        ++n;
    }
}

platform::Routine CardAbilityController::CoRunAbility(AbilityRun& run) {
    const CardAbility* ability = run.Ability();
    if (!ability) {
        co_return;
    }
    static const std::vector<Card*> kNoCards;
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    run.filteredTargetCards =
        GetFilteredTargetCards(game ? game->cards : kNoCards, *ability, run.trigger, false);
    // An ability that may act once and finds nothing counts as used, so that it does not keep
    // looking until its activations are cleared.
    if (run.filteredTargetCards.empty() && HasFilter(*ability, Filter::Specific_TriggerOnce) &&
        HasFilter(*ability, Filter::Selection_All)) {
        if (platform::Log::IsEnabled()) {
            platform::Log::Message("{} has Tigger Once and can't find target.", card->name);
        }
        ActivateCardWithoutRecord(run.abilityIndex);
        card->UpdateCard();
    }
    const Action action = ability->abilityActionType;
    const AbilityActionTable::Row& row = AbilityActionTable::Get().Find(action);
    if (row.apply) {
        co_await row.apply(run);
    } else if (row.family != AbilityActionTable::Family::NoAction) {
        AbilityActionTable::ReportMissingBranch(action);
    }
}

platform::Routine CardAbilityController::CoRevokeAbility(
    std::shared_ptr<AffectedCardData> affectedCardData, bool isCardReset) {
    if (!affectedCardData) {
        co_return;
    }
    // The activation belongs to the card that wrote the record (even if its abilities changed
    // since) or to a card whose own ability at the record's index is of the record's action; a
    // record handed to any other card (one the acting ability only counted) leaves that card's
    // activations alone.
    const std::int32_t index = affectedCardData->abilityIndex;
    const bool matched =
        affectedCardData->affectingCard.Get() == card ||
        affectedCardData->actionType == CardAbility::AbilityActionType::AttackOtherCard ||
        (card && card->cardAbilities && index >= 0 &&
         static_cast<std::size_t>(index) < card->cardAbilities->size() &&
         (*card->cardAbilities)[static_cast<std::size_t>(index)].abilityActionType ==
             affectedCardData->actionType);
    const AbilityActionTable::Row& row =
        AbilityActionTable::Get().Find(affectedCardData->actionType);
    // A record stands for one activation. An undo that reaches the record this card is taking
    // back already (a card's answer that struck the card itself, taken back with the answers
    // to its hit) leaves the activation to the undo further up; a record handed on to the card
    // that attached its ability is that card's own undo.
    using Undo = std::pair<const Card*, const AffectedCardData*>;
    static std::vector<Undo> beingTakenBack;
    const Undo undo{card, affectedCardData.get()};
    const bool nested =
        std::find(beingTakenBack.begin(), beingTakenBack.end(), undo) != beingTakenBack.end();
    struct TakingBack {
        Undo undo;
        explicit TakingBack(Undo u) : undo(u) { beingTakenBack.push_back(u); }
        ~TakingBack() {
            auto found = std::find(beingTakenBack.rbegin(), beingTakenBack.rend(), undo);
            if (found != beingTakenBack.rend()) {
                beingTakenBack.erase(std::next(found).base());
            }
        }
        TakingBack(const TakingBack&) = delete;
        TakingBack& operator=(const TakingBack&) = delete;
    };
    const TakingBack guard(undo);
    if (row.revoke) {
        co_await row.revoke(*this, affectedCardData, isCardReset);
    }
    if (matched && !nested) {
        RemoveActivatedAbilityID(index);
    }
}

platform::Routine CardAbilityController::CoRevokeAttackOtherCard(Card* targetCard) {
    if (!card) {
        co_return;
    }
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    EquipmentAbilityController* registry = game ? game->equipmentAbilityController : nullptr;
    EquipmentTaskController* tasks = game ? game->equipmentTaskController : nullptr;
    TavernQuestController* quest = game ? game->tavernQuestController : nullptr;
    const std::int32_t targetID = targetCard ? targetCard->cardID : 0;
    auto isRevokedAttack = [&](const std::shared_ptr<AffectedCardData>& record) {
        const Card* attacked = record->targetCard.Get();
        return record->actionType == Action::AttackOtherCard &&
               (!targetCard || (attacked && attacked->cardID == targetID)) &&
               record->triggerType != Trigger::NonRevokableEquipmentItemTrigger &&
               !StillHolds(attacksBeingTakenBack, record);
    };

    // 1. The attacks to take back; those an item made under its own trigger stay for good.
    Card::AffectedCardList affectedCards;
    for (const auto& record : card->affectedCards) {
        if (isRevokedAttack(record)) {
            affectedCards.push_back(record);
        }
    }
    attacksBeingTakenBack.insert(attacksBeingTakenBack.end(), affectedCards.begin(),
                                 affectedCards.end());
    Card::AffectedCardList affectedCardsToRemove;
    for (const auto& record : affectedCards) {
        Card* attacked = record->targetCard.Get();
        affectedCardsToRemove.push_back(record);
        if (!attacked) {
            continue;
        }
        const bool isPlayer = attacked->cardType == Card::CardType::Player;
        Card* affecting = record->affectingCard.Get();
        // 2.1 and 2.2. The counters the attack raised.
        if (isPlayer && record->isEnergyDrain) {
            if (quest) {
                quest->amountOfHealthLostFromEnergyInOneTurn -= record->damage;
                quest->amountOfHealthLostFromEnergy -= record->damage;
            }
            if (tasks) {
                tasks->amountOfHealthLostThroughEnergyDrain -= record->damage;
            }
        }
        if (isPlayer && affecting && affecting->hasBurn && tasks) {
            tasks->amountOfFireDamageFromBurn -= 1;
        }
        // 2.3 and 2.4. The item effects the hit set off.
        auto registeredHere = [&](const Card* holder, Equipment::EquipmentItem item) {
            if (!registry || !registry->CheckIfCardHasActiveEquipmentEffect(holder, item)) {
                return false;
            }
            const auto& entries = registry->activeEquipmentEffects;
            return std::any_of(entries.begin(), entries.end(), [&](const ActiveEquipmentEffect& e) {
                return e.cardID == holder->cardID && e.itemType == item;
            });
        };
        using Item = Equipment::EquipmentItem;
        if (isPlayer && EquipmentAbilityController::IsEquipped(Item::CultistRobe3) &&
            registeredHere(card, Item::CultistRobe3)) {
            co_await registry->CoRevokeActiveEquipmentEffect(card, Item::CultistRobe3, false);
        }
        for (Item item :
             {Item::CurseOnDamage, Item::FireDamageDoubleDamage, Item::PhysicalDamageBleed}) {
            if (record->targetCard.Get() == attacked &&
                EquipmentAbilityController::IsEquipped(item) && registeredHere(attacked, item)) {
                co_await registry->CoRevokeActiveEquipmentEffect(attacked, item, false);
            }
        }
        if (record->targetCard.Get() != attacked) {
            continue;
        }
        // 2.5. Every hit of the attacker on the card, whatever the ability that dealt it, but
        // the hits of the attacks that stay.
        const std::int32_t attackerID = affecting ? affecting->cardID : card->cardID;
        std::vector<std::int32_t> keptHits;
        for (const auto& kept : card->affectedCards) {
            if (kept->actionType == Action::AttackOtherCard &&
                kept->triggerType == Trigger::NonRevokableEquipmentItemTrigger &&
                kept->targetCard.Get() == attacked) {
                keptHits.push_back(kept->damage);
            }
        }
        std::erase_if(attacked->damageRecievedThisTurn, [&](const DamageRecievedThisTurn& hit) {
            if (hit.cardID != attackerID) {
                return false;
            }
            if (hit.abilityIndex == AffectedCardData::attackAbilityIndex) {
                auto kept = std::find(keptHits.begin(), keptHits.end(), hit.amount);
                if (kept != keptHits.end()) {
                    keptHits.erase(kept);
                    return false;
                }
            }
            return true;
        });
        // 2.6. The attacked card's halves of the attacks go with them.
        std::erase_if(attacked->affectedByCards, [&](const std::shared_ptr<AffectedCardData>& r) {
            return r->actionType == Action::AttackOtherCard && r->affectingCard.Get() == card &&
                   r->triggerType != Trigger::NonRevokableEquipmentItemTrigger;
        });
        attacked->UpdateCard();

        // 2.7. The attacked card's answers to the attacker, once for each of its OnHit
        // abilities, newest first: each undo gives back the card as it was before its answer.
        if (attacked->cardAbilities && attacked->cardAbilityController) {
            const std::size_t abilityCount = attacked->cardAbilities->size();
            for (std::size_t x = 0; x < abilityCount; ++x) {
                if (!attacked->cardAbilities || x >= attacked->cardAbilities->size() ||
                    (*attacked->cardAbilities)[x].abilityTrigger != Trigger::OnHit) {
                    continue;
                }
                Card::AffectedCardList affectedCardsWithOnHit;
                for (const auto& answer : attacked->affectedCards) {
                    if (answer->triggerType == Trigger::OnHit) {
                        affectedCardsWithOnHit.push_back(answer);
                    }
                }
                for (auto y = affectedCardsWithOnHit.rbegin(); y != affectedCardsWithOnHit.rend();
                     ++y) {
                    const std::shared_ptr<AffectedCardData> answer = *y;
                    const Card* cause = answer->cardThatTriggeredThisAbility.Get();
                    const auto& own = attacked->affectedCards;
                    const bool stillThere = std::find(own.begin(), own.end(), answer) != own.end();
                    if (!stillThere || (cause && cause->cardID != card->cardID)) {
                        continue;
                    }
                    co_await attacked->cardAbilityController->CoRevokeAbility(answer, false);
                    // The answer's own pair goes; its other effects keep their records.
                    std::erase(attacked->affectedCards, answer);
                    if (Card* answered = answer->targetCard.Get()) {
                        auto& list = answered->affectedByCards;
                        auto half = std::find(list.rbegin(), list.rend(), answer);
                        if (half == list.rend()) {
                            half = std::find_if(list.rbegin(), list.rend(), [&](const auto& r) {
                                return r->affectingCard.Get() == attacked &&
                                       r->triggerType == Trigger::OnHit &&
                                       r->actionType == answer->actionType &&
                                       r->abilityIndex == answer->abilityIndex &&
                                       r->selectionStep == answer->selectionStep;
                            });
                        }
                        if (half != list.rend()) {
                            list.erase(std::next(half).base());
                        }
                    }
                }
            }
        }
        // 2.8. The attacked card's aura reaches the changed board.
        if (attacked->CheckIfCardCurrentValueIsAboveZero() &&
            attacked->HasAbilityWithTrigger(Trigger::Aura) && attacked->cardAbilityController) {
            co_await attacked->cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true,
                                                                       nullptr, 0);
        }
    }
    // 3. The attack records go, and the attacked card once for each.
    for (const auto& record : affectedCardsToRemove) {
        std::erase(attacksBeingTakenBack, record);
        std::erase(card->affectedCards, record);
        Card* attacked = record->targetCard.Get();
        auto& list = card->otherAttackedCards;
        auto link = std::find_if(list.rbegin(), list.rend(),
                                 [attacked](const auto& ref) { return ref.Get() == attacked; });
        if (link != list.rend()) {
            list.erase(std::next(link).base());
        }
    }
}

void CardAbilityController::ActivateCard(std::int32_t abilityIndex) {
    if (!card) {
        return;
    }
    card->activatedAbilityIDs.push_back(abilityIndex);
    card->wasActivated = true;
}

void CardAbilityController::ActivateCardWithoutRecord(std::int32_t abilityIndex) {
    ActivateCard(abilityIndex);
}

void CardAbilityController::RemoveActivatedAbilityID(std::int32_t abilityIndex) {
    if (!card) {
        return;
    }
    // The newest occurrence goes: undos come newest first, so the others keep their order.
    auto& ids = card->activatedAbilityIDs;
    auto found = std::find(ids.rbegin(), ids.rend(), abilityIndex);
    if (found != ids.rend()) {
        ids.erase(std::next(found).base());
    }
    if (ids.empty()) {
        card->wasActivated = false;
    }
}
