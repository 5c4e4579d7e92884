#pragma once

#include <vector>

#include "data/CardData.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace platform {
class Sprite;
}

class Card;

// The card book, a decoration: an open book with card slots on its pages. Each page turn
// fills the slots with cards drawn at random from the card database (a card may show twice);
// a tap while a page turns is ignored.
class BookAnimationController : public platform::SceneObject {
public:
    BookAnimationController();

    // The slots on the open pages, in order.
    std::vector<platform::SceneObject*> cardSlots;
    std::vector<Card*> currentDisplayedCards;
    // The turning page, drawn over the cards while it turns.
    platform::Sprite* pageAnimation = nullptr;
    platform::SceneObject* PageAnchor = nullptr;
    bool isTurning = false;
    // The cards the book may show.
    std::vector<CardData> allCards;
    // Page turns finished.
    int pagesTurned = 0;

    // Makes the slots (the layout's own), the page and the empty cards.
    void Start() override;
    void NextPage();
    platform::Routine CoLoadCards();
    platform::Routine CoNextPage();

    // The cards the book never shows.
    static const std::vector<CardEnumerations::CardName>& ExcludedCards();
    static std::vector<CardData> BookCards(const std::vector<CardData>& cardDatabase);
    static constexpr int slotCount = 4;
    static constexpr float pageTurnSeconds = 0.8f;
};
