#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "run/GameController.h"
#include "shell/GameTemplates.h"
#include "support/Harness.h"
#include "view/BoardFeedback.h"
#include "view/Floater.h"

namespace card_test {

using Trigger = CardAbility::AbilityTrigger;
using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using Item = Equipment::EquipmentItem;
using DamageType = DamageRecievedThisTurn::DamageType;

// One undo the engine was asked for.
struct RevokeCall {
    std::shared_ptr<AffectedCardData> record;
    bool isCardReset = false;
};

// A small ability engine for the tests: a run applies the few actions below to its targets and
// writes a record pair for each, and an undo takes exactly that effect back. Targets: the card
// itself with Specific_Self, the player's card with Target_Player, else every other board card.
class ScriptedAbilityEngine : public CardAbilityController {
public:
    using CardAbilityController::CardAbilityController;

    platform::Routine CoTriggerAbility(Trigger abilityTriggerType, Card* cardThatTriggeredAbility,
                                       bool, const CardAbility* abilityToTrigger,
                                       std::int32_t) override {
        triggers.push_back({abilityTriggerType, cardThatTriggeredAbility});
        if (!card->cardAbilities || card->isShocked || card->wasLooted) {
            co_return;
        }
        for (std::size_t n = 0; n < card->cardAbilities->size(); ++n) {
            const CardAbility ability = (*card->cardAbilities)[n];
            const bool runs = abilityToTrigger ? abilityToTrigger == &(*card->cardAbilities)[n]
                                               : ability.abilityTrigger == abilityTriggerType;
            if (!runs) {
                continue;
            }
            for (Card* target : TargetsOf(ability)) {
                if (followsEngineRules && AlreadyAffects(*target, ability, n)) {
                    continue;
                }
                const auto index = static_cast<std::int32_t>(n);
                Apply(ability, *target, +1, index);
                auto targetRecord = std::make_shared<AffectedCardData>(
                    card, target, abilityTriggerType, ability.abilityActionType, index, true);
                targetRecord->cardThatTriggeredThisAbility = cardThatTriggeredAbility;
                auto actorRecord = std::make_shared<AffectedCardData>(*targetRecord);
                target->affectedByCards.push_back(targetRecord);
                card->affectedCards.push_back(actorRecord);
                applied.push_back({*targetRecord, ability.abilityActionAmount});
                ActivateCard(index);
            }
        }
        co_await platform::NextFrame{};
    }

    platform::Routine CoRevokeAbility(std::shared_ptr<AffectedCardData> record,
                                      bool isCardReset) override {
        revokes.push_back({record, isCardReset});
        RemoveActivatedAbilityID(record->abilityIndex);
        Card* target = record->targetCard.Get();
        const auto index = static_cast<std::size_t>(record->abilityIndex);
        if (target && card->cardAbilities && index < card->cardAbilities->size()) {
            // The undo takes back the amount that was applied: an ability may have changed its
            // own amount since.
            CardAbility ability = (*card->cardAbilities)[index];
            auto found = std::find_if(applied.rbegin(), applied.rend(),
                                      [&](const auto& entry) { return entry.first == *record; });
            if (found != applied.rend()) {
                ability.abilityActionAmount = found->second;
                applied.erase(std::next(found).base());
            }
            Apply(ability, *target, -1, record->abilityIndex);
        }
        co_await platform::NextFrame{};
    }

    // Whether this engine was asked to undo that very record.
    bool Revoked(const std::shared_ptr<AffectedCardData>& record) const {
        return std::any_of(revokes.begin(), revokes.end(),
                           [&](const RevokeCall& call) { return call.record == record; });
    }

    std::vector<std::pair<Trigger, Card*>> triggers;
    std::vector<RevokeCall> revokes;
    // Off: every run applies to every target, and DealDamage does nothing. On, as the real
    // engine: a target the same ability of this card already affects is skipped (unless the
    // ability may trigger several times), and DealDamage logs its damage with the ability index.
    bool followsEngineRules = false;

private:
    // Each applied effect with the amount it applied.
    std::vector<std::pair<AffectedCardData, std::int32_t>> applied;

