#pragma once

#include <string>
#include <vector>

#include "abilities/AbilityActionTable.h"
#include "abilities/AbilityRun.h"
#include "board/Card.h"
#include "board/CardTestBoard.h"

namespace ability_test {

using namespace card_test;
using Class = Card::CardClass;
using Type = Card::CardType;
using Name = Card::CardName;

// A board of cards that run the game's own ability engine.
class AbilityTestBoard : public CardTestBoard {
protected:
    AbilityTestBoard() { WithRealEngine(player); }

    static Card* WithRealEngine(Card* card) {
        platform::Destroy(card->cardAbilityController);
        card->cardAbilityController = card->CreateChild<CardAbilityController>(card);
        return card;
    }

    // A card at (x, y) with the real engine, named for the test's messages.
    Card* Place(Name cardName, Class cardClass, Type cardType, std::int32_t x, std::int32_t y,
                std::int32_t health = 5) {
        Card* card = WithRealEngine(AddCard(cardClass, x, y, health));
        card->cardName = cardName;
        card->cardType = cardType;
        card->name = std::string(platform::EnumName(cardName));
        return card;
    }

    // Runs the card's abilities with that trigger to the end.
    void RunTrigger(Card* card, CardAbility::AbilityTrigger trigger, Card* triggeredBy = nullptr,
                    const CardAbility* only = nullptr, std::int32_t seed = 0) {
        RunOnGame(
            card->cardAbilityController->CoTriggerAbility(trigger, triggeredBy, true, only, seed));
    }

    static std::vector<std::string> Names(const std::vector<Card*>& cards) {
        std::vector<std::string> names;
        for (const Card* card : cards) {
            names.push_back(card ? card->name : "null");
        }
        return names;
    }
};

}  // namespace ability_test
