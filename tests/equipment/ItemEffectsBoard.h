#pragma once

#include <algorithm>
#include <vector>

#include "board/Card.h"
#include "board/CardTestBoard.h"
#include "data/SubtractiveRandom.h"
#include "equipment/PlayerEquipmentInventoryUIController.h"
#include "run/GameFeedbackHooks.h"

namespace item_test {

using namespace card_test;
using Class = Card::CardClass;

// A board for the worn items: the registry, the task counters and the in-run panel, which
// records every use an item asks it to show.
class ItemEffects : public CardTestBoard {
protected:
    ItemEffects() {
        panel = game->CreateChild<PlayerEquipmentInventoryUIController>();
        game->playerEquipmentInventoryUIController = panel;
    }

    std::int32_t Entries(Item item) const {
        return static_cast<std::int32_t>(std::count_if(
            equipment->activeEquipmentEffects.begin(), equipment->activeEquipmentEffects.end(),
            [item](const ActiveEquipmentEffect& e) { return e.itemType == item; }));
    }
    const ActiveEquipmentEffect* EntryOf(Item item) const {
        for (const auto& effect : equipment->activeEquipmentEffects) {
            if (effect.itemType == item) {
                return &effect;
            }
        }
        return nullptr;
    }
    std::int32_t Shown(Item item) const {
        return static_cast<std::int32_t>(std::count(panel->displayedInteractions.begin(),
                                                    panel->displayedInteractions.end(), item));
    }
    // The damage entries the attacker left on the card.
    std::vector<DamageRecievedThisTurn> HitsBy(const Card* card, const Card* attacker) const {
        std::vector<DamageRecievedThisTurn> hits;
        for (const auto& hit : card->damageRecievedThisTurn) {
            if (hit.cardID == attacker->cardID) {
                hits.push_back(hit);
            }
        }
        return hits;
    }
    // A monster whose selection hits the player for the amount.
    Card* Attacker(std::int32_t x, std::int32_t y, std::int32_t amount) {
        Card* card = AddCard(Class::Monster, x, y);
        card->cardAbilities = std::vector<CardAbility>{
            Ability(Trigger::OnSelect, Action::DealDamage, amount, {Filter::Target_Player})};
        return card;
    }
    // The card the seeded roll of the turn picks among the candidates, from `from` on.
    Card* Drawn(const std::vector<Card*>& candidates, std::int32_t from = 0) const {
        SubtractiveRandom seeded(game->turnCounter);
        return candidates[static_cast<std::size_t>(
            seeded.Next(from, static_cast<std::int32_t>(candidates.size())))];
    }
    void CheckAttack(Card* attacker) {
        RunOnGame(equipment->CoCheckPlayerAttack([](bool) {}, attacker, false));
    }

    PlayerEquipmentInventoryUIController* panel = nullptr;
};

}  // namespace item_test