    // Whether any card's engine still holds an effect of this action on the target.
    static bool StillApplied(const Card& target, Action action) {
        GameController* game = GameController::Instance();
        std::vector<Card*> owners = game->cards;
        owners.push_back(game->playerCard);
        return std::any_of(owners.begin(), owners.end(), [&](const Card* owner) {
            const auto* engine =
                owner ? dynamic_cast<const ScriptedAbilityEngine*>(owner->cardAbilityController)
                      : nullptr;
            return engine && std::any_of(engine->applied.begin(), engine->applied.end(),
                                         [&](const auto& entry) {
                                             return entry.first.actionType == action &&
                                                    entry.first.targetCard.Get() == &target;
                                         });
        });
    }

    bool AlreadyAffects(const Card& target, const CardAbility& ability, std::size_t index) const {
        const auto& filters = ability.abilityTargetFilters;
        if (std::find(filters.begin(), filters.end(), Filter::Specific_CanTriggerMultipleTimes) !=
            filters.end()) {
            return false;
        }
        return std::any_of(target.affectedByCards.begin(), target.affectedByCards.end(),
                           [&](const std::shared_ptr<AffectedCardData>& record) {
                               return record->affectingCard.Get() == card &&
                                      record->abilityIndex == static_cast<std::int32_t>(index) &&
                                      !record->cardThatAttachedAbility.Get();
                           });
    }

    std::vector<Card*> TargetsOf(const CardAbility& ability) const {
        const auto& filters = ability.abilityTargetFilters;
        auto has = [&](Filter filter) {
            return std::find(filters.begin(), filters.end(), filter) != filters.end();
        };
        GameController* game = GameController::Instance();
        if (has(Filter::Specific_Self)) {
            return {card};
        }
        if (has(Filter::Target_Player)) {
            return {game->playerCard};
        }
        if (has(Filter::Specific_After)) {
            // The card selected right after this one.
            const auto& path = game->selectedCards;
            auto at = std::find(path.begin(), path.end(), card);
            if (at == path.end() || at + 1 == path.end()) {
                return {};
            }
            return {*(at + 1)};
        }
        std::vector<Card*> others;
        for (Card* other : game->cards) {
            if (other != card) {
                others.push_back(other);
            }
        }
        return others;
    }

    void DealDamage(const CardAbility& ability, Card& target, int sign, std::int32_t index) const {
        if (sign > 0) {
            DamageRecievedThisTurn hit(ability.abilityActionAmount, DamageType::physical);
            hit.cardID = card->cardID;
            hit.abilityIndex = index;
            target.damageRecievedThisTurn.push_back(hit);
            return;
        }
        auto& log = target.damageRecievedThisTurn;
        auto found = std::find_if(log.begin(), log.end(), [&](const DamageRecievedThisTurn& hit) {
            return hit.cardID == card->cardID && hit.abilityIndex == index;
        });
        if (found != log.end()) {
            log.erase(found);
        }
    }

    // sign +1 applies the action, -1 takes it back.
    void Apply(const CardAbility& ability, Card& target, int sign, std::int32_t index) const {
        switch (ability.abilityActionType) {
            case Action::Etheral:
                // A status two abilities give stays until both are taken back.
                target.isEtheral = sign > 0 || StillApplied(target, Action::Etheral);
                break;
            case Action::ChangeAbilityActionAmount:
                if (target.cardAbilities && !target.cardAbilities->empty()) {
                    target.cardAbilities->front().abilityActionAmount +=
                        sign * ability.abilityActionAmount;
                }
                break;
            case Action::ChangeEnergyValueThisTurn:
                if (sign > 0) {
                    target.energyChangedThisTurn.emplace_back(ability.abilityActionAmount, true,
                                                              card->cardID);
                } else {
                    // Only the gain this action gave goes: the card's paid energy, and gains
                    // of its other reactions, stay.
                    auto& log = target.energyChangedThisTurn;
                    const auto gain =
                        std::find_if(log.rbegin(), log.rend(), [&](const auto& change) {
                            return change.cardID == card->cardID && change.wasIncreased &&
                                   change.amount == ability.abilityActionAmount;
                        });
                    if (gain != log.rend()) {
                        log.erase(std::next(gain).base());
                    }
                }
                break;
            case Action::ChangeHealth:
                target.healthIncreasedThisTurn += sign * ability.abilityActionAmount;
                break;
            case Action::DealDamage:
                if (followsEngineRules) {
                    DealDamage(ability, target, sign, index);
                }
                break;
            default:
                break;
        }
    }
};

inline CardAbility Ability(Trigger trigger, Action action, std::int32_t amount = 1,
                           std::vector<Filter> filters = {}) {
    CardAbility ability;
    ability.abilityTrigger = trigger;
    ability.abilityActionType = action;
    ability.abilityActionAmount = amount;
    ability.abilityTargetFilters = std::move(filters);
    return ability;
}

// A game scene with the board's controllers, the progress store, and the presentation's
// stand-in templates in the pool.
class CardTestBoard : public ::testing::Test {
protected:
    CardTestBoard() {
        platform::ObjectPool::Get("Game").Clear();
        RegisterGameTemplates(platform::ObjectPool::Get("Game"));
        platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
        progress = root.CreateChild<PersistentDataManager>();
        game = root.CreateChild<GameController>();
        equipment = game->CreateChild<EquipmentAbilityController>();
        tasks = game->CreateChild<EquipmentTaskController>();
        game->equipmentAbilityController = equipment;
        game->equipmentTaskController = tasks;
        game->BoardAnchor = game->CreateChild<platform::SceneObject>("BoardAnchor");
        game->PlayerPortraitAnchor = game->CreateChild<platform::SceneObject>("PortraitAnchor");
        game->PlayerPortraitAnchor->localPosition = {0, -500, 0};
        player = MakeCard(Card::CardClass::Player, 10);
        player->cardType = Card::CardType::Player;
        player->cardName = Card::CardName::Player;
        game->playerCard = player;
    }

