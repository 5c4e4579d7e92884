/*
 * Copies a card list without the cards whose cardName is on a list of names; repeated cards are
 * kept, and the input stays unchanged.
 */
#include "shell/CardListExclusions.h"

#include <algorithm>

namespace card_lists {

std::vector<CardData> Without(const std::vector<CardData>& cards,
                              const std::vector<CardEnumerations::CardName>& names) {
    std::vector<CardData> kept;
    for (const CardData& card : cards) {
        if (std::find(names.begin(), names.end(), card.cardName) == names.end()) {
            kept.push_back(card);
        }
    }
    return kept;
}

}  // namespace card_lists
