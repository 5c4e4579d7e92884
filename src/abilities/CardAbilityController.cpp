#include "abilities/CardAbilityController.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>

#include "abilities/AbilityActionTable.h"
#include "abilities/AbilityRun.h"
#include "board/Card.h"
#include "platform/EnumNames.h"
#include "platform/Log.h"
#include "run/GameController.h"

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
};
std::unordered_map<const platform::RoutineState*, std::vector<ChainRun>>& RunChains() {
    static std::unordered_map<const platform::RoutineState*, std::vector<ChainRun>> chains;
    return chains;
}

// Enters a run into its chain for as long as the run lives (a stopped run leaves it too).
class ChainEntry {
public:
    ChainEntry(const platform::RoutineState* chainKey, std::string cardName) : key(chainKey) {
        static std::uint64_t nextID = 0;
        id = ++nextID;
        auto& runs = RunChains()[key];
        runs.push_back({id, std::move(cardName)});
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

    int depth = 0;

private:
    const platform::RoutineState* key = nullptr;
    std::uint64_t id = 0;
};

}  // namespace

CardAbilityController::CardAbilityController(Card* owner)
    : platform::SceneObject("CardAbilityController"), card(owner) {}

SubtractiveRandom& CardAbilityController::DefaultSeededRandom() {
    GameController* game = GameController::Instance();
    const std::int32_t turn = game ? game->turnCounter : 0;
    const std::int32_t cell = card ? card->x + card->y : 0;
    seededRandomForThisAbility = std::make_unique<SubtractiveRandom>(turn + cell);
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
    const ChainEntry entry(chain, card->name);
    if (entry.depth > kMaxRunDepth) {
        platform::Log::Error(
            "Ability runs nested {} deep: the run of {} with trigger {} is left out, the turn "
            "goes on. Chain: {}",
            entry.depth, card->name, platform::EnumName(abilityTriggerType), entry.Describe());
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
    GameController* game = GameController::Instance();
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
    if (row.revoke) {
        co_await row.revoke(*this, affectedCardData, isCardReset);
    }
    if (matched) {
        RemoveActivatedAbilityID(index);
    }
}

platform::Routine CardAbilityController::CoRevokeAttackOtherCard(Card* targetCard) {
    if (!card) {
        co_return;
    }
    auto isRevokedAttack = [&](const std::shared_ptr<AffectedCardData>& record) {
        return record->actionType == Action::AttackOtherCard &&
               record->triggerType != Trigger::NonRevokableEquipmentItemTrigger &&
               (!targetCard || record->targetCard.Get() == targetCard);
    };
    Card::AffectedCardList revoked;
    for (const auto& record : card->affectedCards) {
        if (!isRevokedAttack(record)) {
            continue;
        }
        revoked.push_back(record);
        Card* target = record->targetCard.Get();
        if (!target) {
            continue;
        }
        auto& log = target->damageRecievedThisTurn;
        auto hit = std::find_if(log.begin(), log.end(), [&](const DamageRecievedThisTurn& entry) {
            return entry.cardID == card->cardID &&
                   entry.abilityIndex == AffectedCardData::attackAbilityIndex &&
                   entry.amount == record->damage;
        });
        if (hit != log.end()) {
            log.erase(hit);
        }
        std::erase(target->affectedByCards, record);
        std::erase_if(card->otherAttackedCards,
                      [target](const platform::ObjectRef<Card>& attacked) {
                          return attacked.Get() == target;
                      });
        target->UpdateCard();
    }
    for (const auto& record : revoked) {
        std::erase(card->affectedCards, record);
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
    GameController* game = GameController::Instance();
    if (card && game && game->selectionStepInProgress != 0) {
        game->stepActivations.push_back({game->selectionStepInProgress, card, abilityIndex});
    }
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
