// Energy and gold actions: gold found and changed, energy given, taken and its costs changed.
#include <cstdlib>
#include <string>
#include <string_view>

#include "abilities/actions/ActionFamilies.h"
#include "abilities/actions/ActionSteps.h"
#include "data/StoredBounds.h"
#include "equipment/EquipmentTaskController.h"
#include "platform/EnumNames.h"
#include "run/TavernQuestController.h"
#include "shell/AudioManager.h"
#include "view/Floater.h"

namespace {

using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;
using action_steps::Game;
using action_steps::PlayerCard;
using action_steps::RefreshHud;
using action_steps::RevokedAbility;
using action_steps::RunDeck;
using action_steps::Trace;

void Floater(const std::string& text, Floater::FloaterType type, platform::SceneObject* target) {
    if (GameFeedbackHooks* game = Game(); game && target) {
        game->CreateFloaterWithIcon(text, type, target);
    }
}

// One record that both cards hold (the same object in the target's and the acting card's
// list), for the effects whose undo needs only one of them.
std::shared_ptr<AffectedCardData> WriteSharedRecord(const AbilityRun& run, Card* target) {
    const CardAbility* ability = run.Ability();
    auto record = std::make_shared<AffectedCardData>(
        run.card, target, run.trigger, ability ? ability->abilityActionType : Action::None,
        run.abilityIndex, true);
    target->affectedByCards.push_back(record);
    run.card->affectedCards.push_back(record);
    return record;
}

// ---- Gold: the gold a card holds is taken into the run ----

std::int32_t GoldOfCard(Card& card) {
    const CardAbility* gold = action_steps::FirstAbilityWithAction(card, Action::Gold);
    return gold ? gold->abilityActionAmount : 0;
}

platform::Routine CoGold(AbilityRun& run) {
    PlayerDeck* deck = RunDeck();
    if (!deck) {
        co_return;
    }
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        // What the run can hold of the card's gold: a gold count at its bound takes none.
        const std::int32_t before = deck->gold;
        deck->gold = stored_bounds::GoldAfter(before, GoldOfCard(*target));
        const std::int32_t amount = deck->gold - before;
        RefreshHud();
        run.WriteRecordPair(target).Both(
            [amount](AffectedCardData& record) { record.goldChange = amount; });
        run.Activate();
        AbilityRun::Redraw(run.card);
        Floater(std::to_string(amount), Floater::FloaterType::gold, target);
        if (GameFeedbackHooks* game = Game()) {
            game->StartRoutine(game->CoCreateCoinAnimation(amount));
        }
    }
}

// The gold that was taken goes back: the card's gold amount may have changed since.
platform::Routine CoRevokeGold(CardAbilityController& controller,
                               std::shared_ptr<AffectedCardData> record, bool) {
    PlayerDeck* deck = RunDeck();
    if (!RevokedAbility(controller, *record) || !deck) {
        co_return;
    }
    deck->gold -= record->goldChange;
    RefreshHud();
    if (controller.card) {
        controller.card->canKill = false;
    }
}

// ---- ChangeGold: the run gains gold, or pays it to the card ----

platform::Routine CoChangeGold(AbilityRun& run) {
    PlayerDeck* deck = RunDeck();
    GameFeedbackHooks* game = Game();
    if (!deck) {
        co_return;
    }
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        const CardAbility* own =
            action_steps::FirstAbilityWithAction(*run.card, Action::ChangeGold);
        std::int32_t amount = own ? own->abilityActionAmount : 0;
        Trace("Gold amount change: {}", amount);
        if (amount >= 1) {
            const std::int32_t before = deck->gold;
            deck->gold = stored_bounds::GoldAfter(before, amount);
            amount = deck->gold - before;
            RefreshHud();
            Floater(std::to_string(amount), Floater::FloaterType::gold, target);
            if (game) {
                game->StartRoutine(game->CoCreateCoinAnimation(amount));
            }
        } else {
            // Nothing to pay with: nothing is paid, recorded or activated.
            if (deck->gold < 1) {
                Trace("Current player gold: {}", deck->gold);
                RefreshHud();
                continue;
            }
            // The gold never goes below nothing: a larger price takes what there is.
            if (deck->gold + amount < 0) {
                amount = -deck->gold;
            }
            if (game && game->PlayerPortraitAnchor) {
                game->CreatePathParticle(game->PlayerPortraitAnchor->position(),
                                         run.card->position(),
                                         AbilityRun::ColorOfTag("#ColorGold"));
            }
            Floater(std::to_string(amount), Floater::FloaterType::gold, run.card);
            deck->gold += amount;
        }
        WriteSharedRecord(run, target)->goldChange = amount;
        run.Activate();
        AbilityRun::Redraw(run.card);
        Trace("Current player gold: {}", deck->gold);
        RefreshHud();
    }
}

