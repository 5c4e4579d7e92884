// The frost matrices: freezing the path's first card, the ice of a thaw, the turn-start thaw
// that pays energy, the shock of a frozen card in the path; and their undo.
#include <algorithm>
#include <vector>

#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/ItemSupport.h"
#include "platform/EngineRandom.h"
#include "run/GameController.h"

using namespace item_support;

platform::Routine EquipmentAbilityController::CoFrostMatrix1(Card* card) {
    if (!card || card->isFrozen) {
        co_return;
    }
    RegisterActiveEquipmentEffect(card, Item::FrostMatrix1);
    ShowInteractionAt(Item::FrostMatrix1, card);
    co_await card->CoToggleFreeze(true, false);
}

platform::Routine EquipmentAbilityController::CoFrostMatrix2(Card* targetCard) {
    if (!targetCard || !targetCard->IsMonsterOrObstacle()) {
        co_return;
    }
    ShowInteractionAt(Item::FrostMatrix2, targetCard);
    const std::int32_t damage = 2 + GetItemDamageBonus(*targetCard);
    co_await CoItemHit(targetCard, damage, DamageType::ice, false);
}

platform::Routine EquipmentAbilityController::CoFrostMatrix3() {
    std::vector<Card*> candidates;
    for (Card* card : BoardCards()) {
        if (card && card->IsMonsterOrObstacle() && card->isFrozen) {
            candidates.push_back(card);
        }
    }
    if (candidates.empty()) {
        co_await platform::NextFrame{};
        co_return;
    }
    // An engine roll: a resumed run may thaw another card.
    Card* chosen = candidates[static_cast<std::size_t>(
        platform::EngineRandom::Range(0, static_cast<int>(candidates.size())))];
    co_await chosen->CoToggleFreeze(false, false);
    if (IsEquipped(Item::FrostMatrix2)) {
        co_await CoFrostMatrix2(chosen);
    }
    // A card without an energy value (a cursed free card stands at -1) gives nothing; it must
    // not take energy from the player.
    const std::int32_t gained = std::max(0, chosen->energy);
    if (EquipmentTaskController* tasks = Tasks()) {
        tasks->amountOfEnergyReplenishedByGainingItFromFrozenMonsters += gained;
    }
    GameController* game = GameController::Instance();
    if (game && gained > 0) {
        game->UpdatePlayerEnergy(gained, 0);
    }
    ShowInteractionAtPortrait(Item::FrostMatrix3);
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoFrostMatrix4(Card* targetCard) {
    GameFeedbackHooks* game = Game();
    const bool onPath = game && targetCard &&
                        std::find(game->selectedCards.begin(), game->selectedCards.end(),
                                  targetCard) != game->selectedCards.end();
    if (!targetCard || targetCard->isShocked || !onPath ||
        HasActiveEquipmentEffect(Item::FrostMatrix4)) {
        co_await platform::NextFrame{};
        co_return;
    }
    RegisterActiveEquipmentEffect(targetCard, Item::FrostMatrix4);
    ShowInteractionAt(Item::FrostMatrix4, targetCard);
    co_await targetCard->CoToggleShocked(true);
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoUndoFrostMatrixEffect(
    const ActiveEquipmentEffect& entry, Card* card) {
    if (!card) {
        co_return;
    }
    if (entry.itemType == Item::FrostMatrix1) {
        co_await card->CoToggleFreeze(false, false);
    } else {
        co_await card->CoToggleShocked(false);
    }
}
