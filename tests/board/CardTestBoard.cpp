/*
 * Builds a small live board for card tests and gives each card made through it a scripted ability
 * engine in place of its own. A trigger picks abilities, finds targets, applies the effect and
 * then logs it three ways: a record on the target, a copy on the acting card, and a private ledger
 * entry with the amount. An undo reads the amount from that ledger and reverses it. The fixture
 * drives such routines frame by frame until they end.
 */
#include "board/CardTestBoard.h"

#include <algorithm>
#include <string>

#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "run/GameController.h"
#include "shell/GameTemplates.h"
#include "view/BoardFeedback.h"
#include "view/Floater.h"

namespace card_test {

// Logs the trigger ahead of the guard, so tests also see calls on which a shocked or looted card
// did nothing. A given abilityToTrigger is matched by address within this card's own list, without
// comparing the trigger type; a pointer to a copy matches nothing.
platform::Routine ScriptedAbilityEngine::CoTriggerAbility(Trigger abilityTriggerType,
                                                          Card* cardThatTriggeredAbility, bool,
                                                          const CardAbility* abilityToTrigger,
                                                          std::int32_t) {
    triggers.push_back({abilityTriggerType, cardThatTriggeredAbility});
    if (!card->cardAbilities || card->isShocked || card->wasLooted) {
        co_return;
    }
    for (std::size_t n = 0; n < card->cardAbilities->size(); ++n) {
        // The copy holds the amount steady during the run: a ChangeAbilityActionAmount of 2 at
        // index 0, aimed at its own card, turns the listed amount into 4, while the ledger still
        // notes the 2 applied.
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
            // Set before the copy below, so both records name the triggering card.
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

platform::Routine ScriptedAbilityEngine::CoRevokeAbility(std::shared_ptr<AffectedCardData> record,
                                                         bool isCardReset) {
    revokes.push_back({record, isCardReset});
    RemoveActivatedAbilityID(record->abilityIndex);
    Card* target = record->targetCard.Get();
    // A negative index becomes a huge unsigned value and fails the size check below.
    const auto index = static_cast<std::size_t>(record->abilityIndex);
    if (target && card->cardAbilities && index < card->cardAbilities->size()) {
        // The undo takes back the amount that was applied: an ability may have changed its
        // own amount since.
        CardAbility ability = (*card->cardAbilities)[index];
        // Searches from the newest entry back, so repeated equal records are undone latest first;
        // with no match the ability's present amount is used.
        auto found = std::find_if(applied.rbegin(), applied.rend(),
                                  [&](const auto& entry) { return entry.first == *record; });
        if (found != applied.rend()) {
            ability.abilityActionAmount = found->second;
            // The entry must go before Apply runs: undoing Etheral asks StillApplied, which would
            // otherwise find this very entry and leave the status on.
            applied.erase(std::next(found).base());
        }
        Apply(ability, *target, -1, record->abilityIndex);
    }
    co_await platform::NextFrame{};
}

// Compares pointers, so the acting card's copy of a record does not count as the target's record.
bool ScriptedAbilityEngine::Revoked(const std::shared_ptr<AffectedCardData>& record) const {
    return std::any_of(revokes.begin(), revokes.end(),
                       [&](const RevokeCall& call) { return call.record == record; });
}

// Adds the player's card to a copy of the board list, because the fixture keeps that card off the
// board. Engines of another type are skipped by the cast.
bool ScriptedAbilityEngine::StillApplied(const Card& target, Action action) {
    GameController* game = GameController::Instance();
    std::vector<Card*> owners = game->cards;
    owners.push_back(game->playerCard);
    return std::any_of(owners.begin(), owners.end(), [&](const Card* owner) {
        const auto* engine =
            owner ? dynamic_cast<const ScriptedAbilityEngine*>(owner->cardAbilityController)
                  : nullptr;
        return engine &&
               std::any_of(engine->applied.begin(), engine->applied.end(), [&](const auto& entry) {
                   return entry.first.actionType == action &&
                          entry.first.targetCard.Get() == &target;
               });
    });
}

// Goes by the target's records, not the ledger, so a record left there blocks a repeat even after
// its effect was undone.
bool ScriptedAbilityEngine::AlreadyAffects(const Card& target, const CardAbility& ability,
                                           std::size_t index) const {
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

// The first matching filter decides, so an ability with both Specific_Self and Target_Player
// reaches its own card.
std::vector<Card*> ScriptedAbilityEngine::TargetsOf(const CardAbility& ability) const {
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
        // On the path A, B, C, card B yields C; card C, or one not on the path, yields no target.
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

// Writes to this turn's damage log and leaves health alone. The undo matches card id and ability
// index, not the amount, and removes one entry, so two hits need two undos.
void ScriptedAbilityEngine::DealDamage(const CardAbility& ability, Card& target, int sign,
                                       std::int32_t index) const {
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

void ScriptedAbilityEngine::Apply(const CardAbility& ability, Card& target, int sign,
                                  std::int32_t index) const {
    // Actions without a case change nothing, yet the caller still writes the records and the
    // ledger entry.
    switch (ability.abilityActionType) {
        case Action::Etheral:
            // A status two abilities give stays until both are taken back.
            target.isEtheral = sign > 0 || StillApplied(target, Action::Etheral);
            break;
        case Action::ChangeAbilityActionAmount:
            if (target.cardAbilities && !target.cardAbilities->empty()) {
                // Alters just the first ability: an amount of 3 turns 2 into 5, and the undo
                // restores 2.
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
                const auto gain = std::find_if(log.rbegin(), log.rend(), [&](const auto& change) {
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

CardAbility Ability(Trigger trigger, Action action, std::int32_t amount,
                    std::vector<Filter> filters) {
    CardAbility ability;
    ability.abilityTrigger = trigger;
    ability.abilityActionType = action;
    ability.abilityActionAmount = amount;
    ability.abilityTargetFilters = std::move(filters);
    return ability;
}

// The pool is shared by name and may hold objects from an earlier test, so it is emptied before
// the templates go in.
CardTestBoard::CardTestBoard() {
    platform::ObjectPool::Get("Game").Clear();
    RegisterGameTemplates(platform::ObjectPool::Get("Game"));
    platform::SceneObject& root = platform::SceneManager::Get().sceneRoot();
    progress = root.CreateChild<PersistentDataManager>();
    controller = root.CreateChild<GameController>();
    game = controller;
    equipment = game->CreateChild<EquipmentAbilityController>();
    tasks = game->CreateChild<EquipmentTaskController>();
    game->equipmentAbilityController = equipment;
    game->equipmentTaskController = tasks;
    game->BoardAnchor = game->CreateChild<platform::SceneObject>("BoardAnchor");
    game->PlayerPortraitAnchor = game->CreateChild<platform::SceneObject>("PortraitAnchor");
    game->PlayerPortraitAnchor->localPosition = {0, -500, 0};
    // Takes id 1 and, not being a Monster, the type Item, hence the correction on the next line.
    // It does not join game->cards, so abilities without filters pass it by.
    player = MakeCard(Card::CardClass::Player, 10);
    player->cardType = Card::CardType::Player;
    player->cardName = Card::CardName::Player;
    game->playerCard = player;
}

CardTestBoard::~CardTestBoard() {
    platform::ObjectPool::Get("Game").Clear();
}

Card* CardTestBoard::MakeCard(Card::CardClass cardClass, std::int32_t health, std::int32_t energy) {
    auto* card = platform::SceneManager::Get().sceneRoot().CreateChild<Card>();
    // Damage and energy entries name their source by id, so each card needs its own.
    card->cardID = nextCardID++;
    card->cardClass = cardClass;
    card->cardType =
        cardClass == Card::CardClass::Monster ? Card::CardType::Minion : Card::CardType::Item;
    card->health = health;
    card->energy = energy;
    card->currentCardData = CardData{};
    card->currentCardData->cardID = card->cardID;
    card->originalCardData = card->currentCardData;
    // A new Card brings an engine of its own; it is replaced here, and Engine relies on that for
    // its unchecked cast.
    platform::Destroy(card->cardAbilityController);
    card->cardAbilityController = card->CreateChild<ScriptedAbilityEngine>(card);
    return card;
}

Card* CardTestBoard::AddCard(Card::CardClass cardClass, std::int32_t x, std::int32_t y,
                             std::int32_t health, std::int32_t energy) {
    Card* card = MakeCard(cardClass, health, energy);
    card->x = x;
    card->y = y;
    game->cards.push_back(card);
    return card;
}

ScriptedAbilityEngine& CardTestBoard::Engine(Card* card) {
    return *static_cast<ScriptedAbilityEngine*>(card->cardAbilityController);
}

void CardTestBoard::Wear(Item item) {
    Equipment worn;
    worn.equipmentItem = item;
    progress->currentPlayerEquipment->equipment.push_back(worn);
}

// The 3600 frames make 60 s at 60 frames a second and keep a stuck routine from hanging the suite.
// The assertion leaves this function, but the calling test goes on.
void CardTestBoard::Run(platform::SceneObject* owner, platform::Routine routine) {
    platform::RoutineHandle handle = owner->StartRoutine(std::move(routine));
    for (int frame = 0; frame < 3600 && handle.IsRunning(); ++frame) {
        h.StepFrames(1);
    }
    ASSERT_FALSE(handle.IsRunning()) << "routine did not finish within 60 s";
}

void CardTestBoard::RunOnGame(platform::Routine routine) {
    Run(game, std::move(routine));
}

// The card joins the path first, so a Specific_After ability on the card before it can already
// find it.
void CardTestBoard::Select(Card* card) {
    game->selectedCards.push_back(card);
    RunOnGame(controller->CoUpdateTurnPreview(card));
}

// The card stays on the path until the routine has finished, so its neighbours can still be found
// while its effects are undone.
void CardTestBoard::Deselect(Card* card) {
    std::erase_if(player->energyChangedThisTurn, [card](const EnergyChangedThisTurn& change) {
        return change.cardID == card->cardID && !change.wasIncreased;
    });
    RunOnGame(controller->CoUpdateTurnPreviewAfterDeselect(card));
    std::erase(game->selectedCards, card);
}

// The card and its engine live on and the path is unchanged, but effects that the engine still
// holds no longer count in StillApplied.
void CardTestBoard::TakeOffBoard(Card* card) {
    std::erase(game->cards, card);
}

}  // namespace card_test