platform::Routine CoRevokeChangeGold(CardAbilityController& controller,
                                     std::shared_ptr<AffectedCardData> record, bool) {
    PlayerDeck* deck = RunDeck();
    if (!RevokedAbility(controller, *record) || !deck) {
        co_return;
    }
    deck->gold -= record->goldChange;
    AbilityRun::Redraw(record->targetCard.Get());
    RefreshHud();
}

// ---- ChangeEnergy: the player's energy this turn grows or shrinks ----

bool NameContains(const Card& card, std::string_view part) {
    return platform::EnumName(card.cardName).find(part) != std::string_view::npos;
}

platform::Routine CoChangeEnergy(AbilityRun& run) {
    GameFeedbackHooks* game = Game();
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        Card* player = PlayerCard();
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        const bool targetTriggers = run.HasFilter(Filter::Specific_TargetCardTriggersAbility);
        Card* energyCard = run.HasFilter(Filter::Specific_TargetPlayer) && player ? player : target;
        std::int32_t change = run.Amount();
        if (run.HasFilter(Filter::Specific_RemoveEnergy)) {
            change = -change;
        }
        Trace("Change Energy by: {}", change);
        if (change == 0) {
            continue;
        }
        std::int32_t drained = 0;
        if (change > 0) {
            const PlayerDeck* deck = RunDeck();
            const std::int32_t current = player ? player->currentEnergy() : 0;
            const std::int32_t maximum = deck ? deck->playerEnergy : 0;
            if (current < maximum) {
                change = std::min(change, maximum - current);
                if (game && game->equipmentTaskController) {
                    game->equipmentTaskController->amountOfEnergyGainedThisTurn += change;
                }
                energyCard->energyChangedThisTurn.emplace_back(change, true, run.card->cardID);
                AudioManager::Play(AudioManager::SoundEvent::PlayerGainsEnergy);
                if (NameContains(*run.card, "Leech")) {
                    AudioManager::Play(AudioManager::SoundEvent::Leech);
                }
                if (NameContains(*run.card, "Water")) {
                    AudioManager::Play(AudioManager::SoundEvent::PotionDrink);
                }
            } else {
                // At full energy a gain is lost; the records below still say the ability acted.
                change = 0;
            }
        } else {
            const std::int32_t loss = -change;
            if (energyCard->cardClass == Card::CardClass::Player && player) {
                const std::int32_t left = player->currentEnergy() - loss;
                if (left < 0 && run.card->cardAbilityController) {
                    // What the player does not have is taken from the player's health.
                    drained = std::abs(left);
                    co_await run.card->cardAbilityController->CoTriggerAttackOtherCard(
                        player, drained, CardAbility::AbilityTrigger::OnSelect, true,
                        DamageRecievedThisTurn::DamageType::physical, false);
                }
                RefreshHud();
            }
            energyCard->energyChangedThisTurn.emplace_back(loss, false, run.card->cardID);
        }
        if (change < 0) {
            run.PathParticle(player, "#ColorWhite");
            Floater(std::to_string(change), Floater::FloaterType::energy,
                    game ? game->PlayerPortraitAnchor : nullptr);
        } else if (change > 0) {
            Floater(std::to_string(change), Floater::FloaterType::energy, run.card);
        }
        RefreshHud();

        // The record pair lies on the card whose log changed; with a target that triggers the
        // ability, the target is named as the affecting card and the acting card as the one
        // that attached the ability.
        Card* affecting = targetTriggers ? target : run.card;
        const CardAbility* ability = run.Ability();
        const Action action = ability ? ability->abilityActionType : Action::ChangeEnergy;
        auto onEnergyCard = std::make_shared<AffectedCardData>(affecting, energyCard, run.trigger,
                                                               action, run.abilityIndex, true);
        auto onAffecting = std::make_shared<AffectedCardData>(*onEnergyCard);
        for (AffectedCardData* record : {onEnergyCard.get(), onAffecting.get()}) {
            // The applied change and the energy taken from health go with the records, so the
            // undo takes back exactly this change.
            record->energyChange = change;
            record->damage = drained;
            record->isEnergyDrain = drained > 0;
            if (targetTriggers) {
                record->cardThatAttachedAbility = run.card;
            }
        }
        energyCard->affectedByCards.push_back(onEnergyCard);
        affecting->affectedCards.push_back(onAffecting);
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
}

