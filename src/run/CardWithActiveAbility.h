#pragma once

#include <vector>

class Card;

// A card together with the cards its active ability aims at.
struct CardWithActiveAbility {
    Card* card = nullptr;
    std::vector<Card*> targetCards;
};
