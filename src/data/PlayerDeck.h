#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/CardData.h"
#include "data/Character.h"
#include "data/StoredRecord.h"
#include "data/TavernCharm.h"

// The deck of one run with the character and the player's base values.
struct PlayerDeck {
    // One card of the deck with its id within the deck.
    struct CardDataWithID {
        CardDataWithID() = default;
        CardDataWithID(CardData cardData, std::int32_t id)
            : card(std::move(cardData)), playerDeckCardID(id) {}

        CardData card;
        std::int32_t playerDeckCardID = 0;

        bool operator==(const CardDataWithID&) const = default;
        TW_RECORD_JSON_DECLARE(CardDataWithID, card, playerDeckCardID)
    };

    // The only way cards with ids enter a deck: the card, as given, with the next deck id.
    // Ids run 1, 2, 3, ... and are never given out again, also after cards were removed.
    void AddNewCard(CardData card);

    // Index of the starting deck in the game database.
    std::int32_t playerID = 0;
    Character character;
    // The player card's maximum health for the run.
    std::int32_t playerHealth = 5;
    // The energy the player card is refilled to.
    std::int32_t playerEnergy = 0;
    // 0 when the run is played without the talisman.
    std::int32_t talismanLevel = 0;
    std::int32_t torchAmount = 1;
    std::int32_t gold = 0;
    std::vector<TavernCharm> tavernCharms;
    std::vector<CardDataWithID> cards;
    // The last deck card id given out.
    std::int32_t playerDeckCardID = 0;
    // Cards the card draft has already offered in this run.
    std::vector<CardData> cardsShownInDraft;
    // The first tavern of a player's first game adds 3 energy to the run once; the flag keeps a
    // restarted first tavern from adding it again.
    bool firstGameEnergyBonusGiven = false;

    bool operator==(const PlayerDeck&) const = default;
    TW_RECORD_JSON_DECLARE(PlayerDeck, playerID, character, playerHealth, playerEnergy,
                           talismanLevel, torchAmount, gold, tavernCharms, cards, playerDeckCardID,
                           cardsShownInDraft, firstGameEnergyBonusGiven)
};
