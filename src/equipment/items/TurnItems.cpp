// The regular items that act at the turn's fixed moments: FireGem at the turn start,
// MasterGloves, BlacksmithHelmet and RageBoots while the turn resolves. None registers
// anything: they act every time their moment comes, and nothing deselects them.
#include <algorithm>
#include <set>

#include "abilities/CardAbilityController.h"
#include "board/Card.h"
#include "data/SubtractiveRandom.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/items/ItemSupport.h"
#include "platform/EngineRandom.h"
#include "platform/ObjectPool.h"
#include "run/GameController.h"
#include "view/BoltAnimationController.h"

using namespace item_support;

namespace {

// The bolt stays in the struck card this long before it fades.
constexpr float kFireGemHold = 1.0f;

}  // namespace

platform::Routine EquipmentAbilityController::CoFireGem() {
    GameController* game = GameController::Instance();
    const std::vector<Card*> candidates = MonstersAndObstacles(true);
    if (!game || candidates.empty()) {
        co_await platform::NextFrame{};
        co_return;
    }
    if (!game->seededTurnRandom) {
        game->seededTurnRandom = std::make_unique<SubtractiveRandom>(game->turnCounter);
    }
    Card* target = candidates[static_cast<std::size_t>(
        game->seededTurnRandom->Next(0, static_cast<std::int32_t>(candidates.size())))];
    ShowInteractionAt(Item::FireGem, target);
    // The bolt may be taken back by the pool while the strike runs: it is asked for afresh.
    const platform::ObjectRef<BoltAnimationController> bolt(
        platform::ObjectPool::Get("Game").Spawn<BoltAnimationController>("BoltAnimation",
                                                                         game->BoardAnchor));
    if (BoltAnimationController* shown = bolt.Get()) {
        co_await shown->CoDisplayBolt(target);
    } else {
        // The strike lands when the bolt would have: the turn keeps its pace unseen.
        co_await platform::WaitForSeconds{BoltAnimationController::kDropSeconds};
        co_await platform::NextFrame{};
    }
    const std::int32_t damage = 2 + GetItemDamageBonus(*target);
    // A turn-start strike is no selection's doing: the attack revocation leaves it.
    Card* player = game->playerCard;
    if (player && player->cardAbilityController) {
        co_await player->cardAbilityController->CoTriggerAttackOtherCard(
            target, damage, Trigger::NonRevokableEquipmentItemTrigger, false, DamageType::physical,
            false);
    }
    co_await platform::WaitForSeconds{kFireGemHold};
    if (BoltAnimationController* shown = bolt.Get()) {
        shown->StartRoutine(shown->CoRemove());
    }
}

platform::Routine EquipmentAbilityController::CoMasterGloves() {
    GameController* game = GameController::Instance();
    // A turn resolved without a path has no last card to strike beside.
    if (!game || game->selectedCards.empty()) {
        co_await platform::NextFrame{};
        co_return;
    }
    const std::vector<Card*> candidates =
        AdjacentMonstersAndObstacles(*game->selectedCards.back(), IsLivingAndMortal);
    if (candidates.empty()) {
        co_await platform::NextFrame{};
        co_return;
    }
    Card* chosen = candidates[static_cast<std::size_t>(
        platform::EngineRandom::Range(0, static_cast<int>(candidates.size())))];
    ShowInteractionAt(Item::MasterGloves, chosen);
    co_await CoItemHit(chosen, 3 + GetItemDamageBonus(*chosen),
                       DamageRecievedThisTurn::DamageType::physical, false);
}

platform::Routine EquipmentAbilityController::CoBlackSmithHelmet() {
    GameController* game = GameController::Instance();
    std::vector<const Card*> attacks;
    if (game) {
        for (const Card* card : game->selectedCards) {
            if (card->cardClass == Card::CardClass::Attack) {
                attacks.push_back(card);
            }
        }
    }
    if (attacks.size() <= 2) {
        co_await platform::NextFrame{};
        co_return;
    }
    std::set<Card::CardName> names;
    for (const Card* card : attacks) {
        names.insert(card->cardName);
    }
    if (names.size() >= 3) {
        game->UpdatePlayerEnergy(5, 0);
        ShowInteractionAtPortrait(Item::BlacksmithHelmet);
    }
    co_await platform::NextFrame{};
}

platform::Routine EquipmentAbilityController::CoRageBoots() {
    GameController* game = GameController::Instance();
    const auto killedMonsters =
        game ? std::count_if(game->killedCards.begin(), game->killedCards.end(),
                             [](const Card* card) {
                                 return card && card->cardClass == Card::CardClass::Monster;
                             })
             : 0;
    if (killedMonsters < 3) {
        co_await platform::NextFrame{};
        co_return;
    }
    std::vector<Card*> others;
    for (Card* card : MonstersAndObstacles(false)) {
        if (std::find(game->selectedCards.begin(), game->selectedCards.end(), card) ==
            game->selectedCards.end()) {
            others.push_back(card);
        }
    }
    for (Card* card : others) {
        ShowInteractionAt(Item::RageBoots, card);
        // Each strikes itself, so the hit is the card's own attack, not the player's.
        if (card->cardAbilityController) {
            co_await card->cardAbilityController->CoTriggerAttackOtherCard(
                card, 3 + GetItemDamageBonus(*card), Trigger::OnSelect, false, DamageType::physical,
                false);
        }
    }
}
