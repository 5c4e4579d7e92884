#pragma once

#include <vector>

#include "board/CardEnumerations.h"
#include "data/CardData.h"

// The card lists of the card screens: each leaves its own few cards of the game database out.
namespace card_lists {

// The cards in their order, without those of the named kinds.
std::vector<CardData> Without(const std::vector<CardData>& cards,
                              const std::vector<CardEnumerations::CardName>& names);

}  // namespace card_lists
