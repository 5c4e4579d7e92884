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
#include "run/GameController.h"

using namespace item_support;

namespace {

using Item = Equipment::EquipmentItem;
using Action = CardAbility::AbilityActionType;
using Trigger = CardAbility::AbilityTrigger;
using Filter = CardAbility::AbilityTargetFilter;
using DamageType = DamageRecievedThisTurn::DamageType;

bool HasFilter(const CardAbility& ability, Filter filter) {
    const auto& filters = ability.abilityTargetFilters;
    return std::find(filters.begin(), filters.end(), filter) != filters.end();
}

// What the card's abilities would deal to the player: its first on-select damage to the player,
// a seeded draw of its first on-select random damage to the player, and, counting the other
// moments, the vampire's leech, its discard or turn-end damage and the grumpy dweller's hit.
std::int32_t DamageFromAbilities(const Card& card, bool includeNonSelectAbilities) {
    if (!card.cardAbilities) {
        return 0;
    }
    const auto& abilities = *card.cardAbilities;
    auto first = [&](auto&& matches) -> const CardAbility* {
        auto found = std::find_if(abilities.begin(), abilities.end(), matches);
        return found == abilities.end() ? nullptr : &*found;
    };
    auto onSelectAtPlayer = [](Action action) {
        return [action](const CardAbility& ability) {
            return ability.abilityActionType == action &&
                   ability.abilityTrigger == Trigger::OnSelect &&
                   HasFilter(ability, Filter::Target_Player);
        };
    };
    std::int32_t sum = 0;
    if (const CardAbility* fixed = first(onSelectAtPlayer(Action::DealDamage))) {
        sum += fixed->abilityActionAmount;
    }
    if (const CardAbility* random = first(onSelectAtPlayer(Action::DealRandomDamage))) {
        SubtractiveRandom seeded(card.x + card.y);
        sum += random->abilityActionAmount <= 1 ? 1 : seeded.Next(1, random->abilityActionAmount);
    }
    if (!includeNonSelectAbilities) {
        return sum;
    }
    if (NameContains(card.cardName, "VampireBoss")) {
        if (const CardAbility* leech = first([](const CardAbility& ability) {
                return ability.abilityActionType == Action::DealDamageAndGainHealth;
            })) {
            sum += leech->abilityActionAmount;
        }
    }
    if (const CardAbility* later = first([](const CardAbility& ability) {
            return ability.abilityActionType == Action::DealDamage &&
                   (ability.abilityTrigger == Trigger::OnDiscard ||
                    ability.abilityTrigger == Trigger::OnTurnEnd) &&
                   HasFilter(ability, Filter::Target_Player);
        })) {
        sum += later->abilityActionAmount;
    }
    if (card.cardName == Card::CardName::GrumpyTavernDweller) {
        if (const CardAbility* grumpy = first([](const CardAbility& ability) {
                return ability.abilityActionType == Action::DealDamage &&
                       HasFilter(ability, Filter::Target_Player);
            })) {
            sum += grumpy->abilityActionAmount;
        }
    }
    return sum;
}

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
    const std::int32_t attack = DamageFromAbilities(*card, true);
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
    const std::int32_t damage = std::max(DamageFromAbilities(*card, true), 0);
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
