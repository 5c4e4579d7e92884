// The item and charm hooks that the hits and attacks of the ability engine call. Each is called
// only while its item is worn (the caller asks); an effect acts once, registers an entry, and
// the entry is what lets a deselection take it back. Hooks whose item has no effect yet end
// after a frame, so the callers already stand where the items act.
#include <algorithm>
#include <vector>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "equipment/items/ItemSupport.h"
#include "platform/Log.h"
#include "run/GameBoardState.h"

using namespace item_support;

namespace {

using Item = Equipment::EquipmentItem;
using Action = CardAbility::AbilityActionType;
using Trigger = CardAbility::AbilityTrigger;
using Filter = CardAbility::AbilityTargetFilter;
using DamageType = DamageRecievedThisTurn::DamageType;

}  // namespace

// ---- Defensive items: they register against the card about to hit the player ----

platform::Routine EquipmentAbilityController::CoSwiftShoes(Card* card) {
    if (card && !CheckIfCardHasActiveEquipmentEffect(card, Item::SwiftShoes) &&
        !HasActiveEquipmentEffect(Item::SwiftShoes)) {
        RegisterActiveEquipmentEffect(card, Item::SwiftShoes);
        ShowInteractionAt(Item::SwiftShoes, card);
        co_await platform::NextFrame{};
    }
}

platform::Routine EquipmentAbilityController::CoIronHelmet(Card* card) {
    if (card && !CheckIfCardHasActiveEquipmentEffect(card, Item::IronHelmet) &&
        !HasActiveEquipmentEffect(Item::IronHelmet)) {
        RegisterActiveEquipmentEffect(card, Item::IronHelmet);
        ShowInteractionAt(Item::IronHelmet, card);
        co_await platform::NextFrame{};
    }
}

platform::Routine EquipmentAbilityController::CoReflectingArmor(Card* card) {
    if (!card || CheckIfCardHasActiveEquipmentEffect(card, Item::ReflectingArmor) ||
        HasActiveEquipmentEffect(Item::ReflectingArmor)) {
        co_return;
    }
    const std::vector<Card*> candidates = MonstersAndObstacles(true);
    const std::int32_t attack = CardAbilityController::GetDamageFromCardAbility(card, true);
    const std::int32_t reflected = std::min(attack, 2);
    if (candidates.empty()) {
        co_return;
    }
    SubtractiveRandom seeded(TurnCounter());
    Card* chosen = candidates[static_cast<std::size_t>(
        seeded.Next(0, static_cast<std::int32_t>(candidates.size())))];
    RegisterActiveEquipmentEffect(card, Item::ReflectingArmor);
    if (attack <= 0 || !card->cardAbilityController) {
        co_return;
    }
    ShowInteractionAt(Item::ReflectingArmor, chosen);
    co_await card->cardAbilityController->CoTriggerAttackOtherCard(
        chosen, reflected, Trigger::OnSelect, false, DamageType::physical, false);
}

// ---- Blocked hits ----

platform::Routine EquipmentAbilityController::CoMithrilChainmail(Card* card) {
    if (!card || CheckIfCardHasActiveEquipmentEffect(card, Item::MithrilChainmail)) {
        co_return;
    }
    const std::vector<Card*> candidates = MonstersAndObstacles(false);
    const std::int32_t damage =
        std::max(CardAbilityController::GetDamageFromCardAbility(card, true), 0);
    // The first card in board order is never chosen; with a single candidate there is none
    // left to draw from, so the blocked hit simply stays blocked.
    if (candidates.size() < 2) {
        co_return;
    }
    SubtractiveRandom seeded(TurnCounter());
    Card* chosen = candidates[static_cast<std::size_t>(
        seeded.Next(1, static_cast<std::int32_t>(candidates.size())))];
    RegisterActiveEquipmentEffect(card, Item::MithrilChainmail);
    if (damage == 0 || !card->cardAbilityController) {
        co_return;
    }
    ShowInteractionAt(Item::MithrilChainmail, chosen);
    // Passed as an energy drain so that the blocked card's deflected hit gets through.
    co_await card->cardAbilityController->CoTriggerAttackOtherCard(
        chosen, damage, Trigger::OnSelect, true, DamageType::physical, false);
}
