// The Whetstone class items: the first monster struck bleeds (1), a bleeding card takes 1 more
// (2), a bleed death heals the player (3), a bleeding card is cursed (4). Tier 5 has no effect.
#include <algorithm>
#include <string>

#include "board/Card.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/items/ItemSupport.h"
#include "run/GameFeedbackHooks.h"

using namespace item_support;

namespace {

using Action = CardAbility::AbilityActionType;
using Filter = CardAbility::AbilityTargetFilter;

}  // namespace

platform::Routine EquipmentAbilityController::CoWhetstone1(
    Card* targetCard, Card* cardThatAttacks, CardAbility cardAbilityFromCardThatAttacks,
    bool isPreview) {
    if (!targetCard || targetCard->cardClass != Card::CardClass::Monster ||
        HasActiveEquipmentEffect(Item::Whetstone1) || targetCard->hasBleed) {
        co_await platform::NextFrame{};
        co_return;
    }
    targetCard->hasBleed = true;
    if (targetCard->currentCardData) {
        targetCard->currentCardData->hasBleed = true;
    }
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (game && game->equipmentTaskController) {
        game->equipmentTaskController->amountOfMonstersWithBleedThisTurn += 1;
    }
    if (game) {
        game->CreateFloater("<size=7>#BleedIcon</size>", targetCard, "red");
    }
    targetCard->UpdateCard();
    // A bleed the ability deals after its hit is the struck card's own; otherwise the attacker
    // answers for it, so deselecting the attacker stops the bleed.
    const Card* source =
        HasFilter(cardAbilityFromCardThatAttacks, Filter::Specific_After) || !cardThatAttacks
            ? targetCard
            : cardThatAttacks;
    RegisterActiveEquipmentEffect(source, Item::Whetstone1, targetCard->cardID);
    if (!isPreview) {
        ShowInteractionAt(Item::Whetstone1, targetCard);
    }
    if (IsEquipped(Item::Whetstone4) &&
        !CheckIfCardHasActiveEquipmentEffect(targetCard, Item::Whetstone4)) {
        co_await CoWhetstone4(targetCard, cardThatAttacks, isPreview);
    }
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoWhetstone2(Card* targetCard, bool isPreview) {
    if (targetCard && !CheckIfCardHasActiveEquipmentEffect(targetCard, Item::Whetstone2)) {
        targetCard->UpdateCard();
        RegisterActiveEquipmentEffect(targetCard, Item::Whetstone2);
        if (!isPreview) {
            ShowInteractionAt(Item::Whetstone2, targetCard);
        }
    }
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoWhetstone3(Card* cardThatWasKilled) {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (game && game->equipmentTaskController) {
        // The task counts the whetstone's full measure, whatever the player could take.
        game->equipmentTaskController->amountOfHealthReplenishedByDefeatedMonstersWithBleed += 3;
    }
    Card* player = game ? game->playerCard : nullptr;
    const std::int32_t heal = player ? std::min(PlayerMissingHealth(*player), 3) : 0;
    if (heal <= 0) {
        co_await platform::NextFrame{};
        co_return;
    }
    player->healthIncreasedThisTurn += heal;
    AmountHealedThisTurnByAbility healed;
    healed.healAmount = heal;
    healed.targetCard = player;
    player->amountHealedThisTurnByAbility.push_back(healed);
    ShowPlayerHeal(Item::Whetstone3, heal);
    if (IsEquipped(Item::CultistRobe1)) {
        co_await CoCultistRobe1(cardThatWasKilled, heal);
    }
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoWhetstone4(Card* targetCard, Card* attackingCard,
                                                           bool isPreview) {
    if (!targetCard || isPreview || targetCard->hasCurse ||
        CheckIfCardHasActiveEquipmentEffect(targetCard, Item::Whetstone4)) {
        co_await platform::NextFrame{};
        co_return;
    }
    // The card whose bleed it was answers for the curse unless its bleed comes after its hit;
    // the last bleed ability of its list decides.
    bool bleedsAfter = true;
    if (attackingCard && attackingCard->cardAbilities) {
        for (const CardAbility& ability : *attackingCard->cardAbilities) {
            if (ability.abilityActionType == Action::Bleed) {
                bleedsAfter = HasFilter(ability, Filter::Specific_After);
            }
        }
    }
    const Card* source =
        attackingCard && attackingCard->cardAbilities && !bleedsAfter ? attackingCard : targetCard;
    const std::int32_t energyBefore = targetCard->energy;
    std::int32_t energyAfter = energyBefore + 1;
    if (targetCard->IsMonsterOrObstacle()) {
        energyAfter = energyBefore >= 1 ? energyBefore - 1 : -1;
    }
    RegisterActiveEquipmentEffect(source, Item::Whetstone4, targetCard->cardID).curseEnergyMove =
        energyAfter - energyBefore;
    ShowInteractionAt(Item::Whetstone4, targetCard);
    co_await targetCard->CoToggleCurse(true, nullptr);
    targetCard->UpdateCard();
    co_await platform::NextFrame{};
}