// Removes the newest log entry this change made; false when it is gone already.
bool RemoveEnergyEntry(Card& card, std::int32_t cardID, std::int32_t amount, bool increased) {
    auto& log = card.energyChangedThisTurn;
    auto found = std::find_if(log.rbegin(), log.rend(), [&](const EnergyChangedThisTurn& entry) {
        return entry.cardID == cardID && entry.wasIncreased == increased && entry.amount == amount;
    });
    if (found == log.rend()) {
        return false;
    }
    log.erase(std::next(found).base());
    return true;
}

// The energy drain a loss turned into: the attack on the player's card and its hit.
void RemoveEnergyDrain(Card& acting, Card& player, const AffectedCardData& record) {
    auto isDrain = [&](const std::shared_ptr<AffectedCardData>& attack) {
        return attack->actionType == Action::AttackOtherCard && attack->isEnergyDrain &&
               attack->targetCard.Get() == &player && attack->damage == record.damage &&
               attack->selectionStep == record.selectionStep;
    };
    auto attack = std::find_if(acting.affectedCards.rbegin(), acting.affectedCards.rend(), isDrain);
    if (attack == acting.affectedCards.rend()) {
        return;
    }
    const std::shared_ptr<AffectedCardData> found = *attack;
    acting.affectedCards.erase(std::next(attack).base());
    // The health the drain took is no longer lost to energy.
    if (GameFeedbackHooks* game = Game()) {
        if (game->equipmentTaskController) {
            game->equipmentTaskController->amountOfHealthLostThroughEnergyDrain -= found->damage;
        }
        if (game->tavernQuestController) {
            game->tavernQuestController->OnHealthLostFromEnergy(found->damage, true);
        }
    }
    std::erase(player.affectedByCards, found);
    auto& hits = player.damageRecievedThisTurn;
    auto hit = std::find_if(hits.rbegin(), hits.rend(), [&](const DamageRecievedThisTurn& entry) {
        return entry.cardID == acting.cardID &&
               entry.abilityIndex == AffectedCardData::attackAbilityIndex &&
               entry.amount == record.damage &&
               entry.damageType == DamageRecievedThisTurn::DamageType::energyDrain;
    });
    if (hit != hits.rend()) {
        hits.erase(std::next(hit).base());
    }
    auto attacked = std::find_if(
        acting.otherAttackedCards.begin(), acting.otherAttackedCards.end(),
        [&](const platform::ObjectRef<Card>& other) { return other.Get() == &player; });
    if (attacked != acting.otherAttackedCards.end()) {
        acting.otherAttackedCards.erase(attacked);
    }
}

platform::Routine CoRevokeChangeEnergy(CardAbilityController& controller,
                                       std::shared_ptr<AffectedCardData> record, bool isCardReset) {
    Card* target = record->targetCard.Get();
    Card* acting = controller.card;
    // A target that triggered the ability is named as the affecting card; the change was made
    // with the ability of the card that attached it, and is undone by that card, with its own
    // ability and its own activations.
    if (Card* attacher = record->cardThatAttachedAbility.Get();
        attacher && attacher != acting && attacher->cardAbilityController) {
        co_await attacher->cardAbilityController->CoRevokeAbility(record, isCardReset);
        co_return;
    }
    if (!RevokedAbility(controller, *record) || !target || !acting) {
        co_return;
    }
    if (record->energyChange > 0) {
        if (!RemoveEnergyEntry(*target, acting->cardID, record->energyChange, true)) {
            co_return;
        }
        if (GameFeedbackHooks* game = Game(); game && game->equipmentTaskController) {
            game->equipmentTaskController->amountOfEnergyGainedThisTurn -= record->energyChange;
        }
    } else if (record->energyChange < 0) {
        const bool removed =
            RemoveEnergyEntry(*target, acting->cardID, -record->energyChange, false);
        if (Card* player = PlayerCard(); removed && player && record->isEnergyDrain) {
            RemoveEnergyDrain(*acting, *player, *record);
        }
    }
    AbilityRun::Redraw(target);
    RefreshHud();
}

