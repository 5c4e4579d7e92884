// The status toggles of Card: freeze, shock, burn and curse, with what each sets off.

#include <algorithm>
#include <array>
#include <map>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "run/GameFeedbackHooks.h"

namespace {

using Item = Equipment::EquipmentItem;
using Trigger = CardAbility::AbilityTrigger;

EquipmentAbilityController* Registry() {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    return game ? game->equipmentAbilityController : nullptr;
}

EquipmentTaskController* Tasks() {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    return game ? game->equipmentTaskController : nullptr;
}

// The board list is read afresh at every step: a reaction may take cards off the board, and a
// card that has left must not react any more.
std::size_t BoardCardCount() {
    const GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    return game ? game->cards.size() : 0;
}

Card* BoardCardAt(std::size_t index) {
    const GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    return game && index < game->cards.size() ? game->cards[index] : nullptr;
}

constexpr std::array<Trigger, 2> kShockTriggers{Trigger::OnCardShocked, Trigger::OnEnemyShocked};

bool HasRecordWithTrigger(const Card::AffectedCardList& records, Trigger trigger) {
    return std::any_of(records.begin(), records.end(),
                       [trigger](const auto& record) { return record->triggerType == trigger; });
}

}  // namespace

void Card::SetStatus(bool Card::*cardFlag, bool CardData::*dataFlag, bool isActive) {
    this->*cardFlag = isActive;
    if (currentCardData) {
        (*currentCardData).*dataFlag = isActive;
    }
}

void Card::ShowStatusFloater(const char* iconTag) {
    if (GameFeedbackHooks* game = GameFeedbackHooks::Instance()) {
        game->CreateFloater(std::string("<size=7>") + iconTag + "</size>", this, "neutral");
    }
}

platform::Routine Card::CoToggleFreeze(bool isActive, bool /*wasBurned*/) {
    if (isActive) {
        ShowStatusFloater("#FreezeIcon");
    }
    SetStatus(&Card::isFrozen, &CardData::isFrozen, isActive);
    UpdateCard();
    EquipmentAbilityController* registry = Registry();
    if (isActive && registry && IsMonsterOrObstacle() &&
        EquipmentAbilityController::IsEquipped(Item::FrostMatrix4) &&
        !registry->HasActiveEquipmentEffect(Item::FrostMatrix4)) {
        co_await registry->CoFrostMatrix4(this);
    }
    co_await platform::NextFrame{};
}

platform::Routine Card::CoToggleBurn(bool isActive) {
    if (isActive) {
        ShowStatusFloater("#BurnIcon");
    }
    SetStatus(&Card::hasBurn, &CardData::hasBurn, isActive);
    if (EquipmentTaskController* tasks = Tasks()) {
        tasks->amountOfCardsBurned += isActive ? 1 : -1;
    }
    UpdateCard();
    co_await platform::NextFrame{};
}

platform::Routine Card::CoToggleCurse(bool isActive, Card* attackingCard) {
    EquipmentAbilityController* registry = Registry();
    const bool wearsBoneSigil2 = EquipmentAbilityController::IsEquipped(Item::BoneSigil2);
    if (isActive) {
        ShowStatusFloater("#CurseIcon");
        SetStatus(&Card::hasCurse, &CardData::hasCurse, true);
        // A cursed card of the player costs one more; a cursed monster or obstacle costs one
        // less, and a free one goes to -1 so that lifting the curse gives back 0.
        if (!IsMonsterOrObstacle()) {
            energy += 1;
        } else {
            energy = energy >= 1 ? energy - 1 : -1;
        }
        UpdateCard();
        const bool canBleedForCurse = IsMonsterOrObstacle() || cardClass == CardClass::Ally;
        if (registry && wearsBoneSigil2 && canBleedForCurse &&
            !registry->CheckIfCardHasActiveEquipmentEffect(this, Item::BoneSigil2)) {
            co_await registry->CoBoneSigil2(this, attackingCard, false);
        }
    } else {
        SetStatus(&Card::hasCurse, &CardData::hasCurse, false);
        if (!IsMonsterOrObstacle()) {
            energy = energy >= 1 ? energy - 1 : 0;
        } else {
            energy += 1;
        }
        UpdateCard();
        // The strike of this curse goes with it, also when the card that cursed it holds the
        // entry.
        if (registry && wearsBoneSigil2) {
            co_await registry->CoRevokeEffectOnTarget(this, Item::BoneSigil2);
        }
    }
    co_await platform::NextFrame{};
}