    ~CardTestBoard() override { platform::ObjectPool::Get("Game").Clear(); }

    // A card off the board, with saved values and a scripted engine.
    Card* MakeCard(Card::CardClass cardClass, std::int32_t health, std::int32_t energy = 0) {
        auto* card = platform::SceneManager::Get().sceneRoot().CreateChild<Card>();
        card->cardID = nextCardID++;
        card->cardClass = cardClass;
        card->cardType =
            cardClass == Card::CardClass::Monster ? Card::CardType::Minion : Card::CardType::Item;
        card->health = health;
        card->energy = energy;
        card->currentCardData = CardData{};
        card->currentCardData->cardID = card->cardID;
        card->originalCardData = card->currentCardData;
        platform::Destroy(card->cardAbilityController);
        card->cardAbilityController = card->CreateChild<ScriptedAbilityEngine>(card);
        return card;
    }

    // A card lying on the board at (x, y).
    Card* AddCard(Card::CardClass cardClass, std::int32_t x, std::int32_t y,
                  std::int32_t health = 5, std::int32_t energy = 0) {
        Card* card = MakeCard(cardClass, health, energy);
        card->x = x;
        card->y = y;
        game->cards.push_back(card);
        return card;
    }

    static ScriptedAbilityEngine& Engine(Card* card) {
        return *static_cast<ScriptedAbilityEngine*>(card->cardAbilityController);
    }

    void Wear(Item item) {
        Equipment worn;
        worn.equipmentItem = item;
        progress->currentPlayerEquipment->equipment.push_back(worn);
    }

    // Starts the routine on the owner and steps the clock until it has finished.
    void Run(platform::SceneObject* owner, platform::Routine routine) {
        platform::RoutineHandle handle = owner->StartRoutine(std::move(routine));
        for (int frame = 0; frame < 3600 && handle.IsRunning(); ++frame) {
            h.StepFrames(1);
        }
        ASSERT_FALSE(handle.IsRunning()) << "routine did not finish within 60 s";
    }
    // The same on the game controller.
    void RunOnGame(platform::Routine routine) { Run(game, std::move(routine)); }

    // Adds the card to the path and runs its selection preview.
    void Select(Card* card) {
        game->selectedCards.push_back(card);
        RunOnGame(game->CoUpdateTurnPreview(card));
    }

    // Takes the card off the path as a tap on it does: the energy it paid goes first, then
    // what its selection did.
    void Deselect(Card* card) {
        std::erase_if(player->energyChangedThisTurn, [card](const EnergyChangedThisTurn& change) {
            return change.cardID == card->cardID && !change.wasIncreased;
        });
        RunOnGame(game->CoUpdateTurnPreviewAfterDeselect(card));
        std::erase(game->selectedCards, card);
    }

    void TakeOffBoard(Card* card) { std::erase(game->cards, card); }

    testing_support::Harness h;
    PersistentDataManager* progress = nullptr;
    GameController* game = nullptr;
    EquipmentAbilityController* equipment = nullptr;
    EquipmentTaskController* tasks = nullptr;
    Card* player = nullptr;
    std::int32_t nextCardID = 1;
};

}  // namespace card_test
