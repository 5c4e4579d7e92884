// The Battery class items: selecting a shocked card moves its shock (1), lightning rolls on a
// shocked card give their maximum (2), a shocked discard heals the player (3), a new shock
// spreads to a neighbour (4). Tier 5 has no effect.
#include <algorithm>

#include "board/Card.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/ItemSupport.h"
#include "run/GameFeedbackHooks.h"
#include "view/TextUtility.h"

using namespace item_support;

namespace {

platform::Color LightningColor() {
    return TextUtility::HexToColor(TextUtility::GetColorByTag("#ColorLightningDamage"));
}

}  // namespace

// The shock is moved, not copied: the target loses it before another card gains it. The guard asks
// about the item without naming a card, so an entry made by any card stops the move.
platform::Routine EquipmentAbilityController::CoBattery1(Card* targetCard) {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    if (!game || !targetCard || HasActiveEquipmentEffect(Item::Battery1)) {
        co_await platform::NextFrame{};
        co_return;
    }
    std::vector<Card*> candidates;
    for (Card* card : game->cards) {
        // The target is excluded by cardID, and cards already shocked are left out because a
        // second shock would add nothing to them.
        if (card && card->cardID != targetCard->cardID && card->IsMonsterOrObstacle() &&
            !card->isShocked) {
            candidates.push_back(card);
        }
    }
    // With nowhere to go the shock stays where it is.
    if (candidates.empty()) {
        co_await platform::NextFrame{};
        co_return;
    }
    // Cleared only once a destination is known to exist, otherwise the shock would be lost.
    co_await targetCard->CoToggleShocked(false);
    // The pick depends on the cell's x + y and on the order of the candidates: cells (0,2) and
    // (1,1) both pass 2.
    Card* chosen = SeededPick(candidates, targetCard->x + targetCard->y);
    game->CreatePathParticle(targetCard, chosen, LightningColor());
    // Registered before the wait, so a call arriving during those 0.2 seconds stops at the guard.
    RegisterActiveEquipmentEffect(targetCard, Item::Battery1, chosen->cardID);
    ShowInteractionAt(Item::Battery1, targetCard);
    co_await platform::WaitForSeconds{0.2f};
    co_await chosen->CoToggleShocked(true);
}

// Only marks the card and shows the feedback, once for each card while its entry lasts; no damage
// is changed here.
platform::Routine EquipmentAbilityController::CoBattery2(Card* targetCard) {
    if (targetCard && !CheckIfCardHasActiveEquipmentEffect(targetCard, Item::Battery2)) {
        RegisterActiveEquipmentEffect(targetCard, Item::Battery2, targetCard->cardID);
        ShowInteractionAt(Item::Battery2, targetCard);
    }
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoBattery3(Card* cardThatWasDiscarded) {
    GameFeedbackHooks* game = GameFeedbackHooks::Instance();
    Card* player = game ? game->playerCard : nullptr;
    const std::int32_t missing = player ? PlayerMissingHealth(*player) : 0;
    // The heal is capped by what is missing: 1 missing heals 1, 5 missing heals 2. Without a game
    // or a player, missing is 0 and nothing happens.
    if (missing > 0) {
        // The base health grows: this heal lasts beyond the turn.
        const std::int32_t amount = std::min(missing, 2);
        player->health += amount;
        ShowPlayerHeal(Item::Battery3, amount);
        // CoCultistRobe1 gets the amount really healed, not the cap of 2.
        if (IsEquipped(Item::CultistRobe1)) {
            co_await CoCultistRobe1(cardThatWasDiscarded, amount);
        }
    }
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoBattery4(Card* targetCard) {
    if (!targetCard || HasActiveEquipmentEffect(Item::Battery4)) {
        co_await platform::NextFrame{};
        co_return;
    }
    Card* chosen = SeededPick(
        AdjacentMonstersAndObstacles(*targetCard, [](const Card& card) { return !card.isShocked; }),
        targetCard->x + targetCard->y);
    // No unshocked neighbour means no pick; leaving before the registration keeps the item
    // available for a later shock.
    if (!chosen) {
        co_await platform::NextFrame{};
        co_return;
    }
    // The entry must exist before the neighbour is shocked: if that shock leads back into this
    // routine, the guard ends the chain after one spread.
    RegisterActiveEquipmentEffect(targetCard, Item::Battery4, chosen->cardID);
    ShowInteractionAt(Item::Battery4, targetCard);
    if (GameFeedbackHooks* game = Game()) {
        game->CreatePathParticle(targetCard, chosen, LightningColor());
    }
    co_await platform::WaitForSeconds{0.2f};
    co_await chosen->CoToggleShocked(true);
}
