#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/CardAbility.h"
#include "data/StoredRecord.h"

// The values of one card, as read from the game database and carried through decks, piles, the
// board and saves. A fresh one sets nothing: numbers 0, flags false, and the four lists and the
// image name none. Those five are std::optional because none is a state of its own that copies
// and saves keep: a card without abilities has no list at all, not an empty one.
struct CardData {
    std::int32_t cardID = 0;
    std::int32_t playerDeckCardID = 0;
    CardEnumerations::CardName cardName = CardEnumerations::CardName::Player;
    CardEnumerations::CardGroup cardGroup = CardEnumerations::CardGroup::Character;
    CardEnumerations::CardClass cardClass = CardEnumerations::CardClass::Monster;
    CardEnumerations::CardType cardType = CardEnumerations::CardType::Player;
    // A permanent card is not used up; its health and maxHealth stay 0.
    bool isPermanent = false;
    // Health of a creature, durability of an item, charges of a spell.
    std::int32_t health = 0;
    std::int32_t maxHealth = 0;
    std::int32_t energy = 0;
    std::int32_t score = 0;
    float difficulty = 0;
    float complexity = 0;
    bool isFrozen = false;
    bool isShocked = false;
    bool isCursed = false;
    bool isImmune = false;
    bool isBlocked = false;
    bool hasBleed = false;
    bool hasBurn = false;
    bool hasCurse = false;
    bool hasEnergyCostRemoved = false;
    std::optional<std::vector<CardEnumerations::ImmunityType>> immunityTypes;
    std::optional<std::vector<CardAbility>> cardAbilities;
    std::optional<std::string> cardImage;
    std::optional<std::vector<std::int32_t>> unlockDirectionsForMechanicalChest;

    bool operator==(const CardData&) const = default;
    TW_RECORD_JSON_DECLARE(CardData, cardID, playerDeckCardID, cardName, cardGroup, cardClass,
                           cardType, isPermanent, health, maxHealth, energy, score, difficulty,
                           complexity, isFrozen, isShocked, isCursed, isImmune, isBlocked, hasBleed,
                           hasBurn, hasCurse, hasEnergyCostRemoved, immunityTypes, cardAbilities,
                           cardImage, unlockDirectionsForMechanicalChest)
};
