#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/CardEnumerations.h"
#include "data/DeckData.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

class Card;
class DeckController;
class GameBoardState;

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

    // Where a card in the cell (x, y) comes to rest: its slot, or, on a board built without
    // slots, a plain grid around the card anchor.
    static platform::Vector3 CellPosition(const GameBoardState& game, int x, int y);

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
    // Lays out amount new backs on the draw stack; a loaded run lays them out at once.
    platform::Routine CoCreateDrawPile(int amount, bool isLoadFromSave);
    platform::Routine CoCreateDiscardPile(int amount, bool isLoadFromSave);
    // Flips the card face down and flies it onto the stack. A stack already showing five
    // backs does not grow: the card goes back to the pool, or is parked among removedCards
    // when the caller still needs the object (canPoolCard false).
    platform::Routine CoMoveCardToDiscardPile(Card* card, bool canPoolCard);
    platform::Routine CoMoveCardToDrawPile(Card* card, bool canPoolCard);
    // Flies the top discard back onto the draw stack; without a discard back nothing flies.
    platform::Routine CoMoveCardFromDiscardToDraw();
    // All discard backs fly to the draw stack while five fresh draw backs are laid out.
    platform::Routine CoReshuffleDeck();
    // Restacks the discard backs on sorting orders 15, 20, 25, ...
    void ResetDiscardPileSortingLayer();
    // A card joining the deck at a reshuffle flies face down onto the discard stack and goes;
    // the stack itself does not grow.
    platform::Routine CoDisplayCycleAnimation(CardData newCard);
    // ---- end of pictures of the piles ----

    // ---- Adding, drawing, showing, summoning, single-card flights (BoardControllerCards.cpp) ----
    // The new entry's current and original data start as the same looked-up card with its new
    // id; the entry joins the draw or discard list only once its show has ended.
    platform::Routine CoAddNewCardWithName(CardName cardName, Card* cardThatSpawnedThisMonster,
                                           bool isCycleAnimation, bool canAddToDrawPile);
    // Adds the entry at once, without a show.
    platform::Routine CoAddNewCardWithName(CardName cardName, bool canAddToDrawPile);
    // The caller's entry itself is added: it takes the next id and two fresh data copies
    // before the routine's first wait; the routine goes on with a copy of it.
    platform::Routine CoAddNewCardWithDeckData(DeckData& deckData, Card* cardThatSpawnedThisMonster,
                                               bool isCycleAnimation, bool canAddToDrawPile);
    // Shows a new card flying in (from above, or from the card that spawned it) and sends it
    // face down onto the draw or discard stack.
    platform::Routine CoDisplayNewCards(CardData newCard, bool canAddToDrawPile,
                                        Card* cardThatSpawnedThisCard);
    // Shows the card the tavern trait took out of the deck, then dissolves it.
    platform::Routine CoShowRemovedCard();
    // Pulls the entry onto the first empty cell; pile is "Draw" or "Discard". Only a card
    // drawn from the discard pile triggers its OnDraw abilities.
    platform::Routine CoDrawCardFromPile(DeckData deckData, std::string pile);
    platform::Routine CoSummonCardFromPlayer(CardName cardsToSummon,
                                             platform::Vector3 cardDisplayPosition,
                                             bool canAddToDrawPile);
    // The number of cells of the grid that hold no card (0 to 9).
    int CountEmptySlots() const;
    // Flies a card from the draw pile to its cell; it lands face down.
    platform::Routine CoDealAnimation(Card* card, platform::Vector3 dealPosition);
    platform::Routine CoDealFromDiscardAnimation(Card* card, platform::Vector3 dealPosition);
    // Deals one new monster of the neutral pool into the first empty cell in fill order.
    platform::Routine CoDealNewCardToEmptySlot();
    // Moves board cards down; no flow of the game uses them.
    platform::Routine CoMoveCard(int x, int y, int yOffset);
    platform::Routine CoMoveCardsDown();
    // ---- end of adding, drawing, showing, summoning ----

    // ---- The turn's deal and the deck cycle (BoardControllerDeal.cpp) ----
    // Fills the empty cells (a deck cycle when the deck runs out), starts the turn, and ends
    // with input open and the turn's autosave. Never runs twice at once: when it must deal
    // again it starts a new deal as its last action. false skips the turn-start effects, for
    // a second deal within the same turn.
    platform::Routine CoDeal(bool canTriggerTraitsAndEquipment);
    // The bonfire menu of the running deck cycle; null outside a cycle.
    class BonfireMenuController* bonfireMenu = nullptr;
    // Deals in progress: 0 or 1, since a deal that deals again ends before the next begins.
    int runningDeals = 0;

private:
    // The deck ran out: bonfire, the cycle's new cards, reshuffle, then the next cycle's deal.
    platform::Routine CoDeckCycle(bool canTriggerTraitsAndEquipment);
    // Puts a face-down card made from the entry into the cell under the anchor; placed stays
    // null when the pool could not make one.
    platform::Routine CoPlaceCard(const DeckData& entry, std::int32_t x, std::int32_t y,
                                  platform::SceneObject* anchor, Card*& placed);
    // Every way out of a deal counts it.
    void CountDealEnd();
    // A new entry of the tavern: linked to the monster that spawned it, shown (as a cycle
    // card or a new card) and filed in the draw or discard list.
    platform::Routine CoShowAndFileEntry(DeckData entry, Card* cardThatSpawnedThisMonster,
                                         bool isCycleAnimation, bool canAddToDrawPile);
    // A shown card turns face up, stays a moment and flies onto the draw or discard pile.
    platform::Routine CoRevealAndFile(Card* card, bool canAddToDrawPile);

public:
    // ---- end of the turn's deal and the deck cycle ----
};
