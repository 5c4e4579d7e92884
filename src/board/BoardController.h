#pragma once

#include <cstdint>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/DeckData.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;
class DeckController;

// The dealing side of a tavern: builds the tavern's deck, creates the player card, deals the
// 3×3 board each turn, runs the deck cycles and keeps the pictures of the draw and discard
// piles. The lists themselves (deck, discard, cards, cardGrid) belong to GameController.
//
// The routines are split over several sources by concern: BoardControllerDeck.cpp (deck and
// player card creation), BoardControllerPiles.cpp (the pictures of the piles),
// BoardControllerCards.cpp (adding, drawing, showing and summoning cards, single-card
// flights), BoardControllerDeal.cpp (the turn's deal and the deck cycle).
class BoardController : public platform::SceneObject {
public:
    using CardName = CardEnumerations::CardName;

    BoardController() : platform::SceneObject("BoardController") {}

    // The next run card id: every new DeckData of the tavern takes it and raises it by 1.
    std::int32_t id = 1;
    // Raised each time a dealing routine ends; kept in the snapshot only.
    std::int32_t dealCounter = 1;
    // Set to 1 at each reshuffle and raised with dealCounter; kept in the snapshot only.
    std::int32_t dealPerCycleCounter = 1;
    // The scene's dungeon deck generator.
    DeckController* deckController = nullptr;
    // The entries made from the player's own deck at deck creation (the same cards that
    // enter GameController::deck); card-adding menus append to it.
    std::vector<DeckData> currentPlayerDeckCards;
    // The face-down backs shown on the two piles, at most five each.
    std::vector<Card*> drawPileCards;
    std::vector<Card*> discardPileCards;
    // The cards dealt by the running deal.
    std::vector<Card*> drawnCards;
    // Kept in the snapshot only; the tavern's boss lives in Tavern::tavernBoss.
    CardName currentTavernBoss = CardName::Player;
    // The barkeeper has come onto the board in this tavern.
    bool barkeeperSpawned = false;
    // The bonfire reward was health, energy or gold instead of a card.
    bool hasNotSelectedBonfireCard = false;
    // The player card the tavern trait took out of this tavern's deck; shown at the first deal.
    CardName cardThatGotRemovedFromTavernTrait = CardName::Player;

    // ---- Deck and player card creation (BoardControllerDeck.cpp) ----
    // Builds the tavern's deck into GameController::deck and lays out the draw pile.
    platform::Routine CoCreateDeck();
    // Creates or replaces GameController::playerCard, kept off the board.
    platform::Routine CoCreatePlayerCard();
    // ---- end of deck and player card creation ----

    // ---- Pictures of the piles (BoardControllerPiles.cpp) ----
    // ---- end of pictures of the piles ----

    // ---- Adding, drawing, showing, summoning, single-card flights (BoardControllerCards.cpp) ----
    // ---- end of adding, drawing, showing, summoning ----

    // ---- The turn's deal and the deck cycle (BoardControllerDeal.cpp) ----
    // Deals onto the empty cells; when it is done input opens and the run is autosaved.
    platform::Routine CoDeal(bool isFirstDeal);
    // ---- end of the turn's deal and the deck cycle ----
};
