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
#include "platform/Log.h"
#include "run/GameController.h"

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

// The item's icon in the panel shows that it acted, towards the position; not waited for.
void ShowInteraction(Item item, platform::Vector3 position) {
    GameController* game = GameController::Instance();
    if (!game) {
        return;
    }
    if (PlayerEquipmentInventoryUIController* panel = game->playerEquipmentInventoryUIController) {
        panel->StartRoutine(panel->CoDisplayEquipmentInteraction(item, position));
    }
}

void ShowInteractionAt(Item item, const Card* card) {
    if (card) {
        ShowInteraction(item, card->position());
    }
}

void ShowInteractionAtPortrait(Item item) {
    GameController* game = GameController::Instance();
    if (game && game->PlayerPortraitAnchor) {
        ShowInteraction(item, game->PlayerPortraitAnchor->position());
    }
}

// Monsters and obstacles on the board in board order, the living ones only when asked.
std::vector<Card*> MonstersAndObstacles(bool aliveOnly) {
    std::vector<Card*> found;
    GameController* game = GameController::Instance();
    if (!game) {
        return found;
    }
    for (Card* card : game->cards) {
        if (card && card->IsMonsterOrObstacle() &&
            (!aliveOnly || card->CheckIfCardCurrentValueIsAboveZero())) {
            found.push_back(card);
        }
    }
    return found;
}

std::int32_t TurnCounter() {
    GameController* game = GameController::Instance();
    return game ? game->turnCounter : 0;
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

// ---- Class items of the hit ----

platform::Routine EquipmentAbilityController::CoBattery2(Card* targetCard) {
    if (targetCard && !CheckIfCardHasActiveEquipmentEffect(targetCard, Item::Battery2)) {
        RegisterActiveEquipmentEffect(targetCard, Item::Battery2, targetCard->cardID);
        ShowInteractionAt(Item::Battery2, targetCard);
    }
    co_await platform::NextFrame{};
}

namespace {

// The bleeding card is cursed too, once per card; the card whose bleed it was answers for it
// unless its bleed comes after its hit.
platform::Routine CoWhetstone4(EquipmentAbilityController& registry, Card* targetCard,
                               Card* attackingCard, bool isPreview) {
    if (!targetCard || isPreview || targetCard->hasCurse ||
        registry.CheckIfCardHasActiveEquipmentEffect(targetCard, Item::Whetstone4)) {
        co_await platform::NextFrame{};
        co_return;
    }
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
    registry.RegisterActiveEquipmentEffect(source, Item::Whetstone4, targetCard->cardID);
    ShowInteractionAt(Item::Whetstone4, targetCard);
    co_await targetCard->CoToggleCurse(true, nullptr);
    targetCard->UpdateCard();
    co_await platform::NextFrame{};
}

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
    GameController* game = GameController::Instance();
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
        platform::Routine curse = CoWhetstone4(*this, targetCard, cardThatAttacks, isPreview);
        co_await curse;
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

platform::Routine EquipmentAbilityController::CoCultistRobe3(Card* targetCard) {
    GameController* game = GameController::Instance();
    const PersistentDataManager* progress = PersistentDataManager::Instance();
    if (!game || !game->playerCard || !targetCard) {
        co_await platform::NextFrame{};
        co_return;
    }
    const std::int32_t maximum =
        progress && progress->currentPlayerDeck ? progress->currentPlayerDeck->playerEnergy : 0;
    // The gain never passes the maximum; a hit at full energy still counts as the robe's use.
    const std::int32_t amount = game->playerCard->currentEnergy() < maximum ? 1 : 0;
    if (game->equipmentTaskController) {
        game->equipmentTaskController->amountOfEnergyGainedThroughAttacks += amount;
    }
    game->UpdatePlayerEnergy(amount, 0);
    RegisterActiveEquipmentEffect(targetCard, Item::CultistRobe3).energyRestored = amount;
    ShowInteractionAtPortrait(Item::CultistRobe3);
    co_await platform::NextFrame{};
}
