/*
 * Turns the state of a game board into plain text, so that two moments can be compared as strings
 * and a mismatch can be read line by line. DescribeBoard writes the player and the board cards
 * through Describe, then adds the item effects, task counters, gold, pile sizes and path. Lists
 * are written in their stored order, so the same entries in another order count as a difference.
 * Both functions only read; cards are named by their IDs rather than by address, which keeps the
 * text comparable.
 */
#pragma once

#include <sstream>
#include <string>

#include "board/Card.h"
#include "data/PersistentDataManager.h"
#include "equipment/EquipmentAbilityController.h"
#include "equipment/EquipmentTaskController.h"
#include "platform/EnumNames.h"
#include "run/GameController.h"

namespace board_snapshot {

// Everything a player or a later rule could observe of the board, written out so that two
// states compare as text and a failure shows where they differ. Presentation (floaters,
// particles, views) is left out.
inline std::string Describe(const Card& card) {
    std::ostringstream out;
    // A reference that points to no card is written as -1, so a lost link shows up in the text
    // instead of being dereferenced.
    auto id = [](const platform::ObjectRef<Card>& ref) {
        const Card* linked = ref.Get();
        return linked ? linked->cardID : -1;
    };
    // The flags are written as adjacent digits in a fixed order: a card that is frozen and burning
    // and nothing else gives 101000000000. Stored values and the computed current ones are both
    // written, so a difference in either is visible. For a hex card only its presence is noted.
    out << "card " << card.cardID << " health " << card.health << " energy " << card.energy
        << " gold " << card.gold << " current " << card.currentHealth() << "/"
        << card.currentEnergy() << " healed " << card.healthIncreasedThisTurn << "/"
        << card.healthHealedThisTurn << " flags " << card.isFrozen << card.isShocked << card.hasBurn
        << card.hasBleed << card.hasCurse << card.isEtheral << card.isBlocked << card.isPermanent
        << card.isInvulnerable << card.wasActivated << card.isIndestructible << card.isImmune
        << " name " << platform::EnumName(card.cardName) << (card.hexCardData ? " hexed" : "")
        << "\n";
    // Empty lists here and below write no line, so a leftover entry appears as an extra line in a
    // comparison.
    if (!card.immunityTypes.empty()) {
        out << "  immune";
        for (const auto type : card.immunityTypes) {
            out << " " << platform::EnumName(type);
        }
        out << "\n";
    }
    for (const AmountHealedThisTurnByAbility& heal : card.amountHealedThisTurnByAbility) {
        out << "  heal log " << heal.healAmount << " " << platform::EnumName(heal.abilityActionType)
            << " on " << id(heal.targetCard) << "\n";
    }
    if (!card.cardIDsOfSpawnedCards.empty()) {
        out << "  spawned " << card.cardIDsOfSpawnedCards.size() << "\n";
    }
    // The card data carries its own copies of several flags of the card. Writing both reveals a
    // change that was made or undone on one side and not on the other.
    if (card.currentCardData) {
        const CardData& data = *card.currentCardData;
        out << "  data " << data.isFrozen << data.isShocked << data.hasBurn << data.hasBleed
            << data.hasCurse << data.isBlocked << " " << platform::EnumName(data.cardName) << "\n";
    }
    // A card with an empty ability list still gets its heading, while a card without a list gets
    // no line, so the two states stay distinguishable.
    if (card.cardAbilities) {
        out << "  abilities";
        for (const CardAbility& ability : *card.cardAbilities) {
            out << " " << platform::EnumName(ability.abilityActionType) << "="
                << ability.abilityActionAmount;
            const auto& filters = ability.abilityTargetFilters;
            // The first filter opens the bracket and later ones are preceded by a comma, so
            // filters 3 and 5 read [3,5]. Without filters no bracket is written at all.
            for (std::size_t n = 0; n < filters.size(); ++n) {
                out << (n == 0 ? "[" : ",") << static_cast<int>(filters[n]);
            }
            out << (filters.empty() ? "" : "]");
        }
        out << "\n";
    }
    // The source is written as card ID and ability index, so 12#0 is ability 0 of card 12. Each
    // hit has its own line, which keeps two hits of 1 apart from one hit of 2.
    for (const DamageRecievedThisTurn& hit : card.damageRecievedThisTurn) {
        out << "  damage " << hit.amount << " " << platform::EnumName(hit.damageType) << " by "
            << hit.cardID << "#" << hit.abilityIndex << " strike " << hit.wasStrikeAttack << "\n";
    }
    for (const DamagePreventedThisTurn& prevented : card.damagePreventedThisTurn) {
        out << "  prevented " << prevented.amount << " " << platform::EnumName(prevented.damageType)
            << " by " << prevented.cardID << "#" << prevented.abilityIndex << "\n";
    }
    for (const EnergyChangedThisTurn& change : card.energyChangedThisTurn) {
        out << "  energy " << change.amount << " up " << change.wasIncreased << " by "
            << change.cardID << "\n";
    }
    // The effect records link cards in both directions: what this card affects here, and what
    // affects it below. An effect removed from one end alone therefore shows as a difference.
    for (const auto& record : card.affectedCards) {
        out << "  affects " << id(record->targetCard) << " "
            << platform::EnumName(record->triggerType) << " "
            << platform::EnumName(record->actionType) << "#" << record->abilityIndex << " via "
            << id(record->cardThatTriggeredThisAbility) << "\n";
    }
    for (const auto& record : card.affectedByCards) {
        out << "  affected by " << id(record->affectingCard) << " "
            << platform::EnumName(record->triggerType) << " "
            << platform::EnumName(record->actionType) << "#" << record->abilityIndex << " via "
            << id(record->cardThatTriggeredThisAbility) << "\n";
    }
    for (const auto& attacked : card.otherAttackedCards) {
        out << "  attacked " << (attacked.Get() ? attacked.Get()->cardID : -1) << "\n";
    }
    // The moves are represented by their count alone, so a change of direction with the same
    // number of moves is not visible. The activated abilities are listed by index.
    out << "  moves " << card.moveDirections.size() << " activated";
    for (std::int32_t index : card.activatedAbilityIDs) {
        out << " " << index;
    }
    out << "\n";
    return out.str();
}

// The player, every board card, the item effects in force, the task counters the path moves
// and the path's length.
inline std::string DescribeBoard(const GameController& game) {
    std::ostringstream out;
    // The player card may be absent and is then left out, while the entries of the card list are
    // dereferenced directly and must not be null.
    if (game.playerCard) {
        out << Describe(*game.playerCard);
    }
    for (const Card* card : game.cards) {
        out << Describe(*card);
    }
    if (const EquipmentAbilityController* equipment = game.equipmentAbilityController) {
        for (const ActiveEquipmentEffect& effect : equipment->activeEquipmentEffects) {
            out << "registry " << effect.cardID << " " << platform::EnumName(effect.itemType)
                << " -> " << effect.targetCardID << "\n";
        }
    }
    // Every counter a selection may move (the shock count is not among them: an undone shock
    // is still a shock given).
    out << "tasks";
    for (const std::int32_t counter : game.TaskCountersOf()) {
        out << " " << counter;
    }
    out << "\n";
    // Gold comes from the global data manager and not from the game passed in. Its line is omitted
    // when there is no manager or no current deck, so two texts should be taken under the same
    // conditions.
    if (const PersistentDataManager* progress = PersistentDataManager::Instance();
        progress && progress->currentPlayerDeck) {
        out << "gold " << progress->currentPlayerDeck->gold << "\n";
    }
    // Only sizes are compared for the piles and the path; a reshuffle or a swapped card of the
    // same count leaves this text unchanged.
    out << "piles " << game.deck.size() << " " << game.discard.size() << "\n";
    out << "exit " << game.exitWasActivated << " path " << game.selectedCards.size() << "\n";
    return out.str();
}

}  // namespace board_snapshot
