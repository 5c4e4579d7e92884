// The regular items that act when a card joins the path: RageGem, IronBoots, BlacksmithGloves.
// Each registers the entry that the registry's undo reads back when the card is deselected.
#include <algorithm>

#include "board/Card.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/ItemSupport.h"
#include "run/GameFeedbackHooks.h"

using namespace item_support;

namespace {

using Action = CardAbility::AbilityActionType;

bool DealsDamage(const CardAbility& ability) {
    return ability.abilityActionType == Action::DealDamage ||
           ability.abilityActionType == Action::DealRandomDamage;
}

}  // namespace

platform::Routine EquipmentAbilityController::CoRageGem(Card* card) {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (!game || !card) {
        co_await platform::NextFrame{};
        co_return;
    }
    const auto& path = game->selectedCards;
    const auto firstAttack = std::find_if(path.begin(), path.end(), [](const Card* selected) {
        return selected->cardClass == Card::CardClass::Attack ||
               selected->cardName == Card::CardName::GoldenDagger;
    });
    const bool hasDamage =
        card->cardAbilities &&
        std::any_of(card->cardAbilities->begin(), card->cardAbilities->end(), DealsDamage);
    if (firstAttack == path.end() || *firstAttack != card || !hasDamage) {
        co_await platform::NextFrame{};
        co_return;
    }
    for (CardAbility& ability : *card->cardAbilities) {
        if (DealsDamage(ability)) {
            ability.abilityActionAmount += 1;
        }
    }
    RegisterActiveEquipmentEffect(card, Item::RageGem);
    card->UpdateCard();
    ShowInteractionAt(Item::RageGem, card);
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoIronBoots(Card* targetCard) {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (!game || !targetCard || !targetCard->IsMonsterOrObstacle() ||
        !targetCard->CheckIfCardCurrentValueIsAboveZero() ||
        CheckIfCardHasActiveEquipmentEffect(targetCard, Item::IronBoots)) {
        co_await platform::NextFrame{};
        co_return;
    }
    std::int32_t damage = 1;
    // The bleed comes first, with the player's card as its source (an ability without filters).
    if (IsEquipped(Item::Whetstone1)) {
        co_await CoWhetstone1(targetCard, game->playerCard, CardAbility{}, false);
    }
    if (IsEquipped(Item::Whetstone2) && targetCard->hasBleed &&
        !CheckIfCardHasActiveEquipmentEffect(targetCard, Item::Whetstone2)) {
        co_await CoWhetstone2(targetCard, false);
        damage += 1;
    }
    if (IsEquipped(Item::FocusCap) && targetCard->currentHealth() > 4) {
        damage += 3;
    }
    // The struck card is named as the second card, so that the undo takes back this very kick
    // and no other attack of the player's card.
    RegisterActiveEquipmentEffect(targetCard, Item::IronBoots, targetCard->cardID);
    ShowInteractionAt(Item::IronBoots, targetCard);
    co_await CoItemHit(targetCard, damage, DamageRecievedThisTurn::DamageType::physical, true);
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoBlackSmithGloves(Card* targetCard) {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (!game || !targetCard || game->selectedCards.empty() ||
        game->selectedCards.front() != targetCard || targetCard->energy <= 0) {
        co_await platform::NextFrame{};
        co_return;
    }
    targetCard->energy -= 1;
    targetCard->UpdateCard();
    game->CreateFloaterWithIcon("-1", Floater::FloaterType::energy, targetCard);
    RegisterActiveEquipmentEffect(targetCard, Item::BlacksmithGloves, targetCard->cardID);
    ShowInteractionAt(Item::BlacksmithGloves, targetCard);
    co_await platform::NextFrame{};
}
