#pragma once

#include <memory>
#include <string>
#include <vector>

#include "abilities/AbilityTestBoard.h"
#include "run/BoardSnapshot.h"

namespace ability_test {

// A board of real-engine cards for the action families: runs a card's abilities, and takes
// back what they did the way the deselection does (every record the card wrote, newest first,
// on the controller of the card holding it), so that a test can compare the board before and
// after.
class ActionTestBoard : public AbilityTestBoard {
protected:
    ActionTestBoard() { progress->currentPlayerDeck->playerEnergy = 5; }

    std::string Board() const { return board_snapshot::DescribeBoard(*controller); }

    // Gives the card its abilities as dealt: live, current and original alike.
    static void Deal(Card* card, std::vector<CardAbility> abilities) {
        card->cardAbilities = abilities;
        card->currentCardData->cardAbilities = abilities;
        card->originalCardData->cardAbilities = abilities;
    }

    void Revoke(Card* through, std::shared_ptr<AffectedCardData> record) {
        RunOnGame(through->cardAbilityController->CoRevokeAbility(std::move(record), false));
    }

    // Undoes every record the board holds, newest first, each through the card that holds it
    // as its affecting card's record; then every list is emptied as the callers do.
    void RevokeEverything() {
        std::vector<Card*> holders = game->cards;
        holders.push_back(player);
        std::vector<std::pair<Card*, std::shared_ptr<AffectedCardData>>> records;
        for (Card* holder : holders) {
            for (const auto& record : holder->affectedCards) {
                records.emplace_back(holder, record);
            }
        }
        std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
            return a.second->selectionStep < b.second->selectionStep;
        });
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            Revoke(it->first, it->second);
        }
        for (Card* holder : holders) {
            holder->affectedCards.clear();
            holder->affectedByCards.clear();
        }
    }

    // Undoes the records of one card's affectedCards, newest first, and drops them with their
    // halves on the targets.
    void RevokeRecordsOf(Card* card) {
        const Card::AffectedCardList made = card->affectedCards;
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            Revoke(card, *it);
            if (Card* target = (*it)->targetCard.Get()) {
                auto& list = target->affectedByCards;
                // The target's half: the same effect, whether or not the target may undo it and
                // made just after it.
                auto same = std::find_if(list.begin(), list.end(), [&](const auto& other) {
                    AffectedCardData half = *other;
                    half.targetCardCanRevokeEffect = (*it)->targetCardCanRevokeEffect;
                    half.madeOrder = (*it)->madeOrder;
                    return other == *it || half == **it;
                });
                if (same != list.end()) {
                    list.erase(same);
                }
            }
            std::erase(card->affectedCards, *it);
        }
    }
};

}  // namespace ability_test