// ---- ChangeEnergyValue, ChangeEnergyValueThisTurn: a card's printed energy changes ----

platform::Routine CoChangeEnergyValue(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target)) {
            continue;
        }
        std::int32_t change = run.Amount();
        Trace("Change Energy by: {}", change);
        if (change == 0 || (change < 0 && target->energy < 1)) {
            continue;
        }
        // A printed energy never goes below nothing.
        if (target->energy + change < 0) {
            change = -target->energy;
        }
        target->energy += change;
        Floater(std::to_string(change), Floater::FloaterType::energy, target);
        run.PathParticle(target, "#ColorWhite");
        AbilityRun::Redraw(target);
        run.WriteRecordPair(target, true).Both([change](AffectedCardData& record) {
            record.energyChange = change;
        });
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
    co_return;
}

platform::Routine CoRevokeChangeEnergyValue(CardAbilityController& controller,
                                            std::shared_ptr<AffectedCardData> record, bool) {
    Card* target = record->targetCard.Get();
    if (!RevokedAbility(controller, *record) || !target) {
        co_return;
    }
    target->energy -= record->energyChange;
    AbilityRun::Redraw(target);
    RefreshHud();
}

// ---- RemoveEnergy: a card's printed energy goes to nothing ----

platform::Routine CoRemoveEnergy(AbilityRun& run) {
    for (std::size_t i = 0; i < run.filteredTargetCards.size(); ++i) {
        Card* target = run.filteredTargetCards[i];
        if (!target || run.IsAlreadyAffected(target) || target->energy <= 0) {
            continue;
        }
        const std::int32_t removed = target->energy;
        target->energy = 0;
        Floater(std::to_string(removed), Floater::FloaterType::energy, target);
        AbilityRun::Redraw(target);
        WriteSharedRecord(run, target)->energyChange = removed;
        run.Activate();
        AbilityRun::Redraw(run.card);
    }
    co_return;
}

// The energy taken comes back on top of what the card has now: a change made since (and taken
// back in whatever order) stays as it is.
platform::Routine CoRevokeRemoveEnergy(CardAbilityController& controller,
                                       std::shared_ptr<AffectedCardData> record, bool) {
    Card* target = record->targetCard.Get();
    if (!RevokedAbility(controller, *record) || !target) {
        co_return;
    }
    target->energy += record->energyChange;
    AbilityRun::Redraw(target);
    RefreshHud();
}

}  // namespace

void RegisterEnergyAndGoldActions(AbilityActionTable& table) {
    using Action = CardAbility::AbilityActionType;
    table.Claim(AbilityActionTable::Family::EnergyAndGold,
                {Action::Gold, Action::ChangeGold, Action::ChangeEnergy, Action::ChangeEnergyValue,
                 Action::ChangeEnergyValueThisTurn, Action::RemoveEnergy});
    table.Add(Action::Gold, &CoGold, &CoRevokeGold);
    table.Add(Action::ChangeGold, &CoChangeGold, &CoRevokeChangeGold);
    table.Add(Action::ChangeEnergy, &CoChangeEnergy, &CoRevokeChangeEnergy);
    table.Add(Action::ChangeEnergyValue, &CoChangeEnergyValue, &CoRevokeChangeEnergyValue);
    table.Add(Action::ChangeEnergyValueThisTurn, &CoChangeEnergyValue, &CoRevokeChangeEnergyValue);
    table.Add(Action::RemoveEnergy, &CoRemoveEnergy, &CoRevokeRemoveEnergy);
}
