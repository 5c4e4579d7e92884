// The charms of a hit: by chance a hit card is cursed, set bleeding, has its fire damage
// doubled or passes lightning to its neighbours, and an ice attacker freezes. Each acts once per
// card and turn and registers what its undo needs.
#include <vector>

#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/ItemSupport.h"
#include "platform/Log.h"

using namespace item_support;

namespace {

// The roll of a hit charm, seeded by the card and the turn: the same card hit again in the same
// turn (a preview taken back and redone, a resumed run) rolls the same. Acts in 49 of 99 cases.
bool HitCharmRollSucceeds(const Card& card) {
    SubtractiveRandom seeded(card.cardID + TurnCounter());
    return seeded.Next(1, 100) < 50;
}

bool IsPlayerCard(const Card& card) {
    return card.cardType == Card::CardType::Player;
}

}  // namespace

platform::Routine EquipmentAbilityController::CoCurseOnDamage(Card* targetCard) {
    if (!targetCard || CheckIfCardHasActiveEquipmentEffect(targetCard, Item::CurseOnDamage)) {
        co_return;
    }
    platform::Log::Message("CURSE ON DAMAGE TARGET HAS CURSE: {}", targetCard->hasCurse);
    if (IsPlayerCard(*targetCard) || targetCard->hasCurse || !HitCharmRollSucceeds(*targetCard)) {
        co_return;
    }
    RegisterActiveEquipmentEffect(targetCard, Item::CurseOnDamage);
    co_await targetCard->CoToggleCurse(true, nullptr);
    ShowInteractionAt(Item::CurseOnDamage, targetCard);
}

platform::Routine EquipmentAbilityController::CoFreezeOnIceAttack(Card* targetCard) {
    // The card is the one whose ability dealt the ice damage.
    if (!targetCard || CheckIfCardHasActiveEquipmentEffect(targetCard, Item::IceDamageFreeze) ||
        IsPlayerCard(*targetCard) || targetCard->isFrozen || !HitCharmRollSucceeds(*targetCard)) {
        co_return;
    }
    RegisterActiveEquipmentEffect(targetCard, Item::IceDamageFreeze);
    ShowInteractionAt(Item::IceDamageFreeze, targetCard);
    co_await targetCard->CoToggleFreeze(true, false);
}

platform::Routine EquipmentAbilityController::CoDoubleFireDamageWithBurn(
    std::function<void(bool)> action, Card* targetCard) {
    const bool doubles =
        targetCard &&
        !CheckIfCardHasActiveEquipmentEffect(targetCard, Item::FireDamageDoubleDamage) &&
        !IsPlayerCard(*targetCard) && targetCard->hasBurn && HitCharmRollSucceeds(*targetCard);
    if (doubles) {
        RegisterActiveEquipmentEffect(targetCard, Item::FireDamageDoubleDamage);
        ShowInteractionAt(Item::FireDamageDoubleDamage, targetCard);
    }
    // The caller waits for this answer: it is given on every path, exactly once.
    if (action) {
        action(doubles);
    }
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoAdjacentLightDamage(Card* targetCard) {
    if (!targetCard ||
        CheckIfCardHasActiveEquipmentEffect(targetCard, Item::LightningDamageAdjacentDamage) ||
        IsPlayerCard(*targetCard) || !HitCharmRollSucceeds(*targetCard)) {
        co_return;
    }
    const std::vector<Card*> adjacent = AdjacentMonstersAndObstacles(*targetCard);
    // Nothing registered: a later lightning hit on the card this turn rolls again.
    if (adjacent.empty()) {
        co_return;
    }
    for (Card* next : adjacent) {
        ShowInteractionAt(Item::LightningDamageAdjacentDamage, next);
        const std::int32_t damage = 1 + GetItemDamageBonus(*next);
        if (targetCard->cardAbilityController) {
            co_await targetCard->cardAbilityController->CoTriggerAttackOtherCard(
                next, damage, Trigger::OnHit, false, DamageType::lightning, false);
        }
    }
    RegisterActiveEquipmentEffect(targetCard, Item::LightningDamageAdjacentDamage);
}

platform::Routine EquipmentAbilityController::CoBleedOnPhysicalDamage(Card* targetCard) {
    if (!targetCard || CheckIfCardHasActiveEquipmentEffect(targetCard, Item::PhysicalDamageBleed) ||
        IsPlayerCard(*targetCard) || targetCard->hasBleed || !HitCharmRollSucceeds(*targetCard)) {
        co_return;
    }
    RegisterActiveEquipmentEffect(targetCard, Item::PhysicalDamageBleed);
    targetCard->hasBleed = true;
    if (targetCard->currentCardData) {
        targetCard->currentCardData->hasBleed = true;
    }
    if (EquipmentTaskController* tasks = Tasks()) {
        tasks->amountOfMonstersWithBleedThisTurn += 1;
    }
    if (GameFeedbackHooks* game = Game()) {
        game->CreateFloater("<size=7>#BleedIcon</size>", targetCard, "red");
    }
    targetCard->UpdateCard();
    ShowInteractionAt(Item::PhysicalDamageBleed, targetCard);
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoUndoHitCharmEffect(
    const ActiveEquipmentEffect& entry, Card* card, bool& canRevokeEffect) {
    if (!card) {
        co_return;
    }
    switch (entry.itemType) {
        case Item::CurseOnDamage:
            // Gone before the curse lifts, so nothing the lifting starts finds it.
            canRevokeEffect = false;
            RemoveEntry(entry);
            co_await card->CoToggleCurse(false, nullptr);
            break;
        case Item::IceDamageFreeze:
            co_await card->CoToggleFreeze(false, false);
            break;
        case Item::LightningDamageAdjacentDamage:
            for (Card* adjacent : AdjacentMonstersAndObstacles(*card)) {
                if (card->cardAbilityController) {
                    co_await card->cardAbilityController->CoRevokeAttackOtherCard(adjacent);
                }
            }
            break;
        case Item::PhysicalDamageBleed:
            card->hasBleed = false;
            if (card->currentCardData) {
                card->currentCardData->hasBleed = false;
            }
            card->UpdateCard();
            if (EquipmentTaskController* tasks = Tasks()) {
                tasks->amountOfMonstersWithBleedThisTurn -= 1;
            }
            break;
        default:
            break;
    }
}