platform::Routine Card::CoToggleShocked(bool isActive) {
    EquipmentAbilityController* registry = Registry();
    const bool wearsBattery4 = EquipmentAbilityController::IsEquipped(Item::Battery4);
    if (isActive) {
        ShowStatusFloater("#ShockIcon");
        SetStatus(&Card::isShocked, &CardData::isShocked, true);
        UpdateCard();
        if (EquipmentTaskController* tasks = Tasks()) {
            tasks->amountOfShockedCards += 1;
        }
        // A shocked card's auras pause for the whole shock.
        co_await CoRevokeAuraAbility(this);
        co_await CoCheckForOnShocked();
        if (registry && wearsBattery4 && IsMonsterOrObstacle() &&
            !registry->HasActiveEquipmentEffect(Item::Battery4)) {
            co_await registry->CoBattery4(this);
        }
        co_return;
    }
    SetStatus(&Card::isShocked, &CardData::isShocked, false);
    UpdateCard();
    if (HasAbilityWithTrigger(Trigger::Aura) && cardAbilityController) {
        co_await cardAbilityController->CoTriggerAbility(Trigger::Aura, nullptr, true, nullptr, 0);
    }
    co_await CoRevokeOnShocked();
    if (registry && wearsBattery4 &&
        registry->CheckIfCardHasActiveEquipmentEffect(this, Item::Battery4)) {
        co_await registry->CoRevokeActiveEquipmentEffect(this, Item::Battery4, false);
    }
}

platform::Routine Card::CoCheckForOnShocked() {
    // A shock that Battery1 gave back reacts only on cards that have not reacted yet.
    EquipmentAbilityController* registry = Registry();
    const bool isRestoredShock =
        registry && registry->CheckIfCardHasActiveEquipmentEffect(this, Item::Battery1);
    for (std::size_t i = 0; i < BoardCardCount(); ++i) {
        Card* card = BoardCardAt(i);
        if (!card || card->isShocked || !card->cardAbilityController) {
            continue;
        }
        if (card->HasAbilityWithTrigger(Trigger::OnCardShocked) &&
            !(isRestoredShock &&
              HasRecordWithTrigger(card->affectedByCards, Trigger::OnCardShocked))) {
            co_await card->cardAbilityController->CoTriggerAbility(Trigger::OnCardShocked, this,
                                                                   true, nullptr, 0);
        }
        if (card->HasAbilityWithTrigger(Trigger::OnEnemyShocked) && IsMonsterOrObstacle() &&
            !(isRestoredShock &&
              HasRecordWithTrigger(card->affectedByCards, Trigger::OnEnemyShocked))) {
            co_await card->cardAbilityController->CoTriggerAbility(Trigger::OnEnemyShocked, this,
                                                                   true, nullptr, 0);
        }
    }
}

platform::Routine Card::CoRevokeOnShocked() {
    for (std::size_t i = 0; i < BoardCardCount(); ++i) {
        Card* card = BoardCardAt(i);
        if (!card || !card->cardAbilityController) {
            continue;
        }
        for (Trigger trigger : kShockTriggers) {
            if (!card->HasAbilityWithTrigger(trigger) ||
                (trigger == Trigger::OnEnemyShocked && !IsMonsterOrObstacle())) {
                continue;
            }
            // One record per reacting ability: the first of each ability index. Only the
            // reactions the card made on itself: its own engine can undo no other card's.
            AffectedCardList reactions;
            std::map<std::int32_t, bool> seen;
            for (const auto& record : card->affectedByCards) {
                if (record->triggerType == trigger && record->affectingCard.Get() == card &&
                    !seen[record->abilityIndex]) {
                    seen[record->abilityIndex] = true;
                    reactions.push_back(record);
                }
            }
            for (const auto& record : reactions) {
                co_await card->cardAbilityController->CoRevokeAbility(record, false);
                std::erase(card->affectedByCards, record);
                auto& made = card->affectedCards;
                auto last = std::find_if(made.rbegin(), made.rend(), [&](const auto& mine) {
                    return mine->triggerType == trigger &&
                           mine->abilityIndex == record->abilityIndex;
                });
                if (last != made.rend()) {
                    made.erase(std::next(last).base());
                }
            }
        }
    }
}
