#include "abilities/CardAbilityController.h"

#include <algorithm>

#include "board/Card.h"
#include "run/GameController.h"

CardAbilityController::CardAbilityController(Card* owner)
    : platform::SceneObject("CardAbilityController"), card(owner) {}

platform::Routine CardAbilityController::CoTriggerAbility(
    CardAbility::AbilityTrigger abilityTriggerType, Card* /*cardThatTriggeredAbility*/,
    bool /*canRevokeAbilityOnDeselect*/, const CardAbility* abilityToTrigger,
    std::int32_t /*seededRandom*/) {
    // Of the actions only the exit has its branch yet; the others apply nothing.
    if (!card || !card->cardAbilities) {
        co_return;
    }
    const std::vector<CardAbility>& abilities = *card->cardAbilities;
    for (std::size_t index = 0; index < abilities.size(); ++index) {
        const CardAbility& ability = abilities[index];
        if (ability.abilityTrigger != abilityTriggerType ||
            (abilityToTrigger && abilityToTrigger != &ability)) {
            continue;
        }
        if (ability.abilityActionType == CardAbility::AbilityActionType::Exit) {
            TriggerExit(static_cast<std::int32_t>(index), abilityTriggerType);
        }
    }
}

void CardAbilityController::TriggerExit(std::int32_t abilityIndex,
                                        CardAbility::AbilityTrigger abilityTriggerType) {
    GameController* game = GameController::Instance();
    Card* player = game ? game->playerCard : nullptr;
    if (!player) {
        return;
    }
    const bool alreadyAffected = std::any_of(
        player->affectedByCards.begin(), player->affectedByCards.end(),
        [&](const std::shared_ptr<AffectedCardData>& record) {
            return record->affectingCard.Get() == card && record->abilityIndex == abilityIndex;
        });
    if (alreadyAffected) {
        return;
    }
    game->exitWasActivated = true;
    auto record = std::make_shared<AffectedCardData>(
        card, player, abilityTriggerType, CardAbility::AbilityActionType::Exit, abilityIndex, true);
    card->affectedCards.push_back(record);
    player->affectedByCards.push_back(record);
    ActivateCard(abilityIndex);
    card->UpdateCard();
}

platform::Routine CardAbilityController::CoRevokeAbility(
    std::shared_ptr<AffectedCardData> affectedCardData, bool /*isCardReset*/) {
    if (!affectedCardData) {
        co_return;
    }
    if (affectedCardData->actionType == CardAbility::AbilityActionType::Exit) {
        if (GameController* game = GameController::Instance()) {
            game->exitWasActivated = false;
        }
    }
    RemoveActivatedAbilityID(affectedCardData->abilityIndex);
}

platform::Routine CardAbilityController::CoTriggerAttackOtherCard(
    Card* targetCard, std::int32_t damage, CardAbility::AbilityTrigger abilityTriggerType,
    bool isEnergyDrain, DamageRecievedThisTurn::DamageType damageType, bool isStrikeAttack) {
    if (!card || !targetCard || !card->CheckCardAttackStatus(isEnergyDrain)) {
        co_return;
    }
    DamageRecievedThisTurn hit(
        damage, isEnergyDrain ? DamageRecievedThisTurn::DamageType::energyDrain : damageType);
    hit.cardID = card->cardID;
    hit.abilityIndex = AffectedCardData::attackAbilityIndex;
    hit.wasStrikeAttack = isStrikeAttack;
    targetCard->damageRecievedThisTurn.push_back(hit);
    card->otherAttackedCards.emplace_back(targetCard);

    auto record = std::make_shared<AffectedCardData>(
        card, targetCard, abilityTriggerType, CardAbility::AbilityActionType::AttackOtherCard,
        AffectedCardData::attackAbilityIndex, true);
    record->damage = damage;
    record->isEnergyDrain = isEnergyDrain;
    card->affectedCards.push_back(record);
    targetCard->affectedByCards.push_back(record);
    targetCard->UpdateCard();
}

platform::Routine CardAbilityController::CoRevokeAttackOtherCard(Card* targetCard) {
    if (!card) {
        co_return;
    }
    auto isRevokedAttack = [&](const std::shared_ptr<AffectedCardData>& record) {
        return record->actionType == CardAbility::AbilityActionType::AttackOtherCard &&
               record->triggerType !=
                   CardAbility::AbilityTrigger::NonRevokableEquipmentItemTrigger &&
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

void CardAbilityController::RemoveActivatedAbilityID(std::int32_t abilityIndex) {
    if (!card) {
        return;
    }
    auto& ids = card->activatedAbilityIDs;
    auto found = std::find(ids.begin(), ids.end(), abilityIndex);
    if (found != ids.end()) {
        ids.erase(found);
    }
    if (ids.empty()) {
        card->wasActivated = false;
    }
}
